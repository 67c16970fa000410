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

// The knob picture, its anchor on the lever's tip.
juce::Rectangle<float> knobPictureArea (const StickPoseF& pose, float s);
// The knob's soft shadow, offset right (not scaled by perspective) and down (scaled).
juce::Rectangle<float> knobShadowArea (const StickPoseF& pose, float s);
// The circle of the knob's focus ring (the knob's reach, scaled by perspective).
juce::Rectangle<float> knobFocusRingArea (const StickPoseF& pose, float s);
// The marker dot on the printed H for a gate position.
juce::Rectangle<float> printedDotArea (juce::Point<float> stick, float s);
// The lever picture, once scaled to kLeverPictureWidth by (lever length + kLeverBelowMouth) art pixels, into the
// gate: centred on the lever, from the knob anchor down to kLeverBelowMouth below the mouth.
juce::AffineTransform leverPlacement (const StickPoseF& pose, float s);
// Rotation about the mouth (an unrotated lever points straight up), then into gate pixels.
juce::AffineTransform leverFrame (const StickPoseF& pose, float s);
// The boot's front lip, drawn again over the lever's lower end so that the lever enters the mouth: the ring
// between two ellipses round the mouth (art pixels, to be filled even-odd), and the box it is clipped to (gate
// pixels), which keeps only its front half.
juce::Path bootLip (const StickPoseF& pose);
juce::Rectangle<float> bootLipClip (const StickPoseF& pose, float s);
} // namespace tarnwickui
