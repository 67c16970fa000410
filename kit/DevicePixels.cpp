#include "kit/DevicePixels.h"

#include <cmath>

namespace kw
{
namespace
{
float fractionOf (float v)
{
    return v - std::floor (v);
}
} // namespace

juce::Point<float> devicePixelPhase (const juce::Component& c, float physicalScale)
{
    const auto* top = c.getTopLevelComponent();
    const auto origin = top->getLocalPoint (&c, juce::Point<float>());
    // The top-level component's own units: the physical scale less any scaling between it and c.
    const auto unit = top->getLocalPoint (&c, juce::Point<float> (1.0f, 0.0f)) - origin;
    const float relativeScale = unit.getDistanceFromOrigin();
    if (relativeScale <= 0.0f)
        return {};

    const auto device = origin * (physicalScale / relativeScale);
    const juce::Point<float> phase{fractionOf (device.x), fractionOf (device.y)};
    // Within a rounding error of a whole pixel counts as whole.
    const auto snap = [] (float f) { return f < 1.0e-3f || f > 1.0f - 1.0e-3f ? 0.0f : f; };
    return {snap (phase.x), snap (phase.y)};
}

DeviceGrid DeviceGrid::of (juce::Graphics& g, const juce::Component& c)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (!(scale > 0.0f))
        return {};
    return {scale, devicePixelPhase (c, scale)};
}

juce::Rectangle<float> DeviceGrid::toDevice (juce::Rectangle<float> local) const noexcept
{
    return local * scale + phase;
}

juce::Point<float> DeviceGrid::toLocal (juce::Point<float> device) const noexcept
{
    return (device - phase) / scale;
}

void drawDevicePixels (juce::Graphics& g, const juce::Image& picture, juce::Point<int> topLeft, const DeviceGrid& grid)
{
    if (picture.isNull() || !grid.isKnown())
        return;

    // Back to device pixels. JUCE copies a picture pixel for pixel when its offset lies less than 1/8 past a whole
    // pixel, and resamples it otherwise; the nudge of 1/256 keeps rounding errors on the copying side.
    constexpr float kNudge = 1.0f / 256.0f;
    g.drawImageTransformed (picture,
                            juce::AffineTransform::translation ((float)topLeft.x - grid.phase.x + kNudge,
                                                                (float)topLeft.y - grid.phase.y + kNudge)
                                .scaled (1.0f / grid.scale),
                            false);
}
} // namespace kw
