#include "kit/PhysicalImageCache.h"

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

PhysicalImageCache::Readiness PhysicalImageCache::prepare (juce::Graphics& g,
                                                           const juce::Component& owner,
                                                           const std::function<void (juce::Graphics&)>& paintStill)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto ownerBounds = owner.getLocalBounds();
    if (!(scale > 0.0f) || ownerBounds.isEmpty())
        return Readiness::none;

    const auto ownerPhase = devicePixelPhase (owner, scale);
    const int width = (int)std::ceil (ownerPhase.x + (float)ownerBounds.getWidth() * scale);
    const int height = (int)std::ceil (ownerPhase.y + (float)ownerBounds.getHeight() * scale);
    if ((double)width * (double)height > (double)kMaxPixels)
    {
        invalidate();
        return Readiness::none;
    }

    if (!image.isNull() && scale == physicalScale && ownerPhase == phase && ownerBounds == bounds)
        return Readiness::kept;

    image = juce::Image (juce::Image::RGB, width, height, true);
    physicalScale = scale;
    phase = ownerPhase;
    bounds = ownerBounds;

    juce::Graphics still (image);
    still.addTransform (pictureTransform());
    paintStill (still);
    return Readiness::repainted;
}

void PhysicalImageCache::drawOnto (juce::Graphics& g) const
{
    if (image.isNull())
        return;

    // Back to device pixels: the picture's top-left pixel is the device pixel that holds the owner's origin. JUCE
    // copies a picture pixel for pixel when its offset lies less than 1/8 past a whole pixel, and resamples it
    // otherwise; the nudge of 1/256 keeps rounding errors on the copying side.
    constexpr float kNudge = 1.0f / 256.0f;
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / physicalScale));
    g.drawImageTransformed (image, juce::AffineTransform::translation (kNudge - phase.x, kNudge - phase.y), false);
}

bool PhysicalImageCache::draw (juce::Graphics& g,
                               const juce::Component& owner,
                               const std::function<void (juce::Graphics&)>& paintStill)
{
    if (prepare (g, owner, paintStill) == Readiness::none)
        return false;

    drawOnto (g);
    return true;
}

juce::AffineTransform PhysicalImageCache::pictureTransform() const
{
    return juce::AffineTransform::scale (physicalScale).translated (phase.x, phase.y);
}

juce::Rectangle<int> PhysicalImageCache::pictureArea (juce::Rectangle<float> ownerArea) const
{
    return ownerArea.transformedBy (pictureTransform())
        .getSmallestIntegerContainer()
        .getIntersection (image.getBounds());
}

juce::Image PhysicalImageCache::copyOf (juce::Rectangle<int> picturePixels) const
{
    const auto area = picturePixels.getIntersection (image.getBounds());
    return area.isEmpty() ? juce::Image() : image.getClippedImage (area).createCopy();
}

void PhysicalImageCache::restore (const juce::Image& copy, juce::Point<int> at)
{
    if (image.isNull() || copy.isNull())
        return;

    juce::Graphics g (image);
    g.drawImageAt (copy, at.x, at.y);
}

void PhysicalImageCache::paintOver (juce::Rectangle<int> picturePixels,
                                    const std::function<void (juce::Graphics&)>& paint)
{
    if (image.isNull() || picturePixels.isEmpty())
        return;

    // The clip is set in picture pixels, before the transform, so it takes exactly those pixels.
    juce::Graphics g (image);
    g.reduceClipRegion (picturePixels);
    g.addTransform (pictureTransform());
    paint (g);
}

void PhysicalImageCache::invalidate()
{
    image = {};
    physicalScale = 0.0f;
    phase = {};
    bounds = {};
}
} // namespace kw
