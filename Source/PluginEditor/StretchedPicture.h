#pragma once

#include "PaddedPicture.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tarnwickui
{
// What drawStretchedPicture works in, kept between calls so that a draw allocates nothing once it has grown to
// the largest draw.
struct StretchScratch
{
    std::vector<juce::uint16> rows;          // the picture's rows resampled across, four channels a pixel
    std::vector<juce::uint16> columnWeights; // per layer column, its two weights four times each
    std::vector<int> columns, columnFractions, columnCover, rowsAt, rowFractions, rowCover;
};

// Draws a picture stretched over `area` (in the pixels of `layer`, an ARGB picture) the way a graphics context
// with high-quality resampling draws it, pixel for pixel from the same sums: each pixel whose centre maps to the
// picture mixes the four nearest picture pixels by fractions of 1/256 (at the picture's edges, its edge pixels),
// is weakened by the share of the pixel the area covers, and is composited over the layer's pixel (source over).
// Pixels outside the area are left alone. Premultiplied colours throughout. With SSE2 two pixels are worked out
// side by side; the plain form does the same one channel at a time.
void drawStretchedPicture (const PaddedPicture& picture,
                           juce::Rectangle<float> area,
                           const juce::Image::BitmapData& layer,
                           StretchScratch& scratch);
void drawStretchedPicturePlain (const PaddedPicture& picture,
                                juce::Rectangle<float> area,
                                const juce::Image::BitmapData& layer,
                                StretchScratch& scratch);
} // namespace tarnwickui
