// Every gear row heard through one click: the first two echoes on each side, compared with the row's recipe
// worked out on paper. For the unpitched rows that is a product of transfer functions (the loop's Butterworth
// filters, the allpasses, feedback, input gains, level and delay), checked as complex spectra so that phase-only
// parts such as the diffuser and the smear count too. R's loop is run by hand around the pitch-shifting reader,
// which has tests of its own.
//
// The recipe is written down here independently of the engine's table, so a changed number there fails.
// Tolerances leave room for the engine's float rounding (its low corners make the filters noisy near their
// poles) and for a faster engine that rounds differently: 1e-3 of the echo's level for the unpitched rows, 2e-3 of
// the first echo's peak for R.
#include "EngineTestSupport.h"

#include "PitchShiftReader.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
using Complex = std::complex<double>;

constexpr double kRate = 44100.0; // and 120 bpm, the engine's tempo until a host reports one
constexpr size_t kClick = 1024;   // past the voice's 882-sample input fade-in

// A row at 44100 Hz and 120 bpm.
struct RowRecipe
{
    const char* gear;
    int row;
    int delaySamples;
    double feedback, highPassHz, lowPassHz;
    double width;        // ping-pong input split sqrt (1 + width) : sqrt (1 - width); 0 = mono loop
    int rightLagSamples; // the right side is the loop signal this much later (12 ms)
    bool diffused, smeared, saturated;
    double levelDb;
};

// clang-format off
const RowRecipe kUnpitchedRows[] = {
    // gear row  D      fb    HP   LP    width lag  diffused smeared saturated level
    { "1", 0, 4851,  0.0,  200, 5000, 0.0,  0,   false,   false,  false,    -14 }, // 110 ms slap
    { "2", 1, 11025, 0.2,  250, 4500, 0.25, 0,   false,   false,  false,    -12 }, // eighth note
    { "3", 2, 22050, 0.35, 300, 3500, 0.0,  529, false,   false,  false,    -10 }, // quarter note
    { "4", 3, 16538, 0.45, 350, 3000, 1.0,  0,   true,    false,  false,    -9  }, // dotted eighth
    { "5", 4, 44100, 0.68, 400, 2000, 0.0,  0,   false,   true,   true,     -8  }, // half note
};
// clang-format on

// Allpass lengths at 44100 Hz (5, 7.1, 11.3 and 12.7 ms) and their gains.
constexpr int kDiffuserLength = 221, kSmearLengths[2] = {313, 498}, kSideLength = 560;
constexpr double kDiffuserGain = 0.5, kSmearGain = 0.5, kSideGain = 0.2, kSideMix = 0.25;

double saturated (double x)
{
    return 0.7 * std::tanh (x / 0.7);
}

// A Butterworth section after the Audio EQ Cookbook, designed in double and kept in float as the engine keeps it.
struct Section
{
    float b0, b1, b2, a1, a2;
    float s1 = 0.0f, s2 = 0.0f;

