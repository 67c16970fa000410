/*
 * Copies a picture into an ARGB image one pixel wider and taller than the picture. The extra
 * column and row repeat the last ones, so a sample's right and lower neighbours are always inside.
 */
#include "PaddedPicture.h"

#include <algorithm>
#include <cstring>

namespace tarnwickui
{
PaddedPicture::PaddedPicture (const juce::Image& picture)
{
    if (!picture.isValid())
        return;

    width = picture.getWidth();
    height = picture.getHeight();
    // Left uncleared, because the loop writes every pixel.
    pixels = juce::Image (juce::Image::ARGB, width + 1, height + 1, false);

    const auto argb = picture.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData in (argb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (pixels, juce::Image::BitmapData::writeOnly);
    for (int j = 0; j <= height; ++j)
    {
        // The extra row (j equal to height) repeats the last picture row.
        const auto* from = in.getLinePointer (std::min (j, height - 1));
        auto* to = out.getLinePointer (j);
        std::memcpy (to, from, (size_t)width * 4);
        // The extra column takes the row's last pixel. For width 3, bytes 12 to 15 copy pixel 2.
        std::memcpy (to + width * 4, from + (width - 1) * 4, 4);
    }
}
} // namespace tarnwickui
