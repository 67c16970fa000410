#pragma once

#include "FaceDescription.h"

#include <juce_graphics/juce_graphics.h>

namespace kw
{

class ArtEntry;
class ArtStore;

// An editor's handles to the pictures the kit knows by name, a copy of the face description, the art store and
// the current UI scale. Handed to the look-and-feel and the widgets as a pointer. The pointers are not owned:
// they stay valid while the art cache that owns the store lives, which the editor holding the skin guarantees.
// Message thread only.
struct Skin
{
    ArtEntry* knob = nullptr;
    ArtEntry* toggle = nullptr;
    ArtEntry* button = nullptr;
    ArtEntry* lamp = nullptr;
    ArtEntry* bezel = nullptr;
    ArtEntry* glyphs = nullptr;
    ArtEntry* panel = nullptr;
    ArtEntry* lettering = nullptr;
    ArtEntry* selector = nullptr;

    FaceDescription description;
    ArtStore* store = nullptr;

    float scale = 1.0f; // UI scale: logical screen pixels per design pixel, kept current by the editor

    // The store's picture of that art name, or null (also when the skin has no store).
    ArtEntry* find (const juce::String& name) const;

    // Physical pixels per design pixel when drawing into g: what an art entry takes to choose a density.
    float physicalScale (juce::Graphics& g) const;
};

} // namespace kw
