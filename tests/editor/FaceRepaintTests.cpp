// The face as a window shows it while the stick moves: each tick repaints only the regions the gate asks for, from
// where the stick was last painted to where it is now, over the last picture. Those regions must hold every pixel
// that changes, and whatever the editor keeps between paints (the face picture, the bent boot and the knob at the
// window's pixels) must leave those frames identical to painting the whole editor afresh, and must follow a new
// size, a new display scale, the heater tab, the keys and a purge of the decoded pictures.
#include "FaceTestSupport.h"

#include <ParameterIds.h>
#include <PluginEditor/GateMotion.h>
#include <PluginEditor/GateTable.h>

#include <gtest/gtest.h>

namespace
{
using Probe = TarnwickEditorProbe;

// A window's back buffer: opaque, in physical pixels.
juce::Image paintAll (juce::Component& editor, float scale)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float)editor.getWidth() * scale),
                       juce::roundToInt ((float)editor.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
    return image;
}

// Paints only some regions of the gate (its own pixels) over the last picture, clipped in physical pixels as a
// window clips them.
void repaintGateRegions (TarnwickEditor& editor,
                         juce::Image& backBuffer,
                         float scale,
                         const juce::RectangleList<int>& gateRegions)
{
    facetest::paintClipped (editor, backBuffer, scale, facetest::physicalGateRegions (editor, scale, gateRegions));
}

// What a tick of a move repaints: the regions the gate asks for when the stick goes from `from` (where it was last
// painted) to where it is now.
void repaintStick (TarnwickEditor& editor, juce::Image& backBuffer, float scale, juce::Point<float> from)
{
    const auto& gate = Probe::gate (editor);
    repaintGateRegions (editor, backBuffer, scale, gate.stickChangeRegions (from, gate.getStickPosition()));
}

std::string firstDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return "another size";
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return std::to_string (x) + ", " + std::to_string (y);
    return {};
}

class FaceRepaintTest : public ::testing::Test
{
protected:
    // The whole editor painted afresh by a new editor in the same state.
    juce::Image freshPicture (juce::Point<int> size, float scale, juce::Point<float> stick)
    {
        TarnwickEditor fresh (processor);
        fresh.setSize (size.x, size.y);
        Probe::gate (fresh).jumpTo (stick.x, stick.y);
        return paintAll (fresh, scale);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TarnwickProcessor processor;
};

TEST_F (FaceRepaintTest, TicksOfAMoveShowWhatAFullPaintShows)
{
    // The stick's path from gear 1 to R and on to gear 4, through both halves of the gate.
    const juce::Point<float> path[] = {{-1.0f, -0.6f}, {-1.0f, 0.0f}, {-0.4f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f},
                                       {1.0f, 0.5f},   {1.0f, 1.0f},  {0.4f, 0.0f},  {0.0f, 0.7f}, {0.0f, 1.0f}};

    // Each picture density, a window of another shape than the face at a fractional display scale, and one whose
    // face starts a quarter of a device pixel down.
    const struct
    {
        juce::Point<int> size;
        float scale;
    } windows[] = {{{720, 480}, 1.0f},  {{1050, 700}, 1.0f}, {{720, 480}, 2.0f},
                   {{1050, 700}, 2.0f}, {{1000, 700}, 1.5f}, {{1001, 700}, 1.25f}};

    for (const auto [size, scale] : windows)
    {
        SCOPED_TRACE (size.toString() + " at scale " + juce::String (scale));
        TarnwickEditor editor (processor);
        editor.setSize (size.x, size.y);
        Probe::gate (editor).jumpTo (-1.0f, -1.0f);
        auto screen = paintAll (editor, scale);
        juce::Point<float> painted (-1.0f, -1.0f);

        for (const auto stick : path)
        {
            Probe::gate (editor).jumpTo (stick.x, stick.y);
            repaintStick (editor, screen, scale, painted);
            painted = stick;
            ASSERT_EQ (firstDifference (screen, freshPicture (size, scale, stick)), "") << stick.toString();
        }
    }
}

TEST_F (FaceRepaintTest, TicksThatComeFasterThanPaintsShowTheLastPosition)
{
    // A busy window paints once for several ticks: the regions of each tick reach back to where the stick was last
    // painted, and together they cover every pixel between that and where it is now.
    const juce::Point<float> ticks[] = {{-1.0f, -0.6f}, {-1.0f, 0.0f}, {-0.2f, 0.0f}, {0.6f, 0.0f},
                                        {1.0f, 0.0f},   {1.0f, 0.7f},  {1.0f, 1.0f}};
    for (const float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        TarnwickEditor editor (processor);
        editor.setSize (1050, 700);
        auto& gate = Probe::gate (editor);
        gate.jumpTo (-1.0f, -1.0f);
        auto screen = paintAll (editor, scale);
        juce::Point<float> painted (-1.0f, -1.0f);

        for (size_t i = 0; i < std::size (ticks); i += 3)
        {
            // Up to three ticks, then one paint of all their regions.
            juce::RectangleList<int> regions;
            for (size_t t = i; t < std::min (i + 3, std::size (ticks)); ++t)
            {
                gate.jumpTo (ticks[t].x, ticks[t].y);
                regions.add (gate.stickChangeRegions (painted, ticks[t]));
            }
            repaintGateRegions (editor, screen, scale, regions);
            painted = gate.getStickPosition();
            ASSERT_EQ (firstDifference (screen, freshPicture ({1050, 700}, scale, painted)), "") << painted.toString();
        }
    }
}

TEST_F (FaceRepaintTest, KeptPicturesFollowSizeScaleControlsAndPurges)
{
    TarnwickEditor editor (processor);
    editor.setSize (1050, 700);
    paintAll (editor, 2.0f);

    // A smaller window, then a display of another scale.
    editor.setSize (900, 600);
    EXPECT_EQ (firstDifference (paintAll (editor, 2.0f), freshPicture ({900, 600}, 2.0f, {})), "");
    EXPECT_EQ (firstDifference (paintAll (editor, 1.0f), freshPicture ({900, 600}, 1.0f, {})), "");

    // The tab and the keys are not part of the kept face picture.
    facetest::setPlainValue (processor, paramids::kBlend, 80.0f);
    facetest::setPlainValue (processor, paramids::kMode, 1.0f);
    EXPECT_EQ (firstDifference (paintAll (editor, 1.0f), freshPicture ({900, 600}, 1.0f, {})), "");

    // Decoded pictures released and decoded again.
    editor.purgeArtCaches();
    EXPECT_EQ (firstDifference (paintAll (editor, 2.0f), freshPicture ({900, 600}, 2.0f, {})), "");
}
} // namespace
