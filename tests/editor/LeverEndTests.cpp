// Where the lever goes into the boot, with the product's own pictures: the rod sinks into the dark of the mouth
// instead of ending square, and its shading darkens the rod alone, not the rubber beside it. Each check compares
// the gate painted with the lever against the same gate painted without the lever picture, at the densities where
// the end was seen (@2x and @3x), in the gears that show it.
#include "GearTestProcessor.h"

#include <BinaryData.h>
#include <PluginEditor/GearGate.h>
#include <PluginEditor/LeverProjection.h>
#include <kit/ArtStore.h>
#include <kit/ResourceName.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarnwickui;

namespace
{
std::vector<const char*> resourcesWithoutLever()
{
    std::vector<const char*> names;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        juce::String stem, extension;
        int density = 0;
        kw::parseResourceName (BinaryData::namedResourceList[i], stem, density, extension);
        if (stem != "lever")
            names.push_back (BinaryData::namedResourceList[i]);
    }
    return names;
}

juce::Image paintGate (kw::Skin& skin, juce::Point<float> stick, float scale)
{
    GearTestProcessor processor;
    GearGate gate (processor.parameterTree, paramids::kGear);
    gate.setBounds (0, 0, 720, 480);
    gate.setFaceLayout (&skin, {}, {});
    gate.jumpTo (stick.x, stick.y);

    juce::Image image (juce::Image::ARGB, juce::roundToInt (720 * scale), juce::roundToInt (480 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    gate.paintEntireComponent (g, false);
    return image;
}

int largestChannelDifference (juce::Colour a, juce::Colour b)
{
    return std::max ({std::abs ((int)a.getRed() - (int)b.getRed()), std::abs ((int)a.getGreen() - (int)b.getGreen()),
                      std::abs ((int)a.getBlue() - (int)b.getBlue()),
                      std::abs ((int)a.getAlpha() - (int)b.getAlpha())});
}

TEST (LeverEnd, SinksIntoTheMouthAndShadesOnlyTheRod)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const kw::ArtSource full{BinaryData::namedResourceList, BinaryData::namedResourceListSize,
                             BinaryData::getNamedResource};
    const auto names = resourcesWithoutLever();
    const kw::ArtSource noLever{names.data(), (int)names.size(), BinaryData::getNamedResource};
    kw::ArtStore fullStore (full), noLeverStore (noLever);
    auto fullSkin = fullStore.makeSkin();
    auto noLeverSkin = noLeverStore.makeSkin();
    ASSERT_NE (fullSkin.find ("lever"), nullptr);
    ASSERT_EQ (noLeverSkin.find ("lever"), nullptr);

    const juce::Point<float> gears[] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const float scale : {2.0f, 3.0f})
        for (const auto stick : gears)
        {
            SCOPED_TRACE (stick.toString() + " at scale " + juce::String (scale));
            const auto withLever = paintGate (fullSkin, stick, scale);
            const auto without = paintGate (noLeverSkin, stick, scale);

            // The lever's own frame, in art pixels: origin at the mouth, the rod (18 either side of x = 0) running
            // up toward the knob at negative y and ending 14 below the mouth.
            const auto pose = leverPoseFor (stick.x, stick.y);
            const auto frame = juce::AffineTransform::rotation (
                                   (float)std::atan2 (pose.knobX - pose.holeX, -(pose.knobY - pose.holeY)))
                                   .translated ((float)pose.holeX, (float)pose.holeY);
            const float toPixels = scale * 720.0f / 1536.0f;
            const auto differenceAt = [&] (float x, float y)
            {
                auto p = juce::Point<float> (x, y).transformedBy (frame);
                const auto hole = juce::Point<float> ((float)pose.holeX, (float)pose.holeY - 3.0f);
                const bool inTheHole =
                    std::pow ((p.x - hole.x) / 31.0f, 2.0f) + std::pow ((p.y - hole.y) / 19.0f, 2.0f) < 1.0f;
                p *= toPixels;
                const int px = (int)p.x, py = (int)p.y;
                return std::make_pair (
                    inTheHole, largestChannelDifference (withLever.getPixelAt (px, py), without.getPixelAt (px, py)));
            };

            // Beside the rod, where its shading once reached: the rubber stays as it is.
            for (const float x : {-30.0f, -26.0f, -22.0f, 22.0f, 26.0f, 30.0f})
                for (const float y : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
                    EXPECT_LE (differenceAt (x, y).second, 1) << "beside the rod at " << x << ", " << y;

            // The last pixels of the rod, where they show in the open mouth: next to nothing of the rod is left (a
            // square end left the rod's full shine there, tens of levels).
            int seen = 0;
            for (const float x : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f})
                for (const float y : {12.5f, 13.0f, 13.5f})
                    if (const auto [inTheHole, difference] = differenceAt (x, y); inTheHole)
                    {
                        ++seen;
                        EXPECT_LE (difference, 10) << "the rod's end at " << x << ", " << y;
                    }
            if (stick.y < 0.0f)
            {
                EXPECT_GT (seen, 0) << "leaning away, the end lies in the open mouth";
            }
        }
}
} // namespace
