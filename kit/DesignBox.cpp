/*
 * Pure geometry helpers that place a design-size box inside an editor and map design pixels into
 * it.
 */
#include "kit/DesignBox.h"

#include <algorithm>
#include <limits>

namespace kw
{
juce::Rectangle<int> designBoxFor (juce::Rectangle<int> bounds, int designWidth, int designHeight)
{
    if (designWidth <= 0 || designHeight <= 0)
        return bounds;

    // The smaller ratio keeps the whole design inside bounds: bounds of 900 by 500 with a design
    // of 400 by 200 give k = 2.25, and a box 900 by 450 placed 25 pixels down.
    const auto k =
        std::min ((float)bounds.getWidth() / (float)designWidth, (float)bounds.getHeight() / (float)designHeight);
    const auto boxWidth = juce::roundToInt ((float)designWidth * k);
    const auto boxHeight = juce::roundToInt ((float)designHeight * k);

    return {bounds.getX() + (bounds.getWidth() / 2 - boxWidth / 2),
            bounds.getY() + (bounds.getHeight() / 2 - boxHeight / 2), boxWidth, boxHeight};
}

float uiScaleFor (juce::Rectangle<int> designBox, int designWidth)
{
    if (designWidth <= 0)
        return 1.0f;

    // Taken from the rounded box width, so it can differ slightly from designBoxFor's k.
    return (float)designBox.getWidth() / (float)designWidth;
}

juce::Rectangle<int> designToEditor (juce::Rectangle<float> designRect, juce::Rectangle<int> designBox, float uiScale)
{
    // Rounding each number on its own can leave neighbouring rectangles a pixel apart or
    // overlapping.
    return {designBox.getX() + juce::roundToInt (designRect.getX() * uiScale),
            designBox.getY() + juce::roundToInt (designRect.getY() * uiScale),
            juce::roundToInt (designRect.getWidth() * uiScale), juce::roundToInt (designRect.getHeight() * uiScale)};
}

float initialScaleForScreens (int designWidth, int designHeight, const std::vector<juce::Rectangle<int>>& userAreas)
{
    if (designWidth <= 0 || designHeight <= 0)
        return 1.0f;

    auto smallestWidth = std::numeric_limits<int>::max();
    auto smallestHeight = std::numeric_limits<int>::max();
    auto anyUsable = false;

    for (const auto& area : userAreas)
    {
        if (area.getWidth() <= 0 || area.getHeight() <= 0)
            continue;

        anyUsable = true;
        smallestWidth = std::min (smallestWidth, area.getWidth());
        smallestHeight = std::min (smallestHeight, area.getHeight());
    }

    if (!anyUsable)
        return 1.5f;

    // Leave room for the host's own window furniture: 70 % of the height, 90 % of the width.
    const auto fitting =
        std::min (0.7f * (float)smallestHeight / (float)designHeight, 0.9f * (float)smallestWidth / (float)designWidth);
    // A smallest screen of 1920 by 1080 with a design of 800 by 500 gives min(1.512, 2.16) =
    // 1.512, clamped to 1.5.
    return std::clamp (fitting, 1.0f, 1.5f);
}
} // namespace kw
