#include <PluginEditor/GateTable.h>

#include <gtest/gtest.h>

using namespace tarnwickui;

TEST (GateTable, GearsSitAtTheEndsOfTheirSlots)
{
    // N in the middle; 1, 3, 5 at the top ends of the left, middle and right slots; 2, 4, R at the bottom ends.
    const float expectedX[] = {0, -1, -1, 0, 0, 1, 1};
    const float expectedY[] = {0, -1, 1, -1, 1, -1, 1};
    for (int i = 0; i < kGearCount; ++i)
    {
        EXPECT_EQ (kGateX[i], expectedX[i]) << i;
        EXPECT_EQ (kGateY[i], expectedY[i]) << i;
        EXPECT_EQ (gearIndexAt (kGateX[i], kGateY[i]), i) << "each gear is found at its own place";
    }
    EXPECT_STREQ (kGearTitles[0], "Neutral");
    EXPECT_STREQ (kGearTitles[6], "Reverse");
}

TEST (GateTable, GearIndexAtToleratesOnlyTheEndsAndTheMiddle)
{
    struct Case
    {
        float x, y;
        int expected;
    };
    const Case cases[] = {
        {0.01f, -0.01f, 0}, // near the middle is N
        {0.0f, -0.97f, -1}, // not quite at the end of the middle slot
        {0.6f, 0.99f, 6},   // rounds to the right column, bottom end: R
        {-0.5f, 0.98f, 4},  // -0.5 rounds to the middle column (halves to even)
        {0.03f, 0.0f, -1},  // on the bar but off N
        {-3.0f, -1.0f, 1},  // columns are clamped
        {0.0f, 0.02f, -1},  // the N tolerance is strict
    };
    for (const auto& c : cases)
        EXPECT_EQ (gearIndexAt (c.x, c.y), c.expected) << c.x << ", " << c.y;
}
