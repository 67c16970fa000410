#include <PluginEditor/GateMotion.h>
#include <PluginEditor/GateTable.h>

#include <gtest/gtest.h>

using namespace tarnwickui;

namespace
{
GatePoint gear (int index)
{
    return {kGateX[index], kGateY[index]};
}

bool isOnTheH (GatePoint p)
{
    const bool onBar = std::abs (p.y) < kLaneTolerance && std::abs (p.x) <= 1.0f;
    const bool inColumn = std::abs (p.x - (float)juce::roundToInt (p.x)) < kLaneTolerance && std::abs (p.y) <= 1.0f;
    return onBar || inColumn;
}

// Ticks the held knob needs from one gear to a target, checking that every step stays on the H and covers at most
// one tick's worth of path.
int ticksToReach (GatePoint from, GatePoint target, std::vector<GatePoint>* trail = nullptr)
{
    GatePoint p = from;
    for (int tick = 1; tick <= 100; ++tick)
    {
        const auto next = stepAlongLanes (p, target, kDragStepPerTick);
        EXPECT_TRUE (isOnTheH (next)) << next.x << ", " << next.y;
        EXPECT_LE (std::abs (next.x - p.x) + std::abs (next.y - p.y), kDragStepPerTick + 1.0e-5f);
        p = next;
        if (trail != nullptr)
            trail->push_back (p);
        if (p == target)
            return tick;
    }
    return -1;
}
} // namespace

TEST (GateMotion, WayPointsFollowTheLanes)
{
    struct Case
    {
        int from, to;
        std::vector<GatePoint> expected;
    };
    const std::vector<Case> cases = {
        {1, 2, {{-1, -1}, {-1, 1}}},                 // one column: straight through the bar
        {1, 6, {{-1, -1}, {-1, 0}, {1, 0}, {1, 1}}}, // out, along, in
        {0, 1, {{0, 0}, {-1, 0}, {-1, -1}}},         // from the bar there is no way out
        {3, 0, {{0, -1}, {0, 0}}},                   // N lies in the middle column
        {5, 0, {{1, -1}, {1, 0}, {0, 0}}},           // no leg into a slot when the target is on the bar
    };
    for (const auto& c : cases)
    {
        GatePoint wayPoints[kMaxWayPoints];
        const int count = planWayPoints (gear (c.from), gear (c.to), wayPoints);
        ASSERT_EQ (count, (int)c.expected.size()) << c.from << " to " << c.to;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (wayPoints[i], c.expected[(size_t)i]) << c.from << " to " << c.to << ", point " << i;
    }

    // A knob stopped half-way along the bar goes on from there.
    GatePoint wayPoints[kMaxWayPoints];
    EXPECT_EQ (planWayPoints ({0.4f, 0.0f}, gear (0), wayPoints), 2);
}

