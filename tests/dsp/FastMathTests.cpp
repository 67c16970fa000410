// The engine's own exp, log and tanh against the double-precision C library, rounded to float, over the ranges
// the engine uses them on and beyond: every argument stepped through its range (about 200000 of each).
#include "FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// Distance from the correctly rounded float, in units in its last place.
double ulpsFrom (float got, double exact)
{
    const auto rounded = static_cast<float> (exact);
    const double ulp =
        std::nextafter (std::fabs (rounded), std::numeric_limits<float>::infinity()) - std::fabs (rounded);
    return std::fabs (static_cast<double> (got) - exact) / ulp;
}

struct Accuracy
{
    const char* name;
    std::function<float (float)> fast;
    std::function<double (double)> exact;
    float from, to; // arguments from ... to, stepped by a constant factor (positive) or amount
    bool geometric;
    double maxUlps;
};

TEST (FastMath, ExpLogAndTanhStayWithinTwoUnitsInTheLastPlace)
{
    namespace fm = tarnwick::fastmath;
    const Accuracy cases[] = {
        {"exp", fm::exp, [] (double x) { return std::exp (x); }, -87.0f, 88.0f, false, 2.0},
        {"log", fm::log, [] (double x) { return std::log (x); }, 1e-10f, 3.4e38f, true, 2.0},
        {"tanh", fm::tanh, [] (double x) { return std::tanh (x); }, -12.0f, 12.0f, false, 2.0},
        {"tanh near 0", fm::tanh, [] (double x) { return std::tanh (x); }, 1e-8f, 1.0f, true, 2.0},
    };
    constexpr int kSteps = 200000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double worst = 0.0;
        float worstAt = c.from;
        for (int i = 0; i <= kSteps; ++i)
        {
            const double t = static_cast<double> (i) / kSteps;
            const auto x = static_cast<float> (c.geometric ? c.from * std::pow (static_cast<double> (c.to) / c.from, t)
                                                           : c.from + (c.to - c.from) * t);
            const double ulps = ulpsFrom (c.fast (x), c.exact (x));
            if (ulps > worst)
            {
                worst = ulps;
                worstAt = x;
            }
        }
        EXPECT_LE (worst, c.maxUlps) << "at " << worstAt;
    }
}

TEST (FastMath, ExtremeArgumentsGiveSoundResults)
{
    namespace fm = tarnwick::fastmath;
    // exp saturates at its limits instead of wrapping its exponent.
    EXPECT_GT (fm::exp (1000.0f), 1e38f);
    EXPECT_TRUE (std::isfinite (fm::exp (1000.0f)));
    EXPECT_LT (fm::exp (-1000.0f), 2e-38f);
    EXPECT_GE (fm::exp (-1000.0f), 0.0f);
    // tanh reaches exactly +-1, and keeps a NaN a NaN.
    for (float x : {9.5f, 50.0f, 1e30f, std::numeric_limits<float>::infinity()})
    {
        EXPECT_EQ (fm::tanh (x), 1.0f) << x;
        EXPECT_EQ (fm::tanh (-x), -1.0f) << x;
    }
    EXPECT_TRUE (std::isnan (fm::tanh (std::nanf (""))));
    EXPECT_EQ (fm::log (1.0f), 0.0f);
}
} // namespace
