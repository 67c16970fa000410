#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarnwickui
{
// The plain layout used when face art is missing, in editor pixels: the gearstick in a left column under its
// label, and a panel on the right holding the blend label, the heater slider with its COLD and HOT scale row,
// and the Insert/Send buttons.
struct FallbackLayout
{
    juce::Rectangle<int> gearLabel;
    juce::Rectangle<int> gate;
    juce::Rectangle<int> panel;
    juce::Rectangle<int> blendLabel;
    juce::Rectangle<int> slider;
    juce::Rectangle<int> coldLabel;
    juce::Rectangle<int> hotLabel;
    juce::Rectangle<int> modeGroup;
};

// content is the area the editor base hands over; uiScale multiplies every margin and height (rounded on its own).
FallbackLayout layoutFallback (juce::Rectangle<int> content, float uiScale);
} // namespace tarnwickui
