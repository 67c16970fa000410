#include "GearGateProbe.h"
#include "GearTestProcessor.h"

#include <BinaryData.h>
#include <kit/ArtStore.h>

#include <gtest/gtest.h>

using namespace tarnwickui;

namespace
{
juce::PixelARGB pixelOf (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}
} // namespace

// With the product's own boot and mask: at rest the bent boot is the boot picture itself, made opaque only where
// the rubber can move, at every density the face is drawn in.
TEST (GearGateWithProductArt, NeutralBootMatchesThePicture)
{
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor;
    const kw::ArtSource source{BinaryData::namedResourceList, BinaryData::namedResourceListSize,
                               BinaryData::getNamedResource};
    kw::ArtStore store (source);
    auto skin = store.makeSkin();
    ASSERT_NE (skin.find ("boot"), nullptr);

    GearGate gate (processor.parameterTree, paramids::kGear);
    gate.setBounds (0, 0, 720, 480);
    gate.setFaceLayout (&skin, {}, {});

    for (float scale : {1.0f, 2.0f, 3.0f})
    {
        juce::Image face (juce::Image::ARGB, juce::roundToInt (720 * scale), juce::roundToInt (480 * scale), true);
        {
            juce::Graphics g (face);
            g.addTransform (juce::AffineTransform::scale (scale));
            gate.paintEntireComponent (g, false);
        }

        const auto& cache = GearGateProbe::bootWarp (gate);
        const auto& boot = *cache.source;
        ASSERT_TRUE (cache.warped.isValid()) << scale;
        ASSERT_EQ (cache.warped.getBounds(), boot.getBounds());

        const auto original = boot.convertedToFormat (juce::Image::ARGB);
        int moving = 0;
        for (int j = 0; j < boot.getHeight(); ++j)
            for (int i = 0; i < boot.getWidth(); ++i)
            {
                const auto in = pixelOf (original, i, j);
                const auto out = pixelOf (cache.warped, i, j);
                const bool moves = cache.weights[(size_t)(j * boot.getWidth() + i)] > 0.0f;
                moving += moves ? 1 : 0;
                ASSERT_EQ (out.getRed(), in.getRed()) << scale << ": " << i << ", " << j;
                ASSERT_EQ (out.getGreen(), in.getGreen()) << scale << ": " << i << ", " << j;
                ASSERT_EQ (out.getBlue(), in.getBlue()) << scale << ": " << i << ", " << j;
                ASSERT_EQ (out.getAlpha(), moves ? 255 : in.getAlpha()) << scale << ": " << i << ", " << j;
            }
        EXPECT_GT (moving, 0) << "the mask lets some rubber move";
    }
}
