#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kw
{
class ArtEntry;
struct Skin;

// The skin's picture of that art name, or null when there is no skin, no store or no picture of that name.
// Each widget looks its pictures up by name, so a store without one of them simply draws that part plainly.
ArtEntry* pictureOf (const Skin* skin, const juce::String& artName);

// The back of a read-out box (value window, lane): the "bezel" picture stretched over area; with no bezel but a
// "panel" picture nothing, since the face behind already frames the read-out; otherwise a dark rounded box with
// a 1-pixel outline. physicalScale picks the bezel's density.
void drawReadoutBack (
    juce::Graphics& g, const Skin* skin, const juce::Rectangle<float>& area, float physicalScale, float cornerSize);

// "title: shown", the description a screen reader reads for a read-out.
juce::String readoutDescription (const juce::String& title, const juce::String& shown);
} // namespace kw
