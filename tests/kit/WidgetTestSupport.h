#pragma once

#include "kit/ArtStore.h"
#include "kit/Skin.h"

#include "TestArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

// Small probes for the widget tests.
namespace widgettest
{
// A skin over a small in-memory resource set. Keep one alive at a time: the set's lookup reads the newest set.
struct TestSkin
{
    // A 16 by 16 grey picture under that resource name ("knob_png", "panel_png").
    TestSkin& picture (const std::string& resourceName);
    TestSkin& resource (const std::string& resourceName, const juce::MemoryBlock& bytes);
    TestSkin& json (const std::string& resourceName, const std::string& text);

    // The skin of everything added so far; valid while this object lives.
    kw::Skin* build();

    testart::ResourceSet art;
    std::unique_ptr<kw::ArtStore> store;
    kw::Skin skin;
};

// Counts the repaints a component asks for, with no window: JUCE hands every repaint of a visible component to
// its cached image first. Installing the probe makes the component visible and the component owns it.
struct RepaintCounter : juce::CachedComponentImage
{
    static RepaintCounter& attachTo (juce::Component& component);

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override;
    void releaseResources() override {}

    int repaints = 0;
};

// What the component's own paint draws into a transparent image of its size.
juce::Image paintedImage (juce::Component& component);

// Whether any pixel of the image is within tolerance of the colour.
bool anyPixelNear (const juce::Image& image, juce::Colour colour, int tolerance = 3);

// A mouse press on the component at its top-left corner with the given modifiers, as JUCE would deliver it.
juce::MouseEvent pressOn (juce::Component& component, juce::ModifierKeys mods);
} // namespace widgettest
