/*
 * prepare works out the device-pixel size of the owner. It reuses the kept picture when the grid
 * and bounds match, and otherwise paints it again through paintStill. drawOnto copies that picture
 * onto the device pixels, and draw chains the two, so prepare must run before drawOnto.
 */
#include "kit/PhysicalImageCache.h"

#include <cmath>

namespace kw
{
PhysicalImageCache::Readiness PhysicalImageCache::prepare (juce::Graphics& g,
                                                           const juce::Component& owner,
                                                           const std::function<void (juce::Graphics&)>& paintStill)
{
    const auto ownerGrid = DeviceGrid::of (g, owner);
    const auto ownerBounds = owner.getLocalBounds();
    if (!ownerGrid.isKnown() || ownerBounds.isEmpty())
        return Readiness::none;

    // Example: a phase of 0.5, a width of 100 and a scale of 1.5 give ceil(150.5) = 151 pixels.
    const int width = (int)std::ceil (ownerGrid.phase.x + (float)ownerBounds.getWidth() * ownerGrid.scale);
    const int height = (int)std::ceil (ownerGrid.phase.y + (float)ownerBounds.getHeight() * ownerGrid.scale);
    // The product is taken in double so a huge size cannot overflow int. An oversized owner also
    // drops any picture already kept.
    if ((double)width * (double)height > (double)kMaxPixels)
    {
        invalidate();
        return Readiness::none;
    }

    if (!image.isNull() && ownerGrid == grid && ownerBounds == bounds)
        return Readiness::kept;

    // A fresh picture without alpha, cleared on creation.
    image = juce::Image (juce::Image::RGB, width, height, true);
    grid = ownerGrid;
    bounds = ownerBounds;

    juce::Graphics still (image);
    // Scaling and then shifting by the phase puts the logical origin at its offset within the
    // device pixel, matching a direct paint.
    still.addTransform (juce::AffineTransform::scale (grid.scale).translated (grid.phase.x, grid.phase.y));
    paintStill (still);
    return Readiness::repainted;
}

void PhysicalImageCache::drawOnto (juce::Graphics& g) const
{
    // The picture's top-left pixel is the device pixel that holds the owner's origin.
    drawDevicePixels (g, image, {}, grid);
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

void PhysicalImageCache::invalidate()
{
    // A null image fails the reuse check, so the next prepare paints again.
    image = {};
    grid = {};
    bounds = {};
}
} // namespace kw
