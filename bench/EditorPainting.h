#pragma once

#include <PluginEditor/GearGate.h>
#include <PluginEditor/TarnwickEditor.h>
#include <TarnwickProcessor.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

// The real editor painted offscreen the way a window's repaint paints it: into an opaque back buffer of physical
// pixels, through a context scaled by the display's pixel scale. Shared by the paint benchmark and the tool that
// writes and compares pictures of the face. Message thread only (the calling thread, with no message loop).
namespace facepaint
{
struct EditorUnderTest
{
    // An editor of the given size on the embedded face, or on the embedded set without one picture (a fallback).
    EditorUnderTest (int width, int height, const std::string& missingArt = {});
    ~EditorUnderTest();

    TarnwickProcessor processor;
    std::unique_ptr<TarnwickEditor> editor;
    tarnwickui::GearGate* gate = nullptr;
};

// A back buffer of the editor's size times the physical scale, as a display with that scale allocates.
juce::Image makeBackBuffer (const juce::Component& editor, float physicalScale);

// Paints the whole editor into the back buffer.
void paintAll (juce::Component& editor, juce::Image& backBuffer, float physicalScale);

// Paints only the given editor-pixel regions, as a repaint of those regions does.
void paintRegions (juce::Component& editor,
                   juce::Image& backBuffer,
                   float physicalScale,
                   const juce::RectangleList<int>& regions);

// The regions a tick of a stick move from gate position `from` to `to` repaints, in editor pixels.
juce::RectangleList<int>
stickRegions (const tarnwickui::GearGate& gate, juce::Point<float> from, juce::Point<float> to);

// The embedded resource set without the pictures of one art name.
kw::ArtSource embeddedArtWithout (const std::string& artName);
} // namespace facepaint
