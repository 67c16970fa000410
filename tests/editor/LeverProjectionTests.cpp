/*
 * Pins the gearstick's projection from gate coordinates to art-space numbers against fixed
 * expected values. leverPoseFor turns a gate position into knob, mouth and perspective figures,
 * and printedGatePoint turns the same position into the marker on the printed H, reading column
 * tables through lerpColumns. The lower-level pieces are each pinned on their own, so a change
 * shows where it starts: the view tilt constants, projectToFace and faceOffset, leverDirection
 * with rotateWithLever, and smoothStep.
 */
#include "PluginEditor/LeverProjection.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwickui;

namespace
{
// A thousandth of an art pixel, because the expected pose figures are written to about three
// decimals.
constexpr double kTolerance = 1e-3;

struct PoseCase
{
    const char* name;
    double gateX, gateY;
    // A NAN here means that pose figure is not checked for the case; the marker fields are always
    // compared.
    double knobX, knobY, perspective, holeX, holeY;
    float markerX, markerY;
};

// Art-space numbers of the gearstick for the gate positions a user can reach and the bar ends.
const PoseCase kPoseCases[] = {
    {"N", 0.0, 0.0, 671.0, 525.0, 1.0, 671.0, 669.0, 1026.0f, 714.0f},
    {"gear 1", -1.0, -1.0, 563.106, 457.043, 0.95276, 657.166, 651.226, 958.0f, 664.0f},
    {"gear 2", -1.0, 1.0, 563.106, 623.392, 1.01465, 664.083, 676.110, 958.0f, 760.0f},
    {"gear 4", 0.0, 1.0, 671.0, 619.461, 1.02588, 671.0, 676.110, 1026.0f, 762.0f},
    {"R", 1.0, 1.0, 778.894, 623.392, 1.01465, 677.917, 676.110, 1094.0f, 767.0f},
    {"bar left end", -1.0, 0.0, 559.0001, 533.985, NAN, NAN, 669.0, 958.0f, 714.0f},
    {"bar right end", 1.0, 0.0, 782.9999, 533.985, NAN, NAN, 669.0, 1094.0f, 714.0f},
};

// Skipping NaN expectations lets the bar-end rows leave perspective and holeX open while still
// checking the knob, holeY and the marker.
void expectNear (double expected, double actual, const char* what, const char* where)
{
    if (!std::isnan (expected))
    {
        EXPECT_NEAR (expected, actual, kTolerance) << what << " at " << where;
    }
}
} // namespace

TEST (LeverProjection, ViewTiltConstants)
{
    // These are the doubles that cosine and sine give for a 60-degree tilt.
    EXPECT_DOUBLE_EQ (0.5000000000000001, kViewTiltCos);
    EXPECT_DOUBLE_EQ (0.8660254037844386, kViewTiltSin);
    EXPECT_NEAR (-310.037094554829, kRestDepth, 1e-9);
}

TEST (LeverProjection, PosesAndMarkersAtTheGearsAndBarEnds)
{
    for (const auto& c : kPoseCases)
    {
        const auto pose = leverPoseFor (c.gateX, c.gateY);
        expectNear (c.knobX, pose.knobX, "knobX", c.name);
        expectNear (c.knobY, pose.knobY, "knobY", c.name);
        expectNear (c.perspective, pose.perspective, "perspective", c.name);
        expectNear (c.holeX, pose.holeX, "holeX", c.name);
        expectNear (c.holeY, pose.holeY, "holeY", c.name);

        // Compared as floats with almost no slack, because the marker comes straight from the
        // column tables, not from the 3D model.
        const auto marker = printedGatePoint (static_cast<float> (c.gateX), static_cast<float> (c.gateY));
        EXPECT_FLOAT_EQ (c.markerX, marker.x) << c.name;
        EXPECT_FLOAT_EQ (c.markerY, marker.y) << c.name;
    }
}

TEST (LeverProjection, RestIsUprightAndExact)
{
    const auto pose = leverPoseFor (0.0, 0.0);
    // Exact equality: at rest the pose must come out bit for bit upright, with perspective 1 and
    // the mouth at x 671.
    EXPECT_EQ (0.0, pose.direction.x);
    EXPECT_EQ (0.0, pose.direction.y);
    EXPECT_EQ (1.0, pose.direction.z);
    EXPECT_EQ (1.0, pose.perspective);
    EXPECT_EQ (671.0, pose.holeX);
}

TEST (LeverProjection, GearOneDirection)
{
    const auto d = leverPoseFor (-1.0, -1.0).direction;
    EXPECT_NEAR (-0.301381, d.x, 1e-6);
    EXPECT_NEAR (0.268272, d.y, 1e-6);
    EXPECT_NEAR (0.914986, d.z, 1e-6);
    // The direction must stay a unit vector.
    EXPECT_NEAR (1.0, std::sqrt (d.x * d.x + d.y * d.y + d.z * d.z), 1e-12);
}

