/*
 * Converts a lever pose to single precision, then derives from it the gate-pixel areas and
 * transforms the stick layers are drawn with. Every function multiplies art pixels by the art
 * scale s. Sizes and offsets around the knob are also multiplied by the pose's perspective, so
 * they grow or shrink with the knob's distance.
 */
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
    // The differences are taken in double precision before narrowing, so the lever vector keeps
    // its precision.
    p.leverDx = (float)(pose.knobX - pose.holeX);
    p.leverDy = (float)(pose.knobY - pose.holeY);
    return p;
}

juce::Rectangle<float> knobPictureArea (const StickPoseF& pose, float s)
{
    const float p = pose.perspective;
    // The anchor is scaled with the picture, so the picture grows about the lever's tip. For
    // example, perspective 1.1 and s 0.5 draw it at 0.55 of its art size.
    return {(pose.knobX - kKnobAnchorX * p) * s, (pose.knobY - kKnobAnchorY * p) * s, kKnobPictureWidth * p * s,
            kKnobPictureHeight * p * s};
}

juce::Rectangle<float> knobShadowArea (const StickPoseF& pose, float s)
{
    const float p = pose.perspective;
    return {(pose.knobX + kShadowOffsetX - kShadowPictureWidth / 2.0f * p) * s,
            (pose.knobY + kShadowOffsetY * p - kShadowPictureHeight / 2.0f * p) * s, kShadowPictureWidth * p * s,
            kShadowPictureHeight * p * s};
}

juce::Rectangle<float> knobFocusRingArea (const StickPoseF& pose, float s)
{
    const float p = pose.perspective;
    // A square reaching kKnobReach on each side of the knob, scaled by perspective.
    return {(pose.knobX - kKnobReach * p) * s, (pose.knobY - kKnobReach * p) * s, 2.0f * kKnobReach * p * s,
            2.0f * kKnobReach * p * s};
}

juce::Rectangle<float> printedDotArea (juce::Point<float> stick, float s)
{
    const auto dot = printedGatePoint (stick.x, stick.y);
    const float r = kPrintedDotRadius * s;
    return {dot.x * s - r, dot.y * s - r, 2.0f * r, 2.0f * r};
}

juce::AffineTransform leverFrame (const StickPoseF& pose, float s)
{
    // With y pointing down, atan2(dx, -dy) is zero for a lever pointing straight up and grows
    // clockwise. The frame rotates about the origin, moves to the mouth, then scales everything
    // into gate pixels.
    return juce::AffineTransform::rotation (std::atan2 (pose.leverDx, -pose.leverDy))
        .translated (pose.holeX, pose.holeY)
        .scaled (s);
}

juce::Path bootLip (const StickPoseF& pose)
{
    juce::Path lip;
    // The outer ellipse is 108 x 80, centred 2 below the mouth. The inner one is 62 x 38, centred
    // 3 above it. Filled even-odd, only the ring between them shows.
    lip.addEllipse (pose.holeX - 54.0f, pose.holeY + 2.0f - 40.0f, 108.0f, 80.0f);
    lip.addEllipse (pose.holeX - 31.0f, pose.holeY - 3.0f - 19.0f, 62.0f, 38.0f);
    lip.setUsingNonZeroWinding (false);
    return lip;
}

juce::Rectangle<float> bootLipClip (const StickPoseF& pose, float s)
{
    // 140 wide, centred on the mouth, running from one art pixel below it down 60, so only the
    // front part of the ring is kept.
    return {(pose.holeX - 70.0f) * s, (pose.holeY + 1.0f) * s, 140.0f * s, 60.0f * s};
}

juce::AffineTransform leverPlacement (const StickPoseF& pose, float s)
{
    // Moves the picture's top-centre to (0, -length), which the frame's rotation puts at the knob
    // end. The frame then places and scales the result.
    return juce::AffineTransform::translation (-kLeverPictureWidth / 2.0f, -pose.leverLength())
        .followedBy (leverFrame (pose, s));
}
} // namespace tarnwickui
