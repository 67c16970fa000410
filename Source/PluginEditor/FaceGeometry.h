#pragma once

#include "FaceRig.h"
#include "GateTable.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the face's own pictures and controls sit, from the face's geometry (FaceRig.h, art pixels); kArtToDesign
// turns art pixels into design pixels.
namespace tarnwickui
{
// The blend slider's rectangle on the face, in design pixels.
inline const juce::Rectangle<float> kBlendDesignArea = kBlendArtArea * kArtToDesign;

// The layout keys of the gearstick's print buttons, in gear-index order.
inline constexpr std::array<const char*, kGearCount> kPrintLayoutKeys{"printN", "print1", "print2", "print3",
                                                                      "print4", "print5", "printR"};

// The thumb's radius as a fraction of the slider's width: the slider's value then runs over the tab's travel.
inline const float kFaceThumbFraction = kBlendThumbRadius / kBlendArtArea.getWidth();

// The tab picture for a blend of 0 to 100, in editor pixels: its centre line travels from kTabTravelLeft to
// kTabTravelRight. artScale is the design box's width / 1536 and origin the design box's top-left corner.
juce::Rectangle<float> tabArea (float blend, float artScale, juce::Point<float> origin);

// The blend slider's focus ring on the face, in editor pixels: round the heater's well, 4 art pixels out, so that it
// neither cuts through the COLD and HOT lettering nor leaves part of the well outside it. cornerSize receives the
// ring's corner radius.
juce::Rectangle<float> heaterWellRingArea (float artScale, juce::Point<float> origin, float& cornerSize);

// An art-space rectangle in editor pixels.
juce::Rectangle<float> artToEditor (juce::Rectangle<float> artArea, float artScale, juce::Point<float> origin);
} // namespace tarnwickui
