#pragma once

#include "FaceRig.h"

#include <juce_graphics/juce_graphics.h>

// The gearstick as a small 3-D model seen from above at a fixed tilt. Everything here is in art pixels,
// the 1536 x 1024 space of the face pictures (x right, y down); callers scale by (component width / 1536).
// The model's numbers (pivot, lever length, tilts, the printed H) are the face's, in FaceRig.h.
// Pure functions only: no state, no allocation, safe on any thread.
namespace tarnwickui
{

// Model frame: origin at the lever's pivot, x along the face's x, y along the face away from the viewer,
// z out of the face along the upright lever.
struct Vec3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // Distance along the line of sight, larger is farther from the viewer.
    double depth() const noexcept;
};

struct LeverPose
{
    Vec3 direction;     // unit vector from the pivot toward the knob
    double knobX = 0.0; // knob anchor on the face
    double knobY = 0.0;
    double perspective = 1.0; // size factor for what is drawn at the knob's distance; 1 at rest
    double holeX = 0.0;       // where the lever leaves the boot's mouth, with damped travel
    double holeY = 0.0;
};

extern const double kViewTiltCos; // cos 60 degrees
extern const double kViewTiltSin; // sin 60 degrees
extern const double kRestDepth;   // depth of the lever tip at rest

Vec3 leverDirection (double gateX, double gateY) noexcept;
juce::Point<double> projectToFace (Vec3 pointFromPivot) noexcept;
juce::Point<double> faceOffset (Vec3 vector) noexcept;
Vec3 rotateWithLever (Vec3 direction, Vec3 vector) noexcept;
LeverPose leverPoseFor (double gateX, double gateY) noexcept;

// Centre of the marker dot on the printed pattern for a gate position.
juce::Point<float> printedGatePoint (float gateX, float gateY) noexcept;
float lerpColumns (float gateX, const float (&perColumn)[3]) noexcept;
float smoothStep (float edge0, float edge1, float x) noexcept;

} // namespace tarnwickui
