#pragma once

#include "EmbeddedArtWithout.h"

#include <PluginEditor/TarnwickEditor.h>
#include <TarnwickProcessor.h>

#include <HostView.h>
#include <juce_audio_processors/juce_audio_processors.h>

// What the tests may see of a TarnwickEditor beyond its public face.
struct TarnwickEditorProbe
{
    static tarnwickui::GearGate& gate (TarnwickEditor& e) { return e.gearGate; }
    static juce::Slider& slider (TarnwickEditor& e) { return e.blendSlider; }
    static kw::ButtonGroup& modeGroup (TarnwickEditor& e) { return e.modeGroup; }
    static tarnwickui::FaceKey& insertKey (TarnwickEditor& e) { return e.insertKey; }
    static tarnwickui::FaceKey& sendKey (TarnwickEditor& e) { return e.sendKey; }
    static tarnwickui::TemperatureLook& temperatureLook (TarnwickEditor& e) { return e.temperatureLook; }
    static tarnwickui::FaceSliderLook& faceSliderLook (TarnwickEditor& e) { return e.faceSliderLook; }
    static bool hasFace (const TarnwickEditor& e) { return e.hasFace; }
    static bool isSend (const TarnwickEditor& e) { return e.isSend; }
    static float shownBlend (const TarnwickEditor& e) { return e.shownBlend; }
    static juce::Rectangle<int> panelArea (const TarnwickEditor& e) { return e.panelArea; }
};

namespace facetest
{
using ::HostView;

juce::RangedAudioParameter& parameter (TarnwickProcessor& p, const char* id);
float plainValue (TarnwickProcessor& p, const char* id);
void setPlainValue (TarnwickProcessor& p, const char* id, float value);

// A component's pixels painted on their own (children included) at a scale, no display needed.
juce::Image snapshot (juce::Component& c, float scale = 1.0f);

// Regions of the gate (in its own pixels) as the physical pixels a window at `scale` clips its painting to.
juce::RectangleList<int>
physicalGateRegions (TarnwickEditor& editor, float scale, const juce::RectangleList<int>& gateRegions);

// Paints the editor over the back buffer (physical pixels) inside those pixels only, as a window repaints regions.
void paintClipped (TarnwickEditor& editor,
                   juce::Image& backBuffer,
                   float scale,
                   const juce::RectangleList<int>& physicalRegions);
} // namespace facetest
