// The face's geometry has one home in the code, FaceRig.h. The face generator records the numbers it drew the
// pictures to in the "rig" of art.json, and the layout defaults in its "layout" (tools/facegen/rig.py is their home
// there; FaceDocumentsTests.cpp checks that art.json is what the generator writes). Every number held on both sides
// must agree: pictures redrawn to other numbers, or code changed without redrawing them, fail here.
#include <BinaryData.h>
#include <PluginEditor/FaceGeometry.h>
#include <PluginEditor/FaceRig.h>
#include <PluginEditor/LeverProjection.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace tarnwickui;

juce::var faceDescription()
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ("art_json", size);
    return juce::JSON::parse (juce::String::fromUTF8 (data, size));
}

// A value of the description by a dotted path; array elements by their index ("lever.pivot.1").
juce::var at (const juce::var& document, const juce::String& path)
{
    auto value = document;
    for (const auto& step : juce::StringArray::fromTokens (path, ".", {}))
        value = step.containsOnly ("0123456789") ? value[step.getIntValue()] : value[juce::Identifier (step)];
    return value;
}

bool isNumber (const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble();
}

double radians (double degrees)
{
    return degrees * juce::MathConstants<double>::pi / 180.0;
}

TEST (FaceRig, TheRigInTheFaceDescriptionHoldsTheCodesNumbers)
{
    const auto description = faceDescription();
    ASSERT_TRUE (description.isObject());
    const auto rig = description["rig"];

    // Art pixels, to well within a thousandth: any change of a number shows.
    const struct
    {
        const char* path;
        double expected;
    } numbers[] = {
        {"space.width", kArtWidth},
        {"space.height", kArtHeight},
        {"lever.pivot.0", kPivotX},
        {"lever.pivot.1", kPivotY},
        {"lever.length", kLeverLength},
        {"lever.mouthHeight", kMouthHeight},
        {"lever.eyeDistance", kEyeDistance},
        {"lever.restMouth.0", kRestHoleX},
        {"lever.restMouth.1", kRestHoleY},
        {"lever.holeTravel.sideways", kHoleTravelSideways},
        {"lever.holeTravel.up", kHoleTravelUp},
        {"lever.holeTravel.down", kHoleTravelDown},
        {"lever.holeTravel.bottomRowSideways", kHoleTravelBottomRowSideways},
        {"lever.pictureWidth", kLeverPictureWidth},
        {"lever.extendsBelowMouth", kLeverBelowMouth},
        {"boot.origin.0", kBootArtX},
        {"boot.origin.1", kBootArtY},
        {"boot.mouthInBoot.0", kRestHoleX - kBootArtX},
        {"boot.mouthInBoot.1", kRestHoleY - kBootArtY},
        {"boot.upperEdgeY", kBootUpperEdgeY},
        {"printedGate.barY", kPrintedBarY},
        {"printedGate.markerRadius", kPrintedDotRadius},
        {"knob.size.0", kKnobPictureWidth},
        {"knob.size.1", kKnobPictureHeight},
        {"knob.anchor.0", kKnobAnchorX},
        {"knob.anchor.1", kKnobAnchorY},
        {"knobShadow.size.0", kShadowPictureWidth},
        {"knobShadow.size.1", kShadowPictureHeight},
        {"knobShadow.offsetX", kShadowOffsetX},
        {"knobShadow.offsetYTimesPerspective", kShadowOffsetY},
        {"tab.size.0", kTabWidth},
        {"tab.size.1", kTabHeight},
        {"tab.top", kTabTop},
        {"tab.centreLineFromLeft", kTabCentreLine},
        {"tab.travelX.0", kTabTravelLeft},
        {"tab.travelX.1", kTabTravelRight},
        {"heater.wellCorner", kHeaterWellCorner},
    };
    for (const auto& n : numbers)
    {
        const auto value = at (rig, n.path);
        ASSERT_TRUE (isNumber (value)) << n.path;
        EXPECT_NEAR ((double)value, n.expected, 1.0e-4) << n.path;
    }

    // Columns and slot ends of the printed H.
    for (int column = 0; column < 3; ++column)
    {
        EXPECT_NEAR ((double)at (rig, "printedGate.columnsX." + juce::String (column)), kPrintedGateX[column], 1.0e-4);
        EXPECT_NEAR ((double)at (rig, "printedGate.topY." + juce::String (column)), kPrintedGateTop[column], 1.0e-4);
        EXPECT_NEAR ((double)at (rig, "printedGate.bottomY." + juce::String (column)), kPrintedGateBottom[column],
                     1.0e-4);
    }

    // Rectangles, as x, y, width, height.
    const struct
    {
        const char* path;
        juce::Rectangle<float> expected;
    } areas[] = {
        {"keys.insert", kInsertKeyArea},
        {"keys.send", kSendKeyArea},
        {"heater.well", kHeaterWellArea},
        {"heater.blendSlider", kBlendArtArea},
    };
    for (const auto& a : areas)
    {
        const float expected[] = {a.expected.getX(), a.expected.getY(), a.expected.getWidth(), a.expected.getHeight()};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((double)at (rig, juce::String (a.path) + "." + juce::String (i)), expected[i], 1.0e-4)
                << a.path << " " << i;
    }

    // Angles are written in degrees, the code's in radians.
    EXPECT_NEAR (radians ((double)at (rig, "lever.viewTiltDegrees")), kViewTiltRadians, 1.0e-15);
    EXPECT_NEAR (radians ((double)at (rig, "lever.sidewaysTiltDegreesPerGateUnit")), kSidewaysTiltPerGateUnit, 1.0e-15);
    EXPECT_NEAR (radians ((double)at (rig, "lever.forwardTiltDegreesPerGateUnit")), kForwardTiltPerGateUnit, 1.0e-15);

    // The pictures' rest pose is the model's.
    const auto rest = leverPoseFor (0.0, 0.0);
    EXPECT_NEAR ((double)at (rig, "lever.restKnob.0"), rest.knobX, 1.0e-9);
    EXPECT_NEAR ((double)at (rig, "lever.restKnob.1"), rest.knobY, 1.0e-9);
    EXPECT_NEAR ((double)at (rig, "lever.restMouth.0"), rest.holeX, 1.0e-9);
    EXPECT_NEAR ((double)at (rig, "lever.restMouth.1"), rest.holeY, 1.0e-9);
}

TEST (FaceRig, TheLayoutOfTheFaceDescriptionIsWhereTheCodeExpectsIt)
{
    const auto description = faceDescription();
    EXPECT_EQ ((int)at (description, "design.width"), kDesignWidth);
    EXPECT_EQ ((int)at (description, "design.height"), kDesignHeight);

    // Design pixels; the description rounds them to two decimals, so each lies within half a hundredth.
    const struct
    {
        const char* key;
        juce::Rectangle<float> expected;
    } areas[] = {
        {"content", {0.0f, 0.0f, (float)kDesignWidth, (float)kDesignHeight}},
        {"logo", kLogoDesignArea},
        {"blend", kBlendDesignArea},
        {"insert", kInsertKeyArea * kArtToDesign},
        {"send", kSendKeyArea * kArtToDesign},
    };
    for (const auto& a : areas)
    {
        const auto rect = description["layout"][juce::Identifier (a.key)];
        ASSERT_EQ (rect.size(), 4) << a.key;
        const float expected[] = {a.expected.getX(), a.expected.getY(), a.expected.getWidth(), a.expected.getHeight()};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((double)rect[i], expected[i], 0.005 + 1.0e-9) << a.key << " " << i;
    }
}
} // namespace
