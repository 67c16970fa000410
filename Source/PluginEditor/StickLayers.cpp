#include "StickLayers.h"

#include <cmath>

namespace tarnwickui
{
StickPoseF stickPoseFrom (const LeverPose& pose)
{
    StickPoseF p;
    p.knobX = (float)pose.knobX;
    p.knobY = (float)pose.knobY;
    p.holeX = (float)pose.holeX;
    p.holeY = (float)pose.holeY;
    p.perspective = (float)pose.perspective;
    p.leverDx = (float)(pose.knobX - pose.holeX);
    p.leverDy = (float)(pose.knobY - pose.holeY);
    return p;
}

juce::Rectangle<float> knobPictureArea (const StickPoseF& pose, float s)
{
    const float p = pose.perspective;
    return {(pose.knobX - 117.27441f * p) * s, (pose.knobY - 116.97508f * p) * s, 236.0f * p * s, 235.0f * p * s};
}

juce::Rectangle<float> knobShadowArea (const StickPoseF& pose, float s)
{
    const float p = pose.perspective;
    return {(pose.knobX + 6.0f - 130.0f * p) * s, (pose.knobY + 69.4f * p - 100.0f * p) * s, 260.0f * p * s,
            200.0f * p * s};
}

juce::Rectangle<float> knobFocusRingArea (const StickPoseF& pose, float s)
{
    const float p = pose.perspective;
    return {(pose.knobX - 112.0f * p) * s, (pose.knobY - 112.0f * p) * s, 224.0f * p * s, 224.0f * p * s};
}

juce::Rectangle<float> printedDotArea (juce::Point<float> stick, float s)
{
    const auto dot = printedGatePoint (stick.x, stick.y);
    const float r = 7.5f * s;
    return {dot.x * s - r, dot.y * s - r, 2.0f * r, 2.0f * r};
}

juce::AffineTransform leverFrame (const StickPoseF& pose, float s)
{
    return juce::AffineTransform::rotation (std::atan2 (pose.leverDx, -pose.leverDy))
        .translated (pose.holeX, pose.holeY)
        .scaled (s);
}

juce::AffineTransform leverPlacement (const StickPoseF& pose, float s)
{
    return juce::AffineTransform::translation (-34.0f, -pose.leverLength()).followedBy (leverFrame (pose, s));
}
} // namespace tarnwickui
