/*
 * Places the heater's tab and focus ring in editor pixels: art-space numbers are scaled by
 * artScale, then shifted by the design box's corner.
 */
#include "FaceGeometry.h"

namespace tarnwickui
{
juce::Rectangle<float> tabArea (float blend, float artScale, juce::Point<float> origin)
{
    // Blend 0..100 maps linearly onto the centre line's travel; blend 50 gives 232 + 265.5 =
    // 497.5, so the left edge sits at 457.5 art pixels.
    const auto left =
        ((blend * (kTabTravelRight - kTabTravelLeft) / 100.0f + kTabTravelLeft) - kTabCentreLine) * artScale + origin.x;
    const auto top = kTabTop * artScale + origin.y;
    return {left, top, kTabWidth * artScale, kTabHeight * artScale};
}

juce::Rectangle<float> heaterWellRingArea (float artScale, juce::Point<float> origin, float& cornerSize)
{
    constexpr float kRingGapArtPixels = 4.0f;
    // The corner radius grows by the same gap as the rectangle, so the ring's corners follow the
    // well's.
    cornerSize = (kHeaterWellCorner + kRingGapArtPixels) * artScale;
    return artToEditor (kHeaterWellArea.expanded (kRingGapArtPixels), artScale, origin);
}

juce::Rectangle<float> artToEditor (juce::Rectangle<float> artArea, float artScale, juce::Point<float> origin)
{
    return (artArea * artScale) + origin;
}
} // namespace tarnwickui
