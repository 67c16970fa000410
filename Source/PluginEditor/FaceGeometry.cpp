#include "FaceGeometry.h"

namespace tarnwickui
{
juce::Rectangle<float> tabArea (float blend, float artScale, juce::Point<float> origin)
{
    const auto left = ((blend * 531.0f / 100.0f + 232.0f) - 40.0f) * artScale + origin.x;
    const auto top = 128.0f * artScale + origin.y;
    return {left, top, 70.0f * artScale, 122.0f * artScale};
}

juce::Rectangle<float> heaterWellRingArea (float artScale, juce::Point<float> origin, float& cornerSize)
{
    constexpr float kRingGapArtPixels = 4.0f;
    cornerSize = (kHeaterWellCorner + kRingGapArtPixels) * artScale;
    return artToEditor (kHeaterWellArea.expanded (kRingGapArtPixels), artScale, origin);
}

juce::Rectangle<float> artToEditor (juce::Rectangle<float> artArea, float artScale, juce::Point<float> origin)
{
    return (artArea * artScale) + origin;
}
} // namespace tarnwickui
