#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 44100.0;

// Gear 1: a single slap 110 ms (4851 samples) after the input, at -14 dB, with nothing after it.
TEST (GearEcho, GearOneGivesOneEchoAtExactly4851Samples)
{
    auto engine = makeEngine (kRate, 0);
    const size_t click = 2000; // past the voice's 20 ms fade-in
    std::vector<float> in (20000, 0.0f);
    in[click] = 1.0f;
    const auto out = runMono (*engine, in);

    EXPECT_EQ (peakAbs (out.left, 0, click + 4851), 0.0);
    EXPECT_NE (out.left[click + 4851], 0.0f);
    EXPECT_EQ (out.left, out.right);
    // The band-passed click dies away well within a few milliseconds, and no repeat follows.
    EXPECT_LT (peakAbs (out.left, click + 4851 + 2000, out.size()), 1e-6);

    // Level: a 1 kHz burst (inside the 200 Hz ... 5 kHz band) comes back 14 dB down.
    auto toneEngine = makeEngine (kRate, 0);
    const auto tone = sineBurst (20000, 2000, 4410, 1000.0, kRate);
    const auto toneOut = runMono (*toneEngine, tone);
    const double drop = toDb (rms (toneOut.left, 2000 + 4851 + 500, 2000 + 4851 + 4000) / rms (tone, 2500, 6000));
    EXPECT_NEAR (drop, -14.0, 0.2);
}
} // namespace
