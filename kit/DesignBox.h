#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Geometry of a kit editor's design box: the design size scaled by one factor and centred in the editor.
// Design pixels are the units of the design size and of the face description's rectangles; editor pixels are
// the editor's logical coordinates. Rounding is juce::roundToInt (halves to even); halving an int drops the remainder.
namespace kw
{
// The design box inside bounds; bounds itself when the design size is not positive.
juce::Rectangle<int> designBoxFor (juce::Rectangle<int> bounds, int designWidth, int designHeight);

// Design pixels to editor pixels: the box's (rounded) width over the design width; 1 without a design width.
float uiScaleFor (juce::Rectangle<int> designBox, int designWidth);

// A rectangle in design pixels turned into editor pixels: each of its four numbers scaled and rounded on its own,
// then offset by the box's corner.
juce::Rectangle<int> designToEditor (juce::Rectangle<float> designRect, juce::Rectangle<int> designBox, float uiScale);

// The first window scale for a design size, given the user areas (logical pixels) of the screens worth fitting:
// as large as fits 70 % of the smallest height and 90 % of the smallest width, kept within 1 to 1.5;
// 1.5 when no screen has a usable area, 1 when the design size is not positive.
float initialScaleForScreens (int designWidth, int designHeight, const std::vector<juce::Rectangle<int>>& userAreas);
} // namespace kw
