#include <PluginEditor/StickLayers.h>

#include <gtest/gtest.h>

using namespace tarnwickui;

namespace
{
void expectRect (juce::Rectangle<float> r, float x, float y, float w, float h, float tolerance = 1.0e-3f)
{
    EXPECT_NEAR (r.getX(), x, tolerance);
    EXPECT_NEAR (r.getY(), y, tolerance);
    EXPECT_NEAR (r.getWidth(), w, tolerance);
    EXPECT_NEAR (r.getHeight(), h, tolerance);
}
} // namespace

TEST (StickLayers, NeutralOnADesignSizedGate)
{
    const float s = 720.0f / 1536.0f; // 0.46875
    const auto pose = stickPoseFrom (leverPoseFor (0.0, 0.0));

    expectRect (knobPictureArea (pose, s), 259.559f, 191.262f, 110.625f, 110.156f);
    EXPECT_NEAR (pose.leverLength() * s, 67.5f, 1.0e-4f) << "mouth to knob";

    const auto dot = printedDotArea ({0.0f, 0.0f}, s);
    EXPECT_FLOAT_EQ (dot.getCentreX(), 480.9375f);
    EXPECT_FLOAT_EQ (dot.getCentreY(), 334.6875f);
    EXPECT_FLOAT_EQ (dot.getWidth() / 2.0f, 3.515625f);

    // The shadow's sideways offset is not scaled by perspective; the ring is the knob's 112 art pixel radius.
    expectRect (knobShadowArea (pose, 1.0f), 547.0f, 494.4f, 260.0f, 200.0f);
    expectRect (knobFocusRingArea (pose, 1.0f), 559.0f, 413.0f, 224.0f, 224.0f);
}

TEST (StickLayers, LeverPictureRunsFromTheKnobToBelowTheMouth)
{
    // Gear 1 tilts the lever up and to the left; the picture's top centre must land on the knob anchor and its
    // bottom centre 14 art pixels beyond the mouth, along the lever.
    const auto pose = stickPoseFrom (leverPoseFor (-1.0, -1.0));
    const float s = 0.5f;
    const float length = pose.leverLength();
    const auto place =
        juce::AffineTransform::scale (68.0f / 10.0f, (length + 14.0f) / 100.0f).followedBy (leverPlacement (pose, s));

    auto mapped = [&] (float x, float y)
    {
        place.transformPoint (x, y);
        return juce::Point<float> (x, y);
    };

    const auto top = mapped (5.0f, 0.0f);
    EXPECT_NEAR (top.x, pose.knobX * s, 1.0e-3f);
    EXPECT_NEAR (top.y, pose.knobY * s, 1.0e-3f);

    const auto bottom = mapped (5.0f, 100.0f);
    const auto alongLever = juce::Point<float> (pose.leverDx, pose.leverDy) / length;
    EXPECT_NEAR (bottom.x, (pose.holeX - 14.0f * alongLever.x) * s, 1.0e-3f);
    EXPECT_NEAR (bottom.y, (pose.holeY - 14.0f * alongLever.y) * s, 1.0e-3f);

    const auto left = mapped (0.0f, 0.0f);
    EXPECT_NEAR (left.getDistanceFrom (top), 34.0f * s, 1.0e-3f) << "68 art pixels wide";
}
