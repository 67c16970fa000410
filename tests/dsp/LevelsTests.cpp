// The wet and dry gain ramps, the mono input path and the singer-level follower.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double kRate = 44100.0;

TEST (GainRamps, BlendReachesItsGainExactlyOneWetRampLaterAndRestartsMidway)
{
    auto engine = makeEngine (kRate, 0, 50.0f);
    engine->blend = 100.0f;
    runMono (*engine, std::vector<float> (1322, 0.0f));
    EXPECT_NE (engine->wetRamp.current, blendToGain (100.0f));
    runMono (*engine, std::vector<float> (1, 0.0f));
    EXPECT_EQ (engine->wetRamp.current, blendToGain (100.0f)); // 1323 samples at 44100 Hz, exactly

    // A new target mid-ramp starts over from the present gain for the full length.
    engine->blend = 0.0f;
    runMono (*engine, std::vector<float> (600, 0.0f));
    engine->blend = 25.0f;
    runMono (*engine, std::vector<float> (1322, 0.0f));
    EXPECT_NE (engine->wetRamp.current, 0.25f);
    runMono (*engine, std::vector<float> (1, 0.0f));
    EXPECT_EQ (engine->wetRamp.current, 0.25f);
}

TEST (GainRamps, SendRemovesTheDryExactlyOneDryRampLaterAndInsertBringsItBack)
{
    // Gear 1's echo is 4851 samples away, so the output below is the dry signal alone.
    auto engine = makeEngine (kRate, 0, 50.0f, false);
    engine->sendMode = true;
    auto out = runMono (*engine, std::vector<float> (1000, 0.5f), 64);
    EXPECT_FLOAT_EQ (out.left[0], 0.5f * (1.0f - 1.0f / 882.0f)); // the first sample already carries one step
    EXPECT_GT (out.left[880], 0.0f);
    EXPECT_EQ (out.left[881], 0.0f); // 882 samples at 44100 Hz
    EXPECT_EQ (peakAbs (out.left, 881, 1000), 0.0);

    engine->sendMode = false;
    out = runMono (*engine, std::vector<float> (1000, 0.5f), 64);
    EXPECT_LT (out.left[880], 0.5f);
    EXPECT_EQ (out.left[881], 0.5f);
}

TEST (MonoInput, FeedsBothDrySidesAndWritesBothOutputs)
{
    auto engine = makeEngine (kRate, 0, 50.0f, false);
    std::vector<float> left (512), right (512, 99.0f); // the right buffer holds junk on entry
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = std::sin (0.01f * static_cast<float> (i));
    const auto input = left;
    float* channels[2] = {left.data(), right.data()};
    engine->process (channels, 1, 512);
    EXPECT_EQ (left, input); // no echo has arrived yet: both sides are the dry mono input
    EXPECT_EQ (right, input);
}

TEST (SingerFollower, SilenceLeavesThePeakAtTheFloorAndTheEnvelopeAtZero)
{
    auto engine = makeEngine (kRate, 4);
    runMono (*engine, std::vector<float> (44100, 0.0f));
    EXPECT_EQ (engine->singerPeakDb, -70.0f);
    EXPECT_EQ (engine->singerEnvelope, 0.0f);
}

TEST (SingerFollower, SteadyToneHoldsThePeakThenReleasesOverAnEighthNote)
{
    auto engine = makeEngine (kRate, 4);
    runMono (*engine, sineBurst (22050, 0, 22050, 440.0, kRate, 0.1f)); // peaks at -20 dBFS
    EXPECT_NEAR (engine->singerPeakDb, -20.0f, 0.05f);
    EXPECT_GT (engine->singerEnvelope, 0.95f);

    // Silence: a linear fall of 1 / (0.25 s x 44100) per sample at 120 bpm, and the peak loses 3 dB per second.
    const float envelopeAtStop = engine->singerEnvelope;
    const float peakAtStop = engine->singerPeakDb;
    runMono (*engine, std::vector<float> (8820, 0.0f)); // 0.2 s
    EXPECT_NEAR (engine->singerEnvelope, envelopeAtStop - 8820.0f / 11025.0f, 1e-3f);
    runMono (*engine, std::vector<float> (2250, 0.0f)); // just past 0.25 s (float rounding of the steps)
    EXPECT_EQ (engine->singerEnvelope, 0.0f);
    runMono (*engine, std::vector<float> (33030, 0.0f)); // 1 s in all
    EXPECT_NEAR (engine->singerPeakDb, peakAtStop - 3.0f, 0.05f);
}

// Presence is 0 while the input is 30 dB or more below its recent peak and rises linearly to 1 at 12 dB below
// it. A steady level after a louder one: the envelope falls to the presence and then follows it, which creeps up
// as the peak decays by 3 dB per second (0.9 dB in the 0.3 s measured here).
TEST (SingerFollower, PresenceRisesOverEighteenDbFromThirtyBelowThePeak)
{
    const struct
    {
        double dropDb, presence;
    } cases[] = {{6.0, 1.0}, {21.0, (30.0 - 21.0 + 0.9) / 18.0}, {27.0, (30.0 - 27.0 + 0.9) / 18.0}, {32.0, 0.0}};
    for (const auto& c : cases)
    {
        auto engine = makeEngine (kRate, 4);
        engine->bpm = 300.0; // the quickest release, 0.12 s, so the envelope has reached the presence
        runMono (*engine, std::vector<float> (4410, 0.5f));
        runMono (*engine, std::vector<float> (13230, 0.5f * static_cast<float> (std::pow (10.0, -c.dropDb / 20.0))));
        EXPECT_NEAR (engine->singerEnvelope, c.presence, 5e-3) << c.dropDb << " dB below the peak";
    }
}

TEST (SingerFollower, ReleaseTimeFollowsTheTempoWithinItsLimits)
{
    const struct
    {
        double bpm, releaseSeconds;
    } cases[] = {{120.0, 0.25}, {100.0, 0.3}, {75.0, 0.4}, {40.0, 0.4}, {250.0, 0.12}, {300.0, 0.12}};
    for (const auto& c : cases)
    {
        auto engine = makeEngine (kRate, 1);
        engine->bpm = c.bpm;
        runMono (*engine, std::vector<float> (64, 0.0f));
        EXPECT_FLOAT_EQ (engine->releasePerSample, static_cast<float> (1.0 / (c.releaseSeconds * kRate)))
            << c.bpm << " bpm";
    }
}

// An infinite sample must not pin the peak (which would switch ducking off for good); NaN counts as silence.
TEST (SingerFollower, NonFiniteSamplesCountAsSilence)
{
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::nanf ("")})
    {
        SCOPED_TRACE (bad);
        auto engine = makeEngine (kRate, 4);
        auto tone = sineBurst (8820, 0, 8820, 440.0, kRate, 0.1f);
        tone[4410] = bad;
        runMono (*engine, tone);
        EXPECT_TRUE (std::isfinite (engine->singerPeakDb));
        EXPECT_NEAR (engine->singerPeakDb, -20.0f, 0.05f);
        EXPECT_GT (engine->singerEnvelope, 0.95f); // still ducking
    }
}
} // namespace