TEST (GateMotion, DurationGrowsWithLengthAndTheEaseIsSymmetric)
{
    EXPECT_DOUBLE_EQ (moveDurationMs (200.0f), 270.0);
    EXPECT_DOUBLE_EQ (moveDurationMs (kShortestAnimatedMove), 90.45);

    const double times[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    const double eased[] = {0.0, 0.125, 0.5, 0.875, 1.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ (easedProgress (times[i]), eased[i]) << times[i];
}

TEST (GateMotion, DistanceIsSharedOutOverTheLegsByLength)
{
    const GatePoint wayPoints[] = {{-1, -1}, {-1, 0}, {1, 0}, {1, 1}};
    const float legs[] = {100.0f, 200.0f, 100.0f};

    EXPECT_EQ (pointAlongPath (wayPoints, 4, legs, 50.0f), GatePoint (-1.0f, -0.5f));
    EXPECT_EQ (pointAlongPath (wayPoints, 4, legs, 200.0f), GatePoint (0.0f, 0.0f));
    EXPECT_EQ (pointAlongPath (wayPoints, 4, legs, 400.0f), GatePoint (1.0f, 1.0f));
    EXPECT_EQ (pointAlongPath (wayPoints, 4, legs, 900.0f), GatePoint (1.0f, 1.0f)) << "never past the end";

    const float withEmptyLeg[] = {0.0f, 200.0f, 100.0f};
    EXPECT_EQ (pointAlongPath (wayPoints, 4, withEmptyLeg, 0.0f), GatePoint (-1.0f, 0.0f))
        << "a leg of zero length is passed over with fraction 1";
}

TEST (GateMotion, HeldKnobWalksAlongTheLanesAtTheRateLimit)
{
    std::vector<GatePoint> trail;
    EXPECT_EQ (ticksToReach (gear (1), gear (5), &trail), 19);
    // Four ticks up the left slot, then the fifth reaches the bar and turns along it within the tick.
    EXPECT_LT (trail[3].y, 0.0f);
    EXPECT_EQ (trail[4].y, 0.0f);
    EXPECT_GT (trail[4].x, -1.0f);

    EXPECT_EQ (ticksToReach (gear (1), gear (0)), 10);
    EXPECT_EQ (ticksToReach (gear (1), gear (2)), 10) << "straight down the column through the bar";
    EXPECT_EQ (ticksToReach (gear (6), gear (6)), 1) << "a knob at its target stays";
}

TEST (GateMotion, HeldKnobHeadsForAColumnBeforeEnteringItsSlot)
{
    // Target part-way along the bar: the knob stops there, on the bar.
    EXPECT_EQ (ticksToReach (gear (0), {0.5f, 0.0f}), 3);

    // Target inside another slot, off its column line: the knob still walks to the column first.
    const auto stepped = stepAlongLanes ({0.9f, 0.0f}, {0.9f, 0.5f}, kDragStepPerTick);
    EXPECT_FLOAT_EQ (stepped.x, 1.0f);
    EXPECT_NEAR (stepped.y, 0.12f, 1.0e-6f);
}

TEST (GateMotion, PathSamplesCoverTheHOnce)
{
    const auto samples = buildPathSamples ([] (float gx, float gy) { return juce::Point<float> (gx * 100, gy * 100); });
    ASSERT_EQ (samples.size(), 261u);

    EXPECT_EQ (samples[0].gateX, -1.0f);
    EXPECT_EQ (samples[80].gateX, 1.0f);
    EXPECT_EQ (samples[40].gateX, 0.0f);
    for (int i = 0; i <= 80; ++i)
        EXPECT_EQ (samples[(size_t)i].lane, 0);

    for (int column = 0; column < 3; ++column)
    {
        const auto first = samples[(size_t)(81 + column * 60)];
        const auto last = samples[(size_t)(81 + column * 60 + 59)];
        EXPECT_EQ (first.lane, column + 1);
        EXPECT_EQ (first.gateX, (float)(column - 1));
        EXPECT_EQ (first.gateY, -1.0f);
        EXPECT_EQ (last.gateY, 1.0f);
    }
    for (size_t i = 81; i < samples.size(); ++i)
        EXPECT_NE (samples[i].gateY, 0.0f) << "the crossings belong to the bar";

    EXPECT_EQ (samples[81].screenX, -100.0f);
    EXPECT_EQ (samples[81].screenY, -100.0f);
}

TEST (GateMotion, DragTargetKeepsToTheKnobsLaneNearACorner)
{
    // 100 pixels per gate unit, lane bonus 18 pixels. The knob rests on the bar at the left column.
    const auto samples = buildPathSamples ([] (float gx, float gy) { return juce::Point<float> (gx * 100, gy * 100); });
    const int barLane = laneOf ({-1.0f, 0.0f});
    ASSERT_EQ (barLane, 0);

    // 15 pixels into the slot the slot is only about 13 pixels nearer: the target stays on the bar.
    EXPECT_EQ (nearestPathSample (samples, {-100.0f, 15.0f}, barLane, 18.0f, {}), GatePoint (-1.0f, 0.0f));
    // 26 pixels in it is about 25 pixels nearer: the target moves into the slot.
    const auto inSlot = nearestPathSample (samples, {-100.0f, 26.0f}, barLane, 18.0f, {});
    EXPECT_EQ (inSlot.x, -1.0f);
    EXPECT_NEAR (inSlot.y, 0.2667f, 1.0e-3f);

    // Without samples (before the first layout) the knob's own position is the target.
    EXPECT_EQ (nearestPathSample ({}, {5.0f, 5.0f}, 0, 18.0f, {0.3f, 0.0f}), GatePoint (0.3f, 0.0f));
}
