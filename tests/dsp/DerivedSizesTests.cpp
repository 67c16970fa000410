/*
 * Checks the buffer sizes, ramp lengths and starting state the delay engine derives from its
 * sample rate and block size, and its fallback for unusable rates and blocks.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// In both rows maxDelay is three seconds of samples, historySize is maxDelay plus 2, ringSize is
// historySize plus fadeLength (132302 + 882 = 133184), and dryLength equals fadeLength.
struct ExpectedSizes
{
    double rate;
    int maxDelay, historySize, ringSize, fadeLength, grainLength, searchRange, correlationLength, correlationStep;
    int wetLength, dryLength;
    int diffuser, smear1, smear2, side;
};

// 0.005 x 44100 = 220.5 must round away from zero to 221 (round-half-even would give 220).
const ExpectedSizes kSizes[] = {
    {44100.0, 132300, 132302, 133184, 882, 3528, 529, 256, 2, 1323, 882, 221, 313, 498, 560},
    {48000.0, 144000, 144002, 144962, 960, 3840, 576, 278, 2, 1440, 960, 240, 341, 542, 610},
};

TEST (DerivedSizes, MatchTheTableAtCommonRates)
{
    for (const auto& e : kSizes)
    {
        SCOPED_TRACE (e.rate);
        const auto engine = makeEngine (e.rate, 2);
        EXPECT_EQ (engine->maxDelay, e.maxDelay);
        EXPECT_EQ (engine->historySize, e.historySize);
        EXPECT_EQ (engine->ringSize, e.ringSize);
        EXPECT_EQ (engine->fadeLength, e.fadeLength);
        EXPECT_EQ (engine->grainLength, e.grainLength);
        EXPECT_EQ (engine->searchRange, e.searchRange);
        EXPECT_EQ (engine->correlationLength, e.correlationLength);
        EXPECT_EQ (engine->correlationStep, e.correlationStep);
        EXPECT_EQ (engine->wetRamp.length, e.wetLength);
        EXPECT_EQ (engine->dryRamp.length, e.dryLength);
        EXPECT_EQ (engine->history.size(), static_cast<size_t> (e.historySize));
        // Every voice slot is checked, active or not, since each carries its own rings and allpass
        // stages.
        for (const auto& voice : engine->voices)
        {
            EXPECT_EQ (voice.rings[0].size(), static_cast<size_t> (e.ringSize));
            EXPECT_EQ (voice.rings[1].size(), static_cast<size_t> (e.ringSize));
            EXPECT_EQ (voice.diffuser.length, e.diffuser);
            EXPECT_EQ (voice.smearStages[0].length, e.smear1);
            EXPECT_EQ (voice.smearStages[1].length, e.smear2);
            EXPECT_EQ (voice.sideAllpass.length, e.side);
            EXPECT_FLOAT_EQ (voice.sideAllpass.gain, 0.2f);
            EXPECT_FLOAT_EQ (voice.diffuser.gain, 0.5f);
        }
    }
}

TEST (DerivedSizes, PrepareStartsCleanWithTheFirstVoiceInSlotZero)
{
    const auto engine = makeEngine (44100.0, 3, 75.0f, false);
    EXPECT_EQ (engine->sampleCounter, 0);
    EXPECT_EQ (engine->currentVoice, 0);
    EXPECT_TRUE (engine->voices[0].active);
    // The second makeEngine argument becomes the first voice's gearIndex, and the third is the
    // blend that sets the wet gain below.
    EXPECT_EQ (engine->voices[0].gearIndex, 3);
    for (int s = 1; s < DelayEngine::kNumVoices; ++s)
        EXPECT_FALSE (engine->voices[s].active);
    EXPECT_FLOAT_EQ (engine->singerPeakDb, -70.0f);
    EXPECT_EQ (engine->singerEnvelope, 0.0f);
    // Both gains start at their targets without ramping.
    EXPECT_EQ (engine->wetRamp.current, blendToGain (75.0f));
    EXPECT_EQ (engine->wetRamp.remaining, 0);
    EXPECT_EQ (engine->dryRamp.current, 1.0f);
    // 220.5 samples is 5 ms at 44100 Hz, used here unrounded; the coefficient is 1 - exp(-1 /
    // samples).
    EXPECT_NEAR (engine->attackCoefficient, 1.0 - std::exp (-1.0 / 220.5), 1e-7);
    // The peak falls by 3 per 44100 samples, that is 3 per second at this rate.
    EXPECT_FLOAT_EQ (engine->peakDecayPerSample, 3.0f / 44100.0f);
}

TEST (DerivedSizes, UnusableRatesAndBlocksFallBack)
{
    // A rate of 0 (or below, or not a number) is treated as 44100; a block below 1 as 1.
    for (double rate : {0.0, -48000.0, std::nan (""), HUGE_VAL})
    {
        SCOPED_TRACE (rate);
        const auto engine = makeEngine (rate, 2, 50.0f, true, 0);
        EXPECT_EQ (engine->sampleRate, 44100.0);
        EXPECT_EQ (engine->maxDelay, 132300);
        EXPECT_EQ (engine->maxBlock, 1);
        // mono holds one sample here, matching the fallback block of 1.
        EXPECT_EQ (engine->mono.size(), 1u);
    }
}
} // namespace
