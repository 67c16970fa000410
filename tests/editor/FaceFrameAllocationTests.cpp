// A tick of a gear move repaints the stick's regions: the gate bends its kept boot and draws its knob layer again,
// into pictures it made when the window's scale or size last changed. That work allocates nothing: a tick's paint
// allocates exactly what painting the same regions again with nothing moved allocates (JUCE's own painting), at
// each display scale, along a move through both halves of the gate.
#include "AllocationCounter.h"
#include "FaceTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace counter = testsupport::AllocationCounter;
using Probe = TarnwickEditorProbe;

// Heap allocations made while the regions (gate pixels) are painted over the back buffer, as a window paints them.
long allocationsToPaint (TarnwickEditor& editor,
                         juce::Image& backBuffer,
                         float scale,
                         const juce::RectangleList<int>& gateRegions)
{
    const auto physical = facetest::physicalGateRegions (editor, scale, gateRegions);
    counter::start();
    facetest::paintClipped (editor, backBuffer, scale, physical);
    return counter::stop();
}

TEST (FaceFrameAllocations, ATickAllocatesOnlyWhatPaintingTheSameRegionsAtRestDoes)
{
    ASSERT_TRUE (counter::watchThisProgram());
    juce::ScopedJuceInitialiser_GUI gui;
    TarnwickProcessor processor;

    const juce::Point<float> path[] = {{-1.0f, -0.7f}, {-1.0f, -0.2f}, {-1.0f, 0.0f}, {-0.3f, 0.0f},
                                       {0.6f, 0.0f},   {1.0f, 0.0f},   {1.0f, 0.5f},  {1.0f, 1.0f}};
    for (const float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        TarnwickEditor editor (processor);
        editor.setSize (1050, 700);
        auto& gate = Probe::gate (editor);
        gate.jumpTo (-1.0f, -1.0f);

        // The first paint makes the pictures kept at the window's pixels.
        juce::Image screen (juce::Image::RGB, juce::roundToInt (1050 * scale), juce::roundToInt (700 * scale), true);
        allocationsToPaint (editor, screen, scale, juce::RectangleList<int> (gate.getLocalBounds()));

        auto painted = gate.getStickPosition();
        for (const auto stick : path)
        {
            gate.jumpTo (stick.x, stick.y);
            const auto regions = gate.stickChangeRegions (painted, stick);
            const auto tick = allocationsToPaint (editor, screen, scale, regions);
            const auto atRest = allocationsToPaint (editor, screen, scale, regions);
            EXPECT_EQ (tick, atRest) << stick.toString();
            painted = stick;
        }
    }
}
} // namespace
