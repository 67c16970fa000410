#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <utility>

namespace kw
{

// The one empty image of the process, handed out wherever a picture has nothing to offer.
const juce::Image& emptyArtImage();

// One named picture with up to three pixel densities (@1x, @2x, @3x). The encoded bytes stay in the resource
// directory; each density is decoded the first time it is drawn and kept until purged. Message thread only:
// an entry decodes into its own slots without a lock.
class ArtEntry
{
public:
    struct Variant
    {
        const void* data = nullptr; // encoded bytes in the resource directory, not owned; null: no picture
        int size = 0;               // bytes at data
        juce::Image image;          // decoded on first use, null again after a purge
        bool decodeFailed = false;  // the bytes did not decode; not tried again until the next purge
    };

    ArtEntry() = default;

    // The picture to draw at this many physical pixels per design pixel, decoded on first use. The nearest
    // density at or above the wanted one is preferred, then the nearest below. Valid until purged.
    const juce::Image& imageFor (float physicalScale);

    // The picture of one density slot (1 to 3) with no search for another; the empty image for any other density.
    const juce::Image& imageAt (int density);

    // The whole picture into area; false when nothing was drawn.
    bool draw (juce::Graphics& g,
               const juce::Rectangle<float>& area,
               float physicalScale,
               juce::RectanglePlacement placement);

    // One frame of a horizontal film strip of frameCount equal frames (frame 0 at the left), stretched over area.
    bool drawFrame (
        juce::Graphics& g, const juce::Rectangle<float>& area, float physicalScale, int frameIndex, int frameCount);

    // The picture scaled to the width of area and turned by angleRadians about the centre of area.
    bool drawRotated (juce::Graphics& g, const juce::Rectangle<float>& area, float physicalScale, float angleRadians);

    // Width and height in design pixels, from the highest density; (0, 0) without a readable picture.
    std::pair<int, int> logicalSize();

    // Records the encoded bytes of one density; ignored for densities outside 1 to 3 or empty bytes.
    void setVariant (int density, const void* data, int size);

    // Drops every decoded image (the bytes stay) and returns the bytes of pixels released (4 per pixel).
    int64_t purge();

    std::array<Variant, 4> variants; // indexed by density; slot 0 is never filled
    int maxScale = 0;                // highest density with bytes; 0: no picture at all

private:
    static int densityForScale (float physicalScale);
    const juce::Image& decodedSlot (int density);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtEntry)
};

} // namespace kw
