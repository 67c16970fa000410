/*
 * Keeps the rubber boot resampled once onto the device pixels it covers whole, and bends the
 * rubber round the mouth onto them when the stick moves. update compares its inputs with the kept
 * ones and, on any change, calls rebuild. rebuild builds the boot source, a raster over the device
 * area, and two copies of the unbent boot: shown, which is painted, and rest, which each bend
 * reads. A bend runs only when the stick differs from bentFor. paint copies shown at the raster's
 * device position, and movingArea maps the raster's moving pixels back to gate pixels.
 */
#include "ShownBoot.h"

#include <cmath>

namespace tarnwickui
{
void ShownBoot::update (const juce::Image& boot,
                        const juce::Image& weight,
                        double newPixelsPerArtUnit,
                        const kw::DeviceGrid& newGrid,
                        float newArtScale,
                        juce::Point<float> stick)
{
    // A change to the pictures, the density, the grid or the scale makes every kept pixel stale.
    if (boot != bootPicture || weight != weightPicture || newPixelsPerArtUnit != pixelsPerArtUnit || newGrid != grid ||
        newArtScale != artScale)
    {
        bootPicture = boot;
        weightPicture = weight;
        pixelsPerArtUnit = newPixelsPerArtUnit;
        grid = newGrid;
        artScale = newArtScale;
        rebuild();
    }

    // Exact comparison on purpose: any change of the stick bends again, and not-a-number never matches.
    if (shown.isValid() && !(stick.x == bentFor.x && stick.y == bentFor.y))
    {
        // Recorded first, so the same stick on a later update skips the work.
        bentFor = stick;
        // The bend reads rest, the unbent boot, rather than the pixels left by the previous bend.
        const juce::Image::BitmapData restPixels (rest, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (shown, juce::Image::BitmapData::readWrite);
        raster.bend (source, stick, restPixels, out);
    }
}

void ShownBoot::rebuild()
{
    source = {};
    raster = {};
    shown = {};
    rest = {};
    // Reset so that the next update with a stick inside the gate bends the new pixels.
    bentFor = {99.0f, 99.0f};
    // These checks are written as !(x > 0) so that not-a-number also fails. Any failure leaves
    // every part null, and then paint and the bend do nothing.
    if (!bootPicture.isValid() || !weightPicture.isValid() || !grid.isKnown() || !(artScale > 0.0f) ||
        !(pixelsPerArtUnit > 0.0))
        return;

    // Empty weights stand for a mask whose size differs from the boot's.
    const bool sameSize = weightPicture.getBounds() == bootPicture.getBounds();
    source =
        BootSource (bootPicture, sameSize ? bootWeightsFrom (weightPicture) : std::vector<float>(), pixelsPerArtUnit);

    // The boot on its density's pixel grid, as gate pixels and then as the device pixels it covers whole.
    const auto target =
        bootTargetArea (source.origin, source.picture.width, source.picture.height, pixelsPerArtUnit, artScale);
    const auto device = grid.toDevice (target);
    constexpr float kSlack = 1.0e-3f; // device pixels: rounding errors do not make a pixel partly covered
    // Rounding the left and top up and the right and bottom down keeps only the device pixels
    // covered whole. For example, x from 10.3 to 50.7 gives pixels 11 to 49, 39 wide, while
    // 10.0005 still starts at 10.
    const auto left = (int)std::ceil (device.getX() - kSlack), top = (int)std::ceil (device.getY() - kSlack);
    const auto right = (int)std::floor (device.getRight() + kSlack);
    const auto bottom = (int)std::floor (device.getBottom() + kSlack);
    // Less than one whole device pixel in either direction, so nothing is kept.
    if (right <= left || bottom <= top)
        return;

    const juce::Rectangle<int> area (left, top, right - left, bottom - top);
    // Device pixels per art pixel: art to gate by artScale, then gate to device by grid.scale.
    raster = BootRaster (source, artScale * grid.scale, grid.phase, area);
    // RGB with no alpha, since every kept pixel is covered whole.
    shown = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (shown);
        // Scales to device pixels, shifts by the grid's phase, then moves so that area's top-left
        // lands at the image's origin.
        g.addTransform (juce::AffineTransform::scale (grid.scale)
                            .translated (grid.phase.x - (float)left, grid.phase.y - (float)top));
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (bootPicture, target, juce::RectanglePlacement::stretchToFit);
    }
    // Taken before any bend, so it holds the unbent boot.
    rest = shown.createCopy();
}

void ShownBoot::paint (juce::Graphics& g) const
{
    if (shown.isValid())
        kw::drawDevicePixels (g, shown, raster.area().getPosition(), grid);
}

juce::Rectangle<float> ShownBoot::movingArea() const
{
    const auto moving = raster.movingArea();
    // Nothing moves before a raster exists, and without a grid there is no mapping back.
    if (moving.isEmpty() || !grid.isKnown())
        return {};
    const auto topLeft = grid.toLocal (moving.getPosition().toFloat());
    const auto bottomRight = grid.toLocal (moving.getBottomRight().toFloat());
    return juce::Rectangle<float>::leftTopRightBottom (topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void ShownBoot::clear()
{
    bootPicture = {};
    weightPicture = {};
    pixelsPerArtUnit = 0.0;
    grid = {};
    artScale = 0.0f;
    // rebuild on the emptied inputs drops the source, the raster and both images.
    rebuild();
}
} // namespace tarnwickui
