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

namespace
{
// Gear 3 (row 2): the right side is the left loop signal 12 ms (529 samples) later.
TEST (GearEcho, GearThreeRightSideLags529Samples)
{
    auto engine = makeEngine (kRate, 2);
    EXPECT_EQ (engine->voices[engine->currentVoice].offsetSamples, 529);
    std::vector<float> in (80000, 0.0f);
    in[2000] = 1.0f;
    const auto out = runMono (*engine, in);
    // From the first echo on the follower has released, so both sides carry the same gain.
    const size_t firstEcho = 2000 + 22050;
    EXPECT_GT (peakAbs (out.left, firstEcho, firstEcho + 500), 1e-3);
    for (size_t i = firstEcho; i < out.size(); ++i)
        ASSERT_EQ (out.right[i], out.left[i - 529]) << i;

    // A one-sample delay leaves no room for an offset (at 2 Hz a quarter note is one sample).
    auto tiny = makeEngine (2.0, 2);
    EXPECT_EQ (tiny->voices[tiny->currentVoice].delaySamples, 1);
    EXPECT_EQ (tiny->voices[tiny->currentVoice].offsetSamples, 0);
}

// Gear 4 (row 3): the diffused input enters only the left path, then the repeats bounce right, left, ...,
// each 0.45 times the last (and filtered again).
TEST (GearEcho, GearFourStartsLeftThenAlternates)
{
    auto engine = makeEngine (kRate, 3);
    const size_t start = 2000, burst = 2205, d = 16538;
    const auto in = sineBurst (start + 5 * d, start, burst, 1000.0, kRate);
    const auto out = runMono (*engine, in);

    double previous = 0.0;
    for (int k = 1; k <= 4; ++k)
    {
        SCOPED_TRACE (k);
        const size_t from = start + k * d, to = from + d - 100;
        const bool onLeft = k % 2 == 1;
        const auto& loud = onLeft ? out.left : out.right;
        const auto& quiet = onLeft ? out.right : out.left;
        const double level = rms (loud, from, to);
        if (k == 1)
            EXPECT_EQ (peakAbs (quiet, from, to), 0.0); // exactly silent: no input reaches the right path
        else
            EXPECT_LT (peakAbs (quiet, from, to), 1e-6 * peakAbs (loud, from, to));
        if (k == 1)
        {
            // sqrt 2 of input gain, -9 dB of level, about 0.99 of band-pass at 1 kHz; the diffuser keeps the energy.
            const double inputLevel = rms (in, start, start + d - 100);
            EXPECT_NEAR (toDb (level / inputLevel), toDb (std::sqrt (2.0) * std::pow (10.0, -9.0 / 20.0) * 0.9865),
                         0.2);
        }
        else
        {
            EXPECT_NEAR (level / previous, 0.45 * 0.9865, 0.01);
        }
        previous = level;
    }
}

// Ducking: at full singer envelope each row's echoes drop by its depth; gear 1 is never ducked. The envelope
// only scales the output, so one voice run twice from the same state shows the exact drop.
TEST (GearEcho, FullEnvelopeDucksEachRowByItsDepth)
{
    const float duckDb[kNumGearRows] = {0.0f, 4.0f, 6.0f, 8.0f, 10.0f, 8.0f};
    for (int row = 0; row < kNumGearRows; ++row)
    {
        SCOPED_TRACE (row);
        auto engine = makeEngine (kRate, row);
        runMono (*engine, sineBurst (6000, 2000, 2000, 800.0, kRate));
        auto ducked = std::make_unique<DelayEngine> (*engine);

        double open = 0.0, closed = 0.0;
        const int64_t from = engine->sampleCounter;
        for (int64_t n = from; n < from + 48000; ++n)
        {
            float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
            engine->processVoice (engine->voices[engine->currentVoice], n, 0.0f, l0, r0);
            ducked->processVoice (ducked->voices[ducked->currentVoice], n, 1.0f, l1, r1);
            open += double (l0) * l0 + double (r0) * r0;
            closed += double (l1) * l1 + double (r1) * r1;
        }
        ASSERT_GT (open, 1e-6);
        EXPECT_NEAR (10.0 * std::log10 (closed / open), -duckDb[row], 1e-3);
    }
}

// Zero-crossing frequency over a stretch of signal, in Hz.
double measuredFrequency (const std::vector<float>& x, size_t from, size_t to, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double at = static_cast<double> (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// R: every repeat is 0.75 semitone above the one before, alternating sides (left louder first).
TEST (GearEcho, ReverseGearRaisesEachRepeatByThreeQuartersOfASemitone)
{
    auto engine = makeEngine (kRate, 5);
    const size_t start = 2000, d = 22050;
    const auto in = sineBurst (start + 4 * d, start, 8820, 440.0, kRate);
    const auto out = runMono (*engine, in);
    std::vector<float> sum (out.size());
    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] = out.left[i] + out.right[i];

    double previous = 440.0;
    for (int k = 1; k <= 3; ++k)
    {
        SCOPED_TRACE (k);
        const size_t from = start + k * d + 1500, to = from + 5000;
        const double f = measuredFrequency (sum, from, to, kRate);
        EXPECT_NEAR (12.0 * std::log2 (f / previous), 0.75, 0.05);
        previous = f;

        const double sideDb = toDb (rms (out.left, from, to) / rms (out.right, from, to));
        const double expectedDb = 10.0 * std::log10 (1.45 / 0.55); // sqrt 1.45 against sqrt 0.55
        EXPECT_NEAR (sideDb, k % 2 == 1 ? expectedDb : -expectedDb, 0.6);
    }
}
} // namespace
