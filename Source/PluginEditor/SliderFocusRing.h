#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwickui
{
// The blend slider's focus ring in both of its looks: a rounded outline just inside the slider's drawing area,
// drawn only while the slider (or a child) has the keyboard focus and the editor is in keyboard navigation.
void drawSliderFocusRing (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
} // namespace tarnwickui
