/*
 * Keeps the encoded bytes of one picture at densities 1 to 3 and decodes each density lazily.
 * setVariant records bytes and raises maxScale. imageFor turns a physical scale into a wanted
 * density, searches upward and then downward for a slot with bytes, and decodedSlot decodes that
 * slot once, caching either the image or the failure. The draw methods all go through imageFor and
 * return false when there is nothing to draw. purge clears every cached image and failure flag, so
 * the next request decodes again.
 */
#include "ArtEntry.h"

#include <cmath>

namespace kw
{

const juce::Image& emptyArtImage()
{
    static const juce::Image empty;
    return empty;
}

// The 0.001 tolerance lets a scale a hair above a whole number keep that density: 1.0 gives
// ceil(0.999) = 1, 1.5 gives 2, and 2.0005 gives ceil(1.9995) = 2.
int ArtEntry::densityForScale (float physicalScale)
{
    // Limit in float before converting, so NaN and huge scales never reach the int conversion.
    const float wanted = std::ceil (physicalScale - 0.001f);

    // Written negated so that NaN, zero and negative scales all land here.
    if (!(wanted >= 1.0f))
        return 1;

    if (wanted > 3.0f)
        return 3;

    return static_cast<int> (wanted);
}

const juce::Image& ArtEntry::decodedSlot (int density)
{
    auto& variant = variants[static_cast<size_t> (density)];

    if (!variant.image.isValid() && !variant.decodeFailed && variant.data != nullptr && variant.size > 0)
    {
        variant.image = juce::ImageFileFormat::loadFrom (variant.data, static_cast<size_t> (variant.size));
        // Recording the failure stops a bad resource from being decoded again on every paint.
        variant.decodeFailed = !variant.image.isValid();
    }

    return variant.image;
}

const juce::Image& ArtEntry::imageFor (float physicalScale)
{
    if (maxScale <= 0)
        return emptyArtImage();

    const int wanted = densityForScale (physicalScale);
    int chosen = 0;

    // With wanted 2 and bytes only at 1 and 3, this loop finds 3, so a sharper picture is scaled
    // down rather than a coarser one scaled up.
    for (int density = wanted; density <= 3 && chosen == 0; ++density)
        if (variants[static_cast<size_t> (density)].data != nullptr)
            chosen = density;

    for (int density = wanted - 1; density >= 1 && chosen == 0; --density)
        if (variants[static_cast<size_t> (density)].data != nullptr)
            chosen = density;

    if (chosen == 0)
        return emptyArtImage();

    // A chosen slot that fails to decode yields an invalid image; no other density is tried.
    return decodedSlot (chosen);
}

const juce::Image& ArtEntry::imageAt (int density)
{
    if (density < 1 || density > 3)
        return emptyArtImage();

    return decodedSlot (density);
}

bool ArtEntry::draw (juce::Graphics& g,
                     const juce::Rectangle<float>& area,
                     float physicalScale,
                     juce::RectanglePlacement placement)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return false;

    const auto& image = imageFor (physicalScale);

    if (!image.isValid())
        return false;

    g.drawImage (image, area, placement, false);
    return true;
}

bool ArtEntry::drawFrame (
    juce::Graphics& g, const juce::Rectangle<float>& area, float physicalScale, int frameIndex, int frameCount)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || frameCount < 1)
        return false;

    const auto& image = imageFor (physicalScale);

    if (!image.isValid())
        return false;

    // Pixels left over at the right of the strip are never shown.
    const int frameWidth = image.getWidth() / frameCount;

    // This is zero when there are more frames than pixel columns. A strip 250 wide in 3 frames
    // gives 83 per frame, and frame 2 spans columns 166 to 248.
    if (frameWidth <= 0)
        return false;

    // An index past either end draws the first or last frame.
    const int frame = juce::jlimit (0, frameCount - 1, frameIndex);
    const auto frameImage = image.getClippedImage ({frame * frameWidth, 0, frameWidth, image.getHeight()});

    g.drawImage (frameImage, area, juce::RectanglePlacement::stretchToFit, false);
    return true;
}

bool ArtEntry::drawRotated (juce::Graphics& g,
                            const juce::Rectangle<float>& area,
                            float physicalScale,
                            float angleRadians)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || !std::isfinite (angleRadians))
        return false;

    const auto& image = imageFor (physicalScale);

    if (!image.isValid() || image.getWidth() <= 0)
        return false;

    const float imageWidth = static_cast<float> (image.getWidth());
    const float imageHeight = static_cast<float> (image.getHeight());
    const float scale = area.getWidth() / imageWidth; // the area's height does not affect the scale

    // Moves the image centre to the origin, scales and turns it there, then moves it onto the
    // area's centre: a 200 by 100 picture in an area 50 wide is drawn 50 by 25.
    const auto transform = juce::AffineTransform::translation (-imageWidth * 0.5f, -imageHeight * 0.5f)
                               .scaled (scale)
                               .rotated (angleRadians)
                               .translated (area.getCentreX(), area.getCentreY());

    // Restores the resampling quality on return, so later drawing keeps its own setting.
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, transform, false);
    return true;
}

std::pair<int, int> ArtEntry::logicalSize()
{
    if (maxScale <= 0)
        return {0, 0};

    // Calling this may decode the highest density as a side effect.
    const auto& image = decodedSlot (maxScale);

    if (!image.isValid())
        return {0, 0};

    // A 300 by 150 picture at @3x gives 100 by 50; integer division drops any remainder.
    return {image.getWidth() / maxScale, image.getHeight() / maxScale};
}

void ArtEntry::setVariant (int density, const void* data, int size)
{
    if (density < 1 || density > 3 || data == nullptr || size <= 0)
        return;

    // New bytes make whatever was decoded from the old ones stale.
    auto& variant = variants[static_cast<size_t> (density)];
    variant.data = data;
    variant.size = size;
    variant.image = {};
    variant.decodeFailed = false;
    // maxScale only grows; replacing bytes never lowers it.
    maxScale = juce::jmax (maxScale, density);
}

int64_t ArtEntry::purge()
{
    int64_t released = 0;

    for (auto& variant : variants)
    {
        if (variant.image.isValid())
            released += static_cast<int64_t> (variant.image.getWidth()) * variant.image.getHeight() * 4;

        variant.image = {};
        // A slot that failed to decode is tried again after a purge.
        variant.decodeFailed = false;
    }

    return released;
}

} // namespace kw
