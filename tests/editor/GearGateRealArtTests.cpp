#include "GearGateProbe.h"
#include "GearTestProcessor.h"

#include <BinaryData.h>
#include <kit/ArtStore.h>

#include <gtest/gtest.h>

using namespace tarnwickui;

// With the product's own boot and mask: at rest the boot the gate keeps at the window's pixels is the boot picture
// itself, pixel for pixel, whenever the window's pixels are the picture's own (a 720 pixel wide gate at scale 1, 2
// and 3, one for each density), the rubber round the mouth bent to exactly where it lies.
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

        const auto& shown = GearGateProbe::shownBoot (gate);
        const auto& boot = skin.find ("boot")->imageAt ((int)scale);
        ASSERT_TRUE (shown.picture().isValid()) << scale;
        ASSERT_EQ (shown.picture().getBounds(), boot.getBounds()) << scale;
        const auto origin = bootPixelOrigin ((double)scale * 720.0 / 1536.0);
        EXPECT_EQ (shown.deviceArea().getPosition(), juce::Point<int> (origin.x, origin.y)) << scale;

        for (int j = 0; j < boot.getHeight(); ++j)
            for (int i = 0; i < boot.getWidth(); ++i)
                ASSERT_EQ (shown.picture().getPixelAt (i, j), boot.getPixelAt (i, j))
                    << scale << ": " << i << ", " << j;
        EXPECT_FALSE (shown.movingArea().isEmpty()) << "the mask lets some rubber move";
    }
}
