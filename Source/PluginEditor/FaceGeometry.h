#pragma once

#include "GateTable.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the face's own pictures and controls sit. Art-space rectangles are in the 1536 by 1024 pixels of the face
// pictures; 0.46875 (720 / 1536) turns them into design pixels.
namespace tarnwickui
{
inline constexpr float kArtToDesign = 720.0f / 1536.0f;

inline const juce::Rectangle<float> kInsertKeyArea{888.0f, 116.0f, 122.0f, 154.0f};
inline const juce::Rectangle<float> kSendKeyArea{1060.0f, 116.0f, 122.0f, 154.0f};

// The heater's well painted on the face (art pixels) with the radius of its rounded corners: the slider's
// keyboard focus ring goes round it.
inline const juce::Rectangle<float> kHeaterWellArea{182.0f, 118.0f, 630.0f, 154.0f};
inline constexpr float kHeaterWellCorner = 22.0f;

// The blend slider's rectangle on the face, art (190, 110, 615, 150) in design pixels.
inline const juce::Rectangle<float> kBlendDesignArea{89.0625f, 51.5625f, 288.28125f, 70.3125f};
inline const juce::Rectangle<float> kLogoDesignArea{670.0f, 430.0f, 44.0f, 44.0f};

// The layout keys of the gearstick's print buttons, in gear-index order.
inline constexpr std::array<const char*, kGearCount> kPrintLayoutKeys{"printN", "print1", "print2", "print3",
                                                                      "print4", "print5", "printR"};

// A thumb radius of 42 of the slider's 615 art pixels: the slider's value then runs over the tab's travel.
inline constexpr float kFaceThumbFraction = 0.06829268f;

// The tab picture for a blend of 0 to 100, in editor pixels: its centre line travels art x 232 to 763 and lies
// 40 art pixels from the picture's left edge; the picture is 70 by 122 art pixels with its top at art y 128.
// artScale is the design box's width / 1536 and origin the design box's top-left corner.
juce::Rectangle<float> tabArea (float blend, float artScale, juce::Point<float> origin);

// The blend slider's focus ring on the face, in editor pixels: round the heater's well, 4 art pixels out, so that it
// neither cuts through the COLD and HOT lettering nor leaves part of the well outside it. cornerSize receives the
// ring's corner radius.
juce::Rectangle<float> heaterWellRingArea (float artScale, juce::Point<float> origin, float& cornerSize);

// An art-space rectangle in editor pixels.
juce::Rectangle<float> artToEditor (juce::Rectangle<float> artArea, float artScale, juce::Point<float> origin);
} // namespace tarnwickui