    Section (bool highPass, double cornerHz)
    {
        const double w = 2.0 * M_PI * cornerHz / kRate, cosW = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0);
        const double a0 = 1.0 + alpha;
        b0 = b2 = static_cast<float> ((highPass ? 1.0 + cosW : 1.0 - cosW) / 2.0 / a0);
        b1 = static_cast<float> ((highPass ? -(1.0 + cosW) : 1.0 - cosW) / a0);
        a1 = static_cast<float> (-2.0 * cosW / a0);
        a2 = static_cast<float> ((1.0 - alpha) / a0);
    }

    Complex responseAt (double w) const
    {
        const Complex z1 = std::polar (1.0, -w), z2 = z1 * z1;
        return (double (b0) + double (b1) * z1 + double (b2) * z2) / (1.0 + double (a1) * z1 + double (a2) * z2);
    }

    // Transposed direct form II in float.
    float process (float x)
    {
        const float y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

Complex allpassAt (int length, double gain, double w)
{
    const Complex delayed = std::polar (1.0, -w * length);
    return (delayed - gain) / (1.0 - gain * delayed);
}

Complex delayAt (double samples, double w)
{
    return std::polar (1.0, -w * samples);
}

// The first and second echo of each side for a mono click of the given height, as spectra at w (radians per
// sample) with the click at time 0.
struct EchoSpectra
{
    Complex left[2], right[2];
};

EchoSpectra expectedEchoes (const RowRecipe& r, double click, double w)
{
    const Complex loopFilter =
        Section (true, r.highPassHz).responseAt (w) * Section (false, r.lowPassHz).responseAt (w);
    const double level = std::pow (10.0, r.levelDb / 20.0);
    const double height = r.saturated ? saturated (click) : click;
    const Complex once = delayAt (r.delaySamples, w), twice = once * once;
    const Complex lag = delayAt (r.rightLagSamples, w);
    const double fb = r.feedback;
    EchoSpectra e;

    if (r.width > 0.0) // ping-pong: each side feeds the other
    {
        const Complex input = height * (r.diffused ? allpassAt (kDiffuserLength, kDiffuserGain, w) : 1.0);
        const double toLeft = std::sqrt (1.0 + r.width), toRight = std::sqrt (1.0 - r.width);
        e.left[0] = level * toLeft * input * loopFilter * once;
        e.right[0] = level * toRight * input * loopFilter * once;
        e.left[1] = level * fb * toRight * input * loopFilter * loopFilter * twice;
        e.right[1] = level * fb * toLeft * input * loopFilter * loopFilter * twice;
    }
    else if (r.smeared) // mid through the smear allpasses, and a side that recirculates on its own
    {
        const Complex smear = allpassAt (kSmearLengths[0], kSmearGain, w) * allpassAt (kSmearLengths[1], kSmearGain, w);
        const Complex sideOf = kSideMix * allpassAt (kSideLength, kSideGain, w);
        const Complex mid1 = height * smear * loopFilter * once;
        const Complex side1 = sideOf * mid1;
        const Complex mid2 = fb * smear * loopFilter * mid1 * once;
        const Complex side2 = sideOf * mid2 + loopFilter * fb * side1 * once;
        e.left[0] = level * (mid1 + side1);
        e.right[0] = level * (mid1 - side1);
        e.left[1] = level * (mid2 + side2);
        e.right[1] = level * (mid2 - side2);
    }
    else // mono loop, the right side later by the lag
    {
        e.left[0] = level * height * loopFilter * once;
        e.left[1] = level * height * fb * loopFilter * loopFilter * twice;
        e.right[0] = e.left[0] * lag;
        e.right[1] = e.left[1] * lag;
    }
    return e;
}

Complex spectrumOf (const std::vector<float>& x, size_t from, size_t to, double w)
{
    Complex sum;
    for (size_t n = from; n < to; ++n)
        sum += static_cast<double> (x[n]) * delayAt (static_cast<double> (n - kClick), w);
    return sum;
}

TEST (GearRowSound, FirstTwoEchoesOfEveryUnpitchedRowFollowItsRecipe)
{
    // Small enough that gear 5's saturating loop stays linear to about 1e-5.
    constexpr float kHeight = 0.01f;
    const double kFrequenciesHz[] = {100.0, 300.0, 1000.0, 3000.0, 8000.0};

    for (const auto& r : kUnpitchedRows)
    {
        SCOPED_TRACE (testing::Message() << "gear " << r.gear);
        // Send at blend 50: the output is the echoes alone at unit wet gain. The click comes in on both channels,
        // 3 : 1, so the mono sum must halve it to kHeight. The follower is back at 0 long before the first echo.
        auto engine = makeEngine (kRate, r.row);
        const size_t d = static_cast<size_t> (r.delaySamples);
        StereoSignal in (kClick + 3 * d);
        in.left[kClick] = 1.5f * kHeight;
        in.right[kClick] = 0.5f * kHeight;
        const auto out = runStereo (*engine, in);

        EXPECT_EQ (peakAbs (out.left, 0, kClick + d), 0.0) << "nothing before the first echo";
        EXPECT_EQ (peakAbs (out.right, 0, kClick + d), 0.0) << "nothing before the first echo";

        const double tolerance = 1e-3 * kHeight * std::pow (10.0, r.levelDb / 20.0);
        for (double hz : kFrequenciesHz)
        {
            const double w = 2.0 * M_PI * hz / kRate;
            const auto expected = expectedEchoes (r, kHeight, w);
            for (int echo = 0; echo < 2; ++echo)
            {
                const size_t from = kClick + (echo + 1) * d, to = from + d;
                EXPECT_LT (std::abs (spectrumOf (out.left, from, to, w) - expected.left[echo]), tolerance)
                    << "left, echo " << echo + 1 << ", " << hz << " Hz";
                EXPECT_LT (std::abs (spectrumOf (out.right, from, to, w) - expected.right[echo]), tolerance)
                    << "right, echo " << echo + 1 << ", " << hz << " Hz";
            }
        }
    }
}

// Gear 5's loop clips softly, 0.7 tanh (x / 0.7): a full-scale click enters the saturation alone and comes back
// 0.624 high, so its first echo is a 0.01 click's echo times 0.7 tanh (1 / 0.7) / 0.7 tanh (0.01 / 0.7), about 62
// rather than 100.
TEST (GearRowSound, GearFiveClipsTheLoopSoftlyAtPointSeven)
{
    auto echoOf = [] (float height)
    {
        auto engine = makeEngine (kRate, 4);
        std::vector<float> in (kClick + 2 * 44100, 0.0f);
        in[kClick] = height;
        return runMono (*engine, in).left;
    };
    const auto loud = echoOf (1.0f), quiet = echoOf (0.01f);
    const double ratio = saturated (1.0) / saturated (0.01);
    const size_t from = kClick + 44100, to = from + 44100;
    const double peak = peakAbs (loud, from, to);
    ASSERT_GT (peak, 0.005);
    for (size_t i = from; i < to; ++i)
        ASSERT_NEAR (loud[i], ratio * quiet[i], 1e-4 * peak) << i;
}

// R at 120 bpm: quarter notes read back by two pitch-shifting readers (0.75 semitone up per pass), ping-pong
// with input gains sqrt 1.45 and sqrt 0.55, feedback 0.55 through 250 Hz ... 4.5 kHz, at -9 dB.
TEST (GearRowSound, ReverseEchoesAreItsFilteredLoopReadBackAtRisingPitch)
{
    constexpr int kDelay = 22050, kRow = 5;
    constexpr float kHeight = 0.5f;
    const size_t total = kClick + 3 * kDelay - 2000; // the first two echoes, not the third
    const float level = static_cast<float> (std::pow (10.0, -9.0 / 20.0));
    const float toLeft = std::sqrt (1.45f), toRight = std::sqrt (0.55f), feedback = 0.55f;

    auto engine = makeEngine (kRate, kRow);
    std::vector<float> in (total, 0.0f);
    in[kClick] = kHeight;
    const auto out = runMono (*engine, in);

    // The loop by hand, with the engine's grain and search sizes at 44100 Hz.
    Section highPass[2] = {{true, 250.0}, {true, 250.0}}, lowPass[2] = {{false, 4500.0}, {false, 4500.0}};
    PitchShiftReader readers[2];
    for (auto& reader : readers)
        reader.setup (0.75, kDelay, 3528, 529, 256, 2);
    std::vector<float> rings[2] = {std::vector<float> (total, 0.0f), std::vector<float> (total, 0.0f)};
    StereoSignal expected (total);
    for (size_t n = 0; n < total; ++n)
    {
        const auto i = static_cast<int64_t> (n);
        const int ringLength = static_cast<int> (total);
        const float fbLeft = readers[0].read (rings[0], ringLength, i, 0);
        const float fbRight = readers[1].read (rings[1], ringLength, i, 0);
        const float c0 = in[n] * toLeft + feedback * fbRight;
        const float c1 = in[n] * toRight + feedback * fbLeft;
        rings[0][n] = lowPass[0].process (highPass[0].process (c0));
        rings[1][n] = lowPass[1].process (highPass[1].process (c1));
        expected.left[n] = level * fbLeft;
        expected.right[n] = level * fbRight;
    }

    const size_t secondEcho = kClick + 2 * kDelay - 1000;
    const double peak = peakAbs (expected.left, 0, secondEcho);
    ASSERT_GT (peak, 0.01);
    ASSERT_GT (peakAbs (expected.left, secondEcho, total), 0.05 * peak) << "the second echo is there to compare";
    ASSERT_GT (peakAbs (expected.right, secondEcho, total), 0.05 * peak);
    for (size_t n = 0; n < total; ++n)
    {
        ASSERT_NEAR (out.left[n], expected.left[n], 2e-3 * peak) << n;
        ASSERT_NEAR (out.right[n], expected.right[n], 2e-3 * peak) << n;
    }
}
} // namespace
