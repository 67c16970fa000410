#pragma once

#include "PaddedPicture.h"
#include "StretchedPicture.h"

#include <kit/DevicePixels.h>

#include <juce_graphics/juce_graphics.h>

namespace tarnwickui
{
// The knob and its shadow as the gear gate shows them, kept at the device pixels they are shown at: both pictures
// stretched over their areas into one picture, shadow first, drawn again only when an area changes (each tick of
// a move) and copied onto every paint. Its picture is made big enough for the largest areas the knob can take when
// the pictures, the device grid or that size change, and only then allocates. Message thread only.
class KnobLayer
{
public:
    // Makes the layer ready to paint on `grid`: knob and shadow (either may be null) over their areas in gate
    // pixels; largestArea is the most gate pixels the two can cover together anywhere on the gate.
    void update (const juce::Image& knob,
                 const juce::Image& shadow,
                 juce::Rectangle<float> knobArea,
                 juce::Rectangle<float> shadowArea,
                 const kw::DeviceGrid& grid,
                 juce::Rectangle<float> largestArea);

    // The shadow and the knob onto g, whose origin is the gate's.
    void paint (juce::Graphics& g) const;

    // Gives the pixels back; the next update builds again.
    void clear();

private:
    void rebuild (juce::Point<int> size);

    juce::Image knobPicture, shadowPicture;
    kw::DeviceGrid grid;
    juce::Point<float> largestSize;

    PaddedPicture knob, shadow;
    juce::Image layer;            // ARGB; the areas' device pixels from its top-left, transparent beyond them
    juce::Rectangle<int> covered; // device pixels the layer's drawn part covers
    juce::Rectangle<float> knobDrawn, shadowDrawn; // device areas the layer was drawn for
    StretchScratch scratch;
};
} // namespace tarnwickui
