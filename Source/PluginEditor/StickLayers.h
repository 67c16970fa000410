#pragma once

#include "LeverProjection.h"

#include <juce_graphics/juce_graphics.h>

// Where the face's stick layers go, in gate pixels, for a lever pose (art pixels) and the gate's art scale s
// (gate width / 1536).
namespace tarnwickui
{
// The pose's values as drawn: single precision, art pixels.
struct StickPoseF
{
    float knobX = 0.0f;
    float knobY = 0.0f;
    float holeX = 0.0f;
    float holeY = 0.0f;
    float perspective = 1.0f;
    float leverDx = 0.0f; // knob minus mouth, taken in double precision
    float leverDy = 0.0f;

    float leverLength() const { return std::hypot (leverDx, leverDy); }
};

StickPoseF stickPoseFrom (const LeverPose& pose);

// The knob picture (236 by 235 art pixels, anchored at (117.27441, 116.97508) within it).
juce::Rectangle<float> knobPictureArea (const StickPoseF& pose, float s);
// The knob's soft shadow: 6 art pixels right (not scaled by perspective) and 69.4 down (scaled).
juce::Rectangle<float> knobShadowArea (const StickPoseF& pose, float s);
// The circle of the knob's focus ring (radius 112 art pixels at perspective 1).
juce::Rectangle<float> knobFocusRingArea (const StickPoseF& pose, float s);
// The marker dot on the printed H for a gate position (radius 7.5 art pixels).
juce::Rectangle<float> printedDotArea (juce::Point<float> stick, float s);
// The lever picture, once scaled to 68 by (lever length + 14) art pixels, into the gate: centred on the lever,
// from the knob anchor down to 14 art pixels below the mouth.
juce::AffineTransform leverPlacement (const StickPoseF& pose, float s);
// Rotation about the mouth (an unrotated lever points straight up), then into gate pixels.
juce::AffineTransform leverFrame (const StickPoseF& pose, float s);
} // namespace tarnwickui
