// Pictures of the whole editor, painted without a display, for each gear and for the fallback, at scale 1 and 2.
// They are written to the build tree for a person to look at; the checks here catch the key and tab pictures
// not following their parameters.
#include "FaceTestSupport.h"

#include <ParameterIds.h>
#include <PluginEditor/FaceGeometry.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const juce::File snapshotFolder{TARNWICK_SNAPSHOT_DIR};

void writePng (const juce::Image& image, const juce::String& name)
{
    snapshotFolder.createDirectory();
    const auto file = snapshotFolder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

class SnapshotTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    TarnwickProcessor processor;
};

TEST_F (SnapshotTest, EveryGearAndTheFallbackAtScaleOneAndTwo)
{
    const char* const gearNames[] = {"N", "1", "2", "3", "4", "5", "R"};

    for (int gear = 0; gear < 7; ++gear)
    {
        // A new editor shows the gear the parameter holds at once, with no animation.
        facetest::setPlainValue (processor, paramids::kGear, (float)gear);
        TarnwickEditor editor (processor);
        editor.setSize (720, 480);

        for (const auto scale : {1, 2})
        {
            const auto image = facetest::snapshot (editor, (float)scale);
            ASSERT_EQ (image.getWidth(), 720 * scale);
            writePng (image, juce::String ("face-") + gearNames[gear] + "@" + juce::String (scale) + "x");
        }
    }

    // Without the panel the editor base draws its plain title bar; without another picture the panel stays.
    facetest::setPlainValue (processor, paramids::kGear, 3.0f);
    for (const auto* missing : {"panel", "lever"})
    {
        TarnwickEditor fallback (processor, facetest::embeddedArtWithout (missing));
        fallback.setSize (720, 480);

        for (const auto scale : {1, 2})
            writePng (facetest::snapshot (fallback, (float)scale),
                      juce::String ("fallback-no-") + missing + "@" + juce::String (scale) + "x");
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
