// The engine's own exp, log and tanh against the double-precision C library, rounded to float, over the ranges
// the engine uses them on and beyond: every argument stepped through its range (about 200000 of each).
#include "FastMath.h"
#include "SpanKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// The engine's span loops are chosen by processor: the AVX2 forms must give every sample bit for bit as the
// plain ones do (a fused multiply-add or a reordered step in one form would not), awkward samples included, and
// over lengths that leave every kind of loop remainder.
TEST (SpanKernels, WideFormsAgreeBitForBitWithThePlainOnes)
{
    namespace sk = tarnwick::spankernels;
    const auto plain = sk::plainForms();
    const auto wide = sk::wideForms();
    if (wide.readChunkInput == nullptr)
        GTEST_SKIP() << "no AVX2 here";

    const float inf = std::numeric_limits<float>::infinity();
    const float awkward[] = {0.0f,
                             -0.0f,
                             1e-40f,
                             1e-11f,
                             1e-10f,
                             1.1e-10f,
                             0.5f,
                             -1.0f,
                             3.0f,
                             9.5f,
                             -12.0f,
                             1e6f,
                             -2e6f,
                             3e38f,
                             inf,
                             -inf,
                             std::numeric_limits<float>::quiet_NaN()};
    constexpr int kLength = 203;
    float left[kLength], right[kLength], envelope[kLength];
    for (int j = 0; j < kLength; ++j)
    {
        left[j] = j < 17 ? awkward[j] : std::sin (0.37f * j) * (j % 5 == 0 ? 4.0f : 0.8f);
        right[j] = j < 34 && j >= 17 ? awkward[j - 17] : std::cos (0.21f * j) * 0.6f;
        envelope[j] = static_cast<float> (j % 41) / 40.0f;
    }
    const auto same = [] (const float* a, const float* b, int count)
    { return std::memcmp (a, b, sizeof (float) * static_cast<size_t> (count)) == 0; };

    for (int count : {1, 3, 8, 15, 64, 67, kLength})
    {
        SCOPED_TRACE (count);
        for (const float* rightIn : {static_cast<const float*> (right), static_cast<const float*> (nullptr)})
        {
            float mono[2][kLength], levels[2][kLength], history[2][kLength];
            plain.readChunkInput (left, rightIn, count, mono[0], levels[0], history[0]);
            wide.readChunkInput (left, rightIn, count, mono[1], levels[1], history[1]);
            EXPECT_TRUE (same (mono[0], mono[1], count));
            EXPECT_TRUE (same (levels[0], levels[1], count));
            EXPECT_TRUE (same (history[0], history[1], count));
        }

        float gains[2][kLength];
        plain.duckGains (-1.1512926f, 0.398f, envelope, count, gains[0]);
        wide.duckGains (-1.1512926f, 0.398f, envelope, count, gains[1]);
        EXPECT_TRUE (same (gains[0], gains[1], count));
    }
}
} // namespace
