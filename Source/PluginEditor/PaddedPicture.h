#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tarnwickui
{
// A picture ready to be resampled: its premultiplied ARGB pixels with the last column and the last row repeated
// once more, so that a sample's right and lower neighbours can always be read, two pixels at a time.
struct PaddedPicture
{
    PaddedPicture() = default;
    explicit PaddedPicture (const juce::Image& picture);

    juce::Image pixels; // ARGB, (width + 1) by (height + 1)
    int width = 0;      // of the picture itself
    int height = 0;

    bool isValid() const noexcept { return width > 0 && height > 0; }
};
} // namespace tarnwickui
