#include "LeverProjection.h"

#include <algorithm>
#include <cmath>

namespace tarnwickui
{

namespace
{
// Column segment of the printed pattern: 0 between left and middle, 1 between middle and right.
// Gate x outside -1..1 (a drag overshoot, a bad host value) must not index past either end.
int columnSegment (float gateX) noexcept
{
    return std::clamp (static_cast<int> (std::floor (gateX + 1.0f)), 0, 1);
}
} // namespace

const double kViewTiltCos = std::cos (kViewTiltRadians);
const double kViewTiltSin = std::sin (kViewTiltRadians);
const double kRestDepth = kViewTiltCos * 0.0 - kViewTiltSin * kLeverLength;

double Vec3::depth() const noexcept
{
    return kViewTiltCos * y - kViewTiltSin * z;
}

Vec3 leverDirection (double gateX, double gateY) noexcept
{
    const double tx = std::tan (gateX * kSidewaysTiltPerGateUnit);
    const double ty = std::tan (-gateY * kForwardTiltPerGateUnit); // top row tilts away from the viewer
    const double n = std::sqrt (tx * tx + ty * ty + 1.0);
    return {tx / n, ty / n, 1.0 / n};
}

juce::Point<double> projectToFace (Vec3 v) noexcept
{
    return {v.x + kPivotX, kPivotY - (kViewTiltCos * v.z + kViewTiltSin * v.y)};
}

juce::Point<double> faceOffset (Vec3 v) noexcept
{
    return {v.x, -(kViewTiltCos * v.z + kViewTiltSin * v.y)};
}

Vec3 rotateWithLever (Vec3 direction, Vec3 v) noexcept
{
    const double s = std::hypot (-direction.y, direction.x);
    const double c = direction.z;
    if (s < 1e-9)
        return v;

    const double kx = -direction.y / s;
    const double ky = direction.x / s;
    const double kDotV = kx * v.x + ky * v.y;
    return {v.x * c + ky * v.z * s + kx * kDotV * (1.0 - c), v.y * c - kx * v.z * s + ky * kDotV * (1.0 - c),
            v.z * c + (kx * v.y - ky * v.x) * s};
}

LeverPose leverPoseFor (double gateX, double gateY) noexcept
{
    const double c = kViewTiltCos;
    const double s = kViewTiltSin;

    LeverPose pose;
    pose.direction = leverDirection (gateX, gateY);
    const auto [dx, dy, dz] = pose.direction;

    const auto tip = projectToFace ({kLeverLength * dx, kLeverLength * dy, kLeverLength * dz});
    pose.knobX = tip.x;
    pose.knobY = tip.y;
    pose.perspective = kEyeDistance / (kLeverLength * dy * c - kLeverLength * dz * s + kEyeDistance - kRestDepth);

    // Where the lever crosses the mouth plane, damped so the rubber lags the lever: less sideways, less toward the
    // viewer, and in the bottom row less sideways again (the damping grows with gate y from the bar down).
    const double crossX = kMouthHeight * dx / dz + kPivotX;
    const double sidewaysDamping = 1.0 - (1.0 - kHoleTravelBottomRowSideways) * std::max (gateY, 0.0);
    pose.holeX = sidewaysDamping * ((crossX - kPivotX) * kHoleTravelSideways) + kPivotX;

    const double crossY = kPivotY - (kMouthHeight * (dy / dz) * s + kMouthHeight * c);
    const double downwardDamping = crossY > kRestHoleY ? kHoleTravelDown : kHoleTravelUp;
    pose.holeY = kRestHoleY + (crossY - kRestHoleY) * downwardDamping;
    return pose;
}

float lerpColumns (float gateX, const float (&perColumn)[3]) noexcept
{
    const int i = columnSegment (gateX);
    const float t = gateX + 1.0f - static_cast<float> (i);
    return perColumn[i] + (perColumn[i + 1] - perColumn[i]) * t;
}

juce::Point<float> printedGatePoint (float gateX, float gateY) noexcept
{
    const float x = lerpColumns (gateX, kPrintedGateX);
    if (gateY < 0.0f)
    {
        const float top = lerpColumns (gateX, kPrintedGateTop);
        return {x, kPrintedBarY - (top - kPrintedBarY) * gateY};
    }
    const float bottom = lerpColumns (gateX, kPrintedGateBottom);
    return {x, (bottom - kPrintedBarY) * gateY + kPrintedBarY};
}

float smoothStep (float edge0, float edge1, float x) noexcept
{
    const float t = std::clamp ((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace tarnwickui
