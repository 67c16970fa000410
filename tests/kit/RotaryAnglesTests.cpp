/*
 * Tests kw::normaliseRotaryAngles, which shifts a start and end angle by whole turns so the start
 * lies in 0 to 2π and raises an end below the start up to the start. It refuses non-finite input
 * or a span that overflows, leaving both values as they were.
 */
#include <kit/RotaryAngles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

TEST (RotaryAngles, CommonKnobSweepTurnsOnceIntoPositiveAngles)
{
    // ±2.6179938 is ±150 degrees. Adding 2π gives 7π/6 ≈ 3.6651917 and 17π/6 ≈ 8.9011793, keeping
    // the 300-degree span.
    float start = -2.6179938f, end = 2.6179938f;
    ASSERT_TRUE (kw::normaliseRotaryAngles (start, end));
    EXPECT_FLOAT_EQ (start, 3.6651917f);
    EXPECT_FLOAT_EQ (end, 8.9011793f);
}

TEST (RotaryAngles, KeepsTheSpanAndNeverLoopsOnHugeAngles)
{
    const std::pair<float, float> cases[] = {
        {1.0f, 2.0f},     // already in range: untouched
        {2.0f, 1.0f},     // end raised to start
        {-20.0f, -19.0f}, // several turns
        {-1.0e30f, -1.0e30f}, {-3.0e38f, -2.9e38f},
    };

    for (const auto& [startIn, endIn] : cases)
    {
        SCOPED_TRACE (startIn);
        // An end below the start is expected to become the start, so the span used here is never
        // negative.
        const float span = std::max (startIn, endIn) - startIn;
        float start = startIn, end = endIn;
        ASSERT_TRUE (kw::normaliseRotaryAngles (start, end));
        EXPECT_GE (start, 0.0f);
        EXPECT_LE (start, 6.2831855f);
        // The tolerance is relative, since at 1e30 or 3e38 the spacing of floats far exceeds any
        // fixed bound.
        EXPECT_NEAR (end - start, span, span * 1.0e-6f + 1.0e-5f);
    }
}

TEST (RotaryAngles, RejectsWhatIsNotFinite)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {
        {nan, 1.0f}, {1.0f, nan}, {-infinity, 0.0f}, {0.0f, infinity}, {-3.0e38f, 3.0e38f} // span overflows
    };

    for (const auto& [startIn, endIn] : cases)
    {
        float start = startIn, end = endIn;
        EXPECT_FALSE (kw::normaliseRotaryAngles (start, end));
        // A refusal must leave both inputs untouched; NaN never equals itself, so it is compared
        // with isnan.
        EXPECT_TRUE (start == startIn || (std::isnan (start) && std::isnan (startIn)));
        EXPECT_TRUE (end == endIn || (std::isnan (end) && std::isnan (endIn)));
    }
}
