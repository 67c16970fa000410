// The knob and its shadow are drawn into the gate's layer by drawStretchedPicture instead of a graphics context.
// It must look like JUCE's own high-quality drawing (the same place and the same sums; where the two take a
// sample's fraction or a pixel's cover a step of 1/256 apart, two levels apart at most on pictures of random
// pixels, the worst case), leave the layer alone outside the area, and its SSE2 form must give the plain form's
// bytes.
#include <PluginEditor/StretchedPicture.h>

#include <gtest/gtest.h>

#include <random>

using namespace tarnwickui;

namespace
{
// Premultiplied pixels of every kind: alpha and colours vary, with transparent and opaque ones among them.
juce::Image randomPicture (int w, int h, std::mt19937& random)
{
    juce::Image picture (juce::Image::ARGB, w, h, false);
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto pick = random() % 8;
            const auto alpha = (juce::uint8) (pick == 0 ? 0 : pick == 1 ? 255 : random() % 256);
            auto* p = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
            p->setARGB (alpha, (juce::uint8) (random() % 256), (juce::uint8) (random() % 256),
                        (juce::uint8) (random() % 256));
            p->premultiply();
        }
    return picture;
}

juce::uint32 rawPixel (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getNativeARGB();
}

int largestChannelDifference (juce::uint32 a, juce::uint32 b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max (largest, std::abs ((int)((a >> shift) & 0xff) - (int)((b >> shift) & 0xff)));
    return largest;
}

// Areas as the knob and its shadow take them: shrunk a little or a lot, stretched, at fractional places, and
// hanging over the layer's edges.
juce::Rectangle<float> randomArea (std::mt19937& random, int layerWidth, int layerHeight)
{
    std::uniform_real_distribution<float> place (-12.0f, 40.0f), size (8.0f, 150.0f);
    return {place (random), place (random), std::min (size (random), (float)layerWidth),
            std::min (size (random), (float)layerHeight)};
}

TEST (StretchedPicture, TheSse2FormGivesThePlainFormsBytes)
{
    std::mt19937 random (11);
    StretchScratch fastScratch, plainScratch;
    for (int n = 0; n < 300; ++n)
    {
        const auto picture = randomPicture (1 + (int)(random() % 90), 1 + (int)(random() % 90), random);
        const PaddedPicture padded (picture);
        const auto area = randomArea (random, 160, 150);
        auto fast = randomPicture (160, 150, random);
        auto plain = fast.createCopy();
        {
            const juce::Image::BitmapData fastPixels (fast, juce::Image::BitmapData::readWrite);
            const juce::Image::BitmapData plainPixels (plain, juce::Image::BitmapData::readWrite);
            drawStretchedPicture (padded, area, fastPixels, fastScratch);
            drawStretchedPicturePlain (padded, area, plainPixels, plainScratch);
        }
        for (int y = 0; y < fast.getHeight(); ++y)
            for (int x = 0; x < fast.getWidth(); ++x)
                ASSERT_EQ (rawPixel (fast, x, y), rawPixel (plain, x, y))
                    << "case " << n << " at " << x << ", " << y << " over " << area.toString();
    }
}

TEST (StretchedPicture, DrawsWhatJucesHighQualityDrawingDraws)
{
    std::mt19937 random (5);
    StretchScratch scratch;
    for (int n = 0; n < 60; ++n)
    {
        const auto picture = randomPicture (20 + (int)(random() % 100), 20 + (int)(random() % 100), random);
        const auto area = randomArea (random, 160, 150);
        const auto below = randomPicture (160, 150, random);

        auto byJuce = below.createCopy();
        {
            juce::Graphics g (byJuce);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (picture, area, juce::RectanglePlacement::stretchToFit);
        }
        auto ours = below.createCopy();
        {
            const juce::Image::BitmapData layer (ours, juce::Image::BitmapData::readWrite);
            drawStretchedPicture (PaddedPicture (picture), area, layer, scratch);
        }

        for (int y = 0; y < below.getHeight(); ++y)
            for (int x = 0; x < below.getWidth(); ++x)
            {
                const auto theirs = rawPixel (byJuce, x, y), mine = rawPixel (ours, x, y);
                if (!area.intersects (juce::Rectangle<float> ((float)x, (float)y, 1.0f, 1.0f)))
                {
                    ASSERT_EQ (mine, rawPixel (below, x, y)) << "outside the area, case " << n;
                    continue;
                }
                ASSERT_LE (largestChannelDifference (theirs, mine), 2)
                    << "case " << n << " at " << x << ", " << y << " over " << area.toString();
            }
    }
}
} // namespace