TEST (LeverProjection, ProjectionAndOffsetDifferOnlyByThePivot)
{
    const Vec3 v{12.0, -30.0, 55.0};
    const auto onFace = projectToFace (v);
    const auto offset = faceOffset (v);
    // The two projections differ only by the pivot at (671, 704).
    EXPECT_DOUBLE_EQ (offset.x + 671.0, onFace.x);
    EXPECT_DOUBLE_EQ (offset.y + 704.0, onFace.y);
    // For v = (12, -30, 55): 0.5 * 55 - 0.866 * 30 is about 1.52, so offset.y is about -1.52, and
    // depth is -15 - 47.63, or -62.63.
    EXPECT_DOUBLE_EQ (-(0.5000000000000001 * 55.0 + 0.8660254037844386 * -30.0), offset.y);
    EXPECT_DOUBLE_EQ (0.5000000000000001 * -30.0 - 0.8660254037844386 * 55.0, v.depth());
}

TEST (LeverProjection, RotationCarriesUprightOntoTheDirection)
{
    const double gates[][2] = {{-1, -1}, {-1, 1}, {0, 1}, {1, 1}, {1, -1}, {0.37, -0.81}, {-1, 0}};
    for (const auto& g : gates)
    {
        const auto d = leverDirection (g[0], g[1]);
        // Rotating the upright unit vector must give the lever direction itself.
        const auto r = rotateWithLever (d, {0.0, 0.0, 1.0});
        EXPECT_NEAR (d.x, r.x, 1e-12) << g[0] << ", " << g[1];
        EXPECT_NEAR (d.y, r.y, 1e-12) << g[0] << ", " << g[1];
        EXPECT_NEAR (d.z, r.z, 1e-12) << g[0] << ", " << g[1];

        // A rotation keeps lengths.
        const auto e = rotateWithLever (d, {3.0, -4.0, 12.0});
        // (3, -4, 12) has length 13.
        EXPECT_NEAR (13.0, std::sqrt (e.x * e.x + e.y * e.y + e.z * e.z), 1e-9);
    }

    // With an upright direction the rotation must leave the vector exactly as it was.
    const auto same = rotateWithLever ({0.0, 0.0, 1.0}, {3.0, -4.0, 12.0});
    EXPECT_EQ (3.0, same.x);
    EXPECT_EQ (-4.0, same.y);
    EXPECT_EQ (12.0, same.z);
}

TEST (LeverProjection, SmoothStep)
{
    // The result clamps to 0 below 36 and to 1 above 126, and the midpoint 81 gives 0.5.
    const float cases[][2] = {{-10.0f, 0.0f}, {36.0f, 0.0f}, {81.0f, 0.5f}, {126.0f, 1.0f}, {500.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (c[1], smoothStep (36.0f, 126.0f, c[0])) << "x = " << c[0];
    // At 50 the linear fraction would be 14 / 90, about 0.156; the curve must stay under it.
    EXPECT_LT (smoothStep (36.0f, 126.0f, 50.0f), (50.0f - 36.0f) / 90.0f); // eases in
}

TEST (LeverProjection, ColumnEdgesPickTheirSegmentsExactly)
{
    const float table[3] = {10.0f, 20.0f, 40.0f};
    EXPECT_EQ (10.0f, lerpColumns (-1.0f, table));
    EXPECT_EQ (20.0f, lerpColumns (0.0f, table));
    EXPECT_EQ (40.0f, lerpColumns (1.0f, table));
    // Gate x -1, 0 and 1 pick the three entries; 0.5 lies halfway between 20 and 40.
    EXPECT_EQ (30.0f, lerpColumns (0.5f, table));

    EXPECT_EQ (juce::Point<float> (1094.0f, 671.0f), printedGatePoint (1.0f, -1.0f));
    EXPECT_EQ (juce::Point<float> (958.0f, 760.0f), printedGatePoint (-1.0f, 1.0f));
    // -0.5 lands halfway between the 958 and 1026 columns.
    EXPECT_EQ (juce::Point<float> (992.0f, 714.0f), printedGatePoint (-0.5f, 0.0f));
}

// A gate x below -1 used to give segment -1 and read before the start of the column tables.
TEST (LeverProjection, GateXOutsideTheColumnsStaysOnTheEndSegments)
{
    const float table[3] = {10.0f, 20.0f, 40.0f};
    // 10 + (-0.5) * 10 = 5, and 20 + 1.5 * 20 = 50.
    EXPECT_FLOAT_EQ (5.0f, lerpColumns (-1.5f, table)); // segment 0, extended past the left column
    EXPECT_FLOAT_EQ (50.0f, lerpColumns (1.5f, table)); // segment 1, extended past the right column

    const auto left = printedGatePoint (-3.0f, 1.0f);
    // Gate x -3 is two units past the left column, and each unit moves x by 68 and y by 2.
    EXPECT_FLOAT_EQ (958.0f - 2.0f * 68.0f, left.x);
    EXPECT_FLOAT_EQ (760.0f - 2.0f * 2.0f, left.y);
}
