/*
 * Keeps the knob and its shadow composited into one ARGB image at device pixels. update first
 * checks whether the pictures, the grid or the largest size changed, and only then pads the
 * pictures and reallocates through rebuild. It then redraws only when a device area moved: it
 * clears the old and new extents, then draws the shadow and the knob relative to the union's
 * top-left. paint copies the covered part onto the gate, and clear drops everything so the next
 * update starts afresh.
 */
#include "KnobLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnwickui
{
void KnobLayer::update (const juce::Image& knobImage,
                        const juce::Image& shadowImage,
                        juce::Rectangle<float> knobArea,
                        juce::Rectangle<float> shadowArea,
                        const kw::DeviceGrid& newGrid,
                        juce::Rectangle<float> largestArea)
{
    // Without a known grid, or with neither picture valid, there is nothing to draw, so all pixels
    // are given back.
    if (!newGrid.isKnown() || (!knobImage.isValid() && !shadowImage.isValid()))
    {
        clear();
        return;
    }

    const juce::Point<float> newLargestSize (largestArea.getWidth(), largestArea.getHeight());
    if (knobImage != knobPicture || shadowImage != shadowPicture || newGrid != grid || newLargestSize != largestSize)
    {
        // Any change here reallocates. For example, a largest area of 60 x 40 gate pixels at grid
        // scale 2 gives a 122 x 82 layer.
        knobPicture = knobImage;
        shadowPicture = shadowImage;
        grid = newGrid;
        largestSize = newLargestSize;
        knob = PaddedPicture (knobPicture);
        shadow = PaddedPicture (shadowPicture);
        // One pixel either way for the areas' rounding out to whole device pixels.
        rebuild ({(int)std::ceil (largestSize.x * grid.scale) + 2, (int)std::ceil (largestSize.y * grid.scale) + 2});
    }

    // A missing picture gets an empty device area, so it does not widen the union.
    const auto knobDevice = knob.isValid() ? grid.toDevice (knobArea) : juce::Rectangle<float>();
    const auto shadowDevice = shadow.isValid() ? grid.toDevice (shadowArea) : juce::Rectangle<float>();
    // The device areas are unchanged and the layer still exists, so the drawn pixels are still
    // right.
    if (knobDevice == knobDrawn && shadowDevice == shadowDrawn && layer.isValid())
        return;

    // The layer's top-left stands for wanted's top-left, and both areas are drawn relative to it.
    const auto wanted = knobDevice.getUnion (shadowDevice).getSmallestIntegerContainer();
    if (wanted.getWidth() > layer.getWidth() || wanted.getHeight() > layer.getHeight())
        rebuild ({wanted.getWidth(), wanted.getHeight()}); // only when told too small a size

    // Only the rows and columns from the layer's top-left out to the larger of the old and new
    // extents are cleared, four bytes a pixel. This removes the last drawing even where the new
    // one does not reach.
    const juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readWrite);
    // Clear what the last drawing covered and this one will, then the shadow, then the knob over it.
    const int clearWidth = std::max (covered.getWidth(), wanted.getWidth());
    for (int y = 0; y < std::max (covered.getHeight(), wanted.getHeight()); ++y)
        std::memset (pixels.getLinePointer (y), 0, (size_t)clearWidth * 4);

    // Subtracting the union's origin puts each area in layer pixels.
    const auto origin = wanted.getPosition().toFloat();
    if (shadow.isValid())
        drawStretchedPicture (shadow, shadowDevice - origin, pixels, scratch);
    if (knob.isValid())
        drawStretchedPicture (knob, knobDevice - origin, pixels, scratch);

    // covered keeps its device position, so paint can place the layer there.
    covered = wanted;
    knobDrawn = knobDevice;
    shadowDrawn = shadowDevice;
}

void KnobLayer::rebuild (juce::Point<int> size)
{
    // Created cleared, so pixels beyond the drawing are transparent. It is at least 1 x 1 even for
    // a zero size.
    layer = juce::Image (juce::Image::ARGB, std::max (1, size.x), std::max (1, size.y), true);
    covered = {};
    // Emptied so that any non-empty area differs from them and the next update draws.
    knobDrawn = shadowDrawn = {};

    // The scratch rows grow to the largest drawing now rather than on some later tick.
    const auto most = (size_t)std::max ({knob.height, shadow.height, layer.getHeight()}) + 2;
    scratch.rows.reserve (most * (size_t)layer.getWidth() * 4);
    for (auto* v : {&scratch.columns, &scratch.columnFractions, &scratch.columnCover})
        v->reserve ((size_t)layer.getWidth());
    // Eight weights a column: two per channel.
    scratch.columnWeights.reserve ((size_t)layer.getWidth() * 8);
    for (auto* v : {&scratch.rowsAt, &scratch.rowFractions, &scratch.rowCover})
        v->reserve ((size_t)layer.getHeight());
}

void KnobLayer::paint (juce::Graphics& g) const
{
    // Nothing drawn yet means covered is empty, so nothing is painted.
    if (layer.isValid() && !covered.isEmpty())
        kw::drawDevicePixels (g, layer, covered.getPosition(), grid);
}

void KnobLayer::clear()
{
    knobPicture = shadowPicture = {};
    grid = {};
    largestSize = {};
    knob = shadow = {};
    layer = {};
    covered = {};
    knobDrawn = shadowDrawn = {};
}
} // namespace tarnwickui
