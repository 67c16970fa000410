#pragma once

#include <juce_graphics/juce_graphics.h>

// The gearstick as a small 3-D model seen from above at a fixed tilt. Everything here is in art pixels,
// the 1536 x 1024 space of the face pictures (x right, y down); callers scale by (component width / 1536).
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

constexpr double kPivotX = 671.0;
constexpr double kPivotY = 704.0;
constexpr double kLeverLength = 358.0;
constexpr double kMouthHeight = 70.0;                            // along z, where the lever passes the boot's mouth
constexpr double kEyeDistance = 1500.0;                          // viewer distance for the knob's perspective
constexpr double kSidewaysTiltPerGateUnit = 0.31819097593108625; // 18.231 degrees
constexpr double kForwardTiltPerGateUnit = 0.2852042530683934;   // 16.341 degrees
constexpr double kRestHoleX = 671.0;
constexpr double kRestHoleY = 669.0; // kPivotY - kMouthHeight * cos 60

// The printed H pattern on the gate plate.
constexpr float kPrintedGateX[3] = {958.0f, 1026.0f, 1094.0f};
constexpr float kPrintedGateTop[3] = {664.0f, 666.0f, 671.0f};
constexpr float kPrintedGateBottom[3] = {760.0f, 762.0f, 767.0f};
constexpr float kPrintedBarY = 714.0f;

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
