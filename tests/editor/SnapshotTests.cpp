// The whole editor painted without a display with the product's own pictures, checked at known points: at every
// gear, at scale 1 and 2, the stick is where the lever model puts it (knob, lever, marker) and the boot in the
// picture is the boot bent for that gear. The pictures themselves, for a person to look at, come from
// tarnwick_face_pictures (FacePictures.cpp).
#include "FaceTestSupport.h"

#include <ParameterIds.h>
#include <PluginEditor/BootWarp.h>
#include <PluginEditor/FaceGeometry.h>
#include <PluginEditor/GateTable.h>
#include <PluginEditor/LeverProjection.h>
#include <PluginEditor/StickLayers.h>
#include <kit/ArtEntry.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class SnapshotTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    TarnwickProcessor processor;
};

bool within (juce::Colour a, juce::Colour b, int tolerance)
{
    const auto close = [tolerance] (juce::uint8 x, juce::uint8 y) { return std::abs ((int)x - (int)y) <= tolerance; };
    return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
}

juce::PixelARGB pixelOf (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}

float distanceToSegment (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b)
{
    const auto ab = b - a;
    const float t = juce::jlimit (0.0f, 1.0f, (p - a).getDotProduct (ab) / ab.getDotProduct (ab));
    return p.getDistanceFrom (a + ab * t);
}

// Checked points avoid the lever's lower end in the boot's mouth (70 art pixels round the mouth), which the lever
// picture draws and which changes whenever the lever art does; nothing checked here depends on that art.
TEST_F (SnapshotTest, EveryGearPaintsTheStickWhereTheModelPutsItAndTheBootBentForIt)
{
    const char* const gearNames[] = {"N", "1", "2", "3", "4", "5", "R"};

    for (int gear = 0; gear < 7; ++gear)
    {
        // A new editor shows the gear the parameter holds at once, with no animation.
        facetest::setPlainValue (processor, paramids::kGear, (float)gear);
        TarnwickEditor editor (processor);
        editor.setSize (720, 480);
        const auto pose = tarnwickui::leverPoseFor (tarnwickui::kGateX[gear], tarnwickui::kGateY[gear]);
        const auto layers = tarnwickui::stickPoseFrom (pose);

        for (const int density : {1, 2})
        {
            SCOPED_TRACE (testing::Message() << "gear " << gearNames[gear] << " at scale " << density);
            const auto face = facetest::snapshot (editor, (float)density);
            ASSERT_EQ (face.getWidth(), 720 * density);
            const float k = (float)face.getWidth() / 1536.0f; // picture pixels per art pixel
            auto facePixel = [&] (juce::Point<float> art)
            { return face.getPixelAt ((int)std::floor (art.x * k), (int)std::floor (art.y * k)); };

            // The knob's centre is the knob picture's centre.
            auto& knob = *editor.skin.find ("knob");
            const auto& knobImage = knob.imageAt (density);
            const auto knobCentre =
                knobImage.getPixelAt (juce::roundToInt (117.27441f / 236.0f * (float)knobImage.getWidth()),
                                      juce::roundToInt (116.97508f / 235.0f * (float)knobImage.getHeight()));
            EXPECT_TRUE (within (facePixel ({layers.knobX, layers.knobY}), knobCentre, 8)) << "the knob";

            // Where the knob leans away, 60 % of the way from its centre to the mouth is the lever's chrome, which is
            // neutral or cool where leather and rubber are warm.
            if (tarnwickui::kGateY[gear] < 0.0f)
            {
                const auto shaft = facePixel ({layers.knobX + 0.6f * (layers.holeX - layers.knobX),
                                               layers.knobY + 0.6f * (layers.holeY - layers.knobY)});
                EXPECT_GE ((int)shaft.getBlue() + 1, (int)shaft.getRed()) << "the lever's shaft";
                EXPECT_GE ((int)shaft.getRed(), 0x38) << "the lever's shaft";
            }

            const auto marker = tarnwickui::printedGatePoint (tarnwickui::kGateX[gear], tarnwickui::kGateY[gear]);
            EXPECT_EQ (facePixel (marker).getARGB(), 0xffd42a1eu) << "the marker on the printed H";

            // The boot: the picture bent for this gear (its pixels land one to one on the face's pixel grid), seen
            // wherever it is opaque and neither the knob, its shadow, nor the lever lies over it.
            const auto& boot = editor.skin.find ("boot")->imageAt (density);
            const auto& mask = editor.skin.find ("bootweight")->imageAt (density);
            const double c = (double)editor.skin.panel->imageAt (density).getWidth() / 1536.0;
            const auto origin = tarnwickui::bootPixelOrigin (c);
            const auto source = boot.convertedToFormat (juce::Image::ARGB);
            juce::Image bent (juce::Image::ARGB, boot.getWidth(), boot.getHeight(), true);
            tarnwickui::warpBoot (source, tarnwickui::bootWeightsFrom (mask), origin, c,
                                  {tarnwickui::kGateX[gear], tarnwickui::kGateY[gear]}, bent);

            const auto covered = tarnwickui::knobShadowArea (layers, 1.0f)
                                     .getUnion (tarnwickui::knobPictureArea (layers, 1.0f))
                                     .expanded (10.0f);
            const juce::Point<float> mouth (layers.holeX, layers.holeY), knobPoint (layers.knobX, layers.knobY);
            int checked = 0, moved = 0;
            for (float y = 600.0f; y < 1020.0f; y += 12.0f)
                for (float x = 460.0f; x < 900.0f; x += 12.0f)
                {
                    const juce::Point<float> art (x, y);
                    const int i = (int)std::floor (x * k) - origin.x, j = (int)std::floor (y * k) - origin.y;
                    if (covered.contains (art) || art.getDistanceFrom (mouth) < 70.0f ||
                        distanceToSegment (art, mouth, knobPoint) < 45.0f || i < 0 || j < 0 || i >= bent.getWidth() ||
                        j >= bent.getHeight() || pixelOf (bent, i, j).getAlpha() < 255)
                        continue;
                    ++checked;
                    moved += pixelOf (bent, i, j).getNativeARGB() != pixelOf (source, i, j).getNativeARGB() ? 1 : 0;
                    ASSERT_TRUE (within (facePixel (art), bent.getPixelAt (i, j), 3))
                        << "the bent boot at art " << x << ", " << y;
                }
            EXPECT_GT (checked, 300) << "enough of the boot is in view";
            if (gear != 0)
            {
                EXPECT_GT (moved, 100) << "and much of it bent";
            }
        }
    }
}

juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
}

bool near (juce::Colour a, juce::Colour b)
{
    const auto close = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int)x - (int)y) <= 3; };
    return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
}

TEST_F (SnapshotTest, TheKeyThatMatchesTheModeIsDrawnDown)
{
    const auto insertCentre = tarnwickui::artToEditor (tarnwickui::kInsertKeyArea, 0.46875f, {}).getCentre();
    const auto sendCentre = tarnwickui::artToEditor (tarnwickui::kSendKeyArea, 0.46875f, {}).getCentre();

    TarnwickEditor editor (processor);
    editor.setSize (720, 480);
    const auto insertMode = facetest::snapshot (editor);
    facetest::setPlainValue (processor, paramids::kMode, 1.0f);
    const auto sendMode = facetest::snapshot (editor);

    EXPECT_NE (pixelAt (insertMode, insertCentre), pixelAt (sendMode, insertCentre));
    EXPECT_NE (pixelAt (insertMode, sendCentre), pixelAt (sendMode, sendCentre));
    // The pressed picture looks the same on whichever key it is drawn (up to resampling at another offset).
    EXPECT_TRUE (near (pixelAt (insertMode, insertCentre), pixelAt (sendMode, sendCentre)));
    EXPECT_TRUE (near (pixelAt (insertMode, sendCentre), pixelAt (sendMode, insertCentre)));
}

TEST_F (SnapshotTest, TheTabMovesWithTheBlend)
{
    TarnwickEditor editor (processor);
    editor.setSize (720, 480);

    facetest::setPlainValue (processor, paramids::kBlend, 0.0f);
    const auto cold = facetest::snapshot (editor);
    facetest::setPlainValue (processor, paramids::kBlend, 100.0f);
    const auto hot = facetest::snapshot (editor);

    for (const auto blend : {0.0f, 100.0f})
    {
        const auto tabCentre = tarnwickui::tabArea (blend, 0.46875f, {}).getCentre();
        EXPECT_NE (pixelAt (cold, tabCentre), pixelAt (hot, tabCentre)) << "tab at " << blend;
    }
}
} // namespace
