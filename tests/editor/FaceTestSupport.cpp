/*
 * Shared helpers for the editor tests. They read and set parameters in plain units, take snapshots
 * without a display, and repaint the editor over an existing back buffer, clipped to chosen
 * physical-pixel regions the way a window repaints them.
 */
#include "FaceTestSupport.h"

namespace facetest
{
juce::RangedAudioParameter& parameter (TarnwickProcessor& p, const char* id)
{
    return *p.parameterTree.getParameter (id);
}

float plainValue (TarnwickProcessor& p, const char* id)
{
    auto& param = parameter (p, id);
    return param.convertFrom0to1 (param.getValue());
}

void setPlainValue (TarnwickProcessor& p, const char* id, float value)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (value));
}

juce::Image snapshot (juce::Component& c, float scale)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

juce::RectangleList<int>
physicalGateRegions (TarnwickEditor& editor, float scale, const juce::RectangleList<int>& gateRegions)
{
    const auto& gate = TarnwickEditorProbe::gate (editor);
    juce::RectangleList<int> physical;
    for (const auto& area : gateRegions)
        physical.add (((area + gate.getPosition()).toFloat() * scale).getSmallestIntegerContainer());
    return physical;
}

void paintClipped (TarnwickEditor& editor,
                   juce::Image& backBuffer,
                   float scale,
                   const juce::RectangleList<int>& physicalRegions)
{
    // The clip is given in physical pixels before the scale is added, so pixels outside the
    // regions keep the last picture.
    juce::LowLevelGraphicsSoftwareRenderer context (backBuffer, {}, physicalRegions);
    context.addTransform (juce::AffineTransform::scale (scale));
    juce::Graphics g (context);
    editor.paintEntireComponent (g, true);
}
} // namespace facetest
