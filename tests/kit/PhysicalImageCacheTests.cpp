// The still picture a kit editor keeps at the window's exact pixels: what it copies onto the screen must be what
// painting directly would have put there, at every pixel scale and wherever the component sits, and it is painted
// again only when the scale, the size or the offset within a device pixel changes.
#include "kit/PhysicalImageCache.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Fine detail that any resampling or sub-pixel shift would change: random pixels, stretched by an odd factor.
juce::Image noisePicture()
{
    juce::Image picture (juce::Image::RGB, 97, 61, false);
    std::mt19937 random (3);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32)random() | 0xff000000u));
    return picture;
}

class StillComponent : public juce::Component
{
public:
    StillComponent() { setOpaque (true); }

    void paint (juce::Graphics& g) override
    {
        if (!useCache || !cache.draw (g, *this, [this] (juce::Graphics& still) { paintStill (still); }))
            paintStill (g);
    }

    void paintStill (juce::Graphics& g)
    {
        ++stillPaints;
        g.fillAll (juce::Colours::darkslategrey);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (picture, getLocalBounds().toFloat().reduced (3.3f, 2.7f), juce::RectanglePlacement::stretchToFit);
        g.setGradientFill (juce::ColourGradient (juce::Colours::orange.withAlpha (0.5f), 10.0f, 10.0f,
                                                 juce::Colours::transparentBlack, 80.0f, 60.0f, true));
        g.fillEllipse (5.5f, 7.25f, 90.0f, 70.0f);
    }

    bool useCache = true;
    int stillPaints = 0;
    kw::PhysicalImageCache cache;
    const juce::Image picture = noisePicture();
};

// The top-level component painted into a back buffer of physical pixels, as a window of that scale paints it.
juce::Image paintAt (juce::Component& top, float scale)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float)top.getWidth() * scale),
                       juce::roundToInt ((float)top.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    top.paintEntireComponent (g, true);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto apart = [tolerance] (juce::uint8 u, juce::uint8 v)
            { return std::abs ((int)u - (int)v) > tolerance; };
            count +=
                apart (p.getRed(), q.getRed()) || apart (p.getGreen(), q.getGreen()) || apart (p.getBlue(), q.getBlue())
                    ? 1
                    : 0;
        }
    return count;
}

class PhysicalImageCacheTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F (PhysicalImageCacheTest, CopiesWhatPaintingDirectlyGives)
{
    // Display scales from 100 % to 300 % and a host's odd zoom. At the top-level component's origin (a plug-in
    // window, a snapshot) the picture is painted through the very transform a direct paint uses, and the copy is
    // the direct paint pixel for pixel. Anywhere else the picture is painted for that offset, to the same device
    // pixel grid, but positions computed from another origin round differently in the last bit, and a pixel here
    // and there comes out one level apart.
    const float scales[] = {1.0f, 1.1f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 3.0f};
    const juce::Point<int> offsets[] = {{0, 0}, {4, 8}, {3, 5}, {7, 2}};

    for (const auto scale : scales)
        for (const auto offset : offsets)
        {
            const int tolerance = offset.isOrigin() ? 0 : 1;
            SCOPED_TRACE (juce::String (scale) + " at " + offset.toString());

            juce::Component top;
            top.setSize (260, 190);
            StillComponent still;
            top.addAndMakeVisible (still);
            still.setBounds (offset.x, offset.y, 211, 157);

            still.useCache = false;
            const auto direct = paintAt (top, scale);
            still.useCache = true;
            const auto firstCopy = paintAt (top, scale);
            const auto secondCopy = paintAt (top, scale);

            EXPECT_EQ (differingPixels (direct, firstCopy, tolerance), 0);
            EXPECT_EQ (differingPixels (direct, secondCopy, tolerance), 0);
        }
}

TEST_F (PhysicalImageCacheTest, PaintsAgainOnlyForANewScaleSizeOrPlace)
{
    juce::Component top;
    top.setSize (300, 200);
    StillComponent still;
    top.addAndMakeVisible (still);
    still.setBounds (0, 0, 211, 157);

    paintAt (top, 2.0f);
    paintAt (top, 2.0f);
    EXPECT_EQ (still.stillPaints, 1) << "the second paint copies";

    paintAt (top, 1.5f);
    EXPECT_EQ (still.stillPaints, 2) << "another display scale";

    still.setSize (180, 150);
    paintAt (top, 1.5f);
    EXPECT_EQ (still.stillPaints, 3) << "another size";

    still.setTopLeftPosition (1, 0); // 1.5 device pixels: now half a pixel off the grid
    paintAt (top, 1.5f);
    EXPECT_EQ (still.stillPaints, 4) << "another place within a device pixel";

    still.setTopLeftPosition (3, 0); // 4.5 device pixels: the same half pixel
    paintAt (top, 1.5f);
    EXPECT_EQ (still.stillPaints, 4) << "a whole number of device pixels further needs no new picture";

    still.cache.invalidate();
    EXPECT_TRUE (still.cache.picture().isNull());
    paintAt (top, 1.5f);
    EXPECT_EQ (still.stillPaints, 5);
}

TEST_F (PhysicalImageCacheTest, KeepsNoPictureOfAHugeComponent)
{
    // 5000 by 5000 at scale 2 would be 100 million pixels: such a component is painted directly.
    juce::Component huge;
    huge.setSize (5000, 5000);
    kw::PhysicalImageCache cache;
    juce::Image target (juce::Image::RGB, 8, 8, true);
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (2.0f));

    int paints = 0;
    EXPECT_FALSE (cache.draw (g, huge, [&] (juce::Graphics&) { ++paints; }));
    EXPECT_EQ (paints, 0);
    EXPECT_TRUE (cache.picture().isNull());
}
} // namespace
