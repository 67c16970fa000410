#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST (DelaySamples, EveryRowAt120Bpm)
{
    const auto engine = makeEngine (44100.0, 0);
    // Row 3's 16537.5 rounds away from zero.
    const int expected[kNumGearRows] = {4851, 11025, 22050, 16538, 44100, 22050};
    for (int row = 0; row < kNumGearRows; ++row)
        EXPECT_EQ (engine->delaySamplesFor (row, 120.0), expected[row]) << "row " << row;
}

TEST (DelaySamples, TempoIsClampedTo40To300ForEveryRow)
{
    const auto engine = makeEngine (44100.0, 0);
    EXPECT_EQ (engine->delaySamplesFor (4, 40.0), engine->maxDelay); // two beats at 40 bpm: exactly 3 s
    for (int row = 0; row < kNumGearRows; ++row)
    {
        SCOPED_TRACE (row);
        EXPECT_EQ (engine->delaySamplesFor (row, 20.0), engine->delaySamplesFor (row, 40.0));
        EXPECT_EQ (engine->delaySamplesFor (row, 0.0), engine->delaySamplesFor (row, 40.0));
        EXPECT_EQ (engine->delaySamplesFor (row, 500.0), engine->delaySamplesFor (row, 300.0));
        EXPECT_EQ (engine->delaySamplesFor (row, HUGE_VAL), engine->delaySamplesFor (row, 300.0));
        EXPECT_EQ (engine->delaySamplesFor (row, std::nan ("")), engine->delaySamplesFor (row, 120.0));
        EXPECT_LE (engine->delaySamplesFor (row, 40.0), engine->maxDelay);
    }
}

// A tempo change restarts the voice only when the delay moves by more than 1 %: on row 2 (22050 samples at
// 120 bpm) that is more than 220.5 samples.
TEST (TempoFollow, RestartsTheVoiceOnlyPastOnePercent)
{
    struct Case
    {
        int row;
        double newBpm;
        bool restarts;
    };
    const Case cases[] = {
        {2, 119.0, false}, // 22235: 185 samples longer
        {2, 121.0, false}, // 21868: 182 shorter
        {2, 118.0, true},  // 374 longer
        {2, 122.0, true},  // 361 shorter
        {0, 60.0, false},  // gear 1's fixed delay never follows the tempo
        {5, 110.0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "row " << c.row << " at " << c.newBpm);
        auto engine = makeEngine (44100.0, c.row);
        runMono (*engine, std::vector<float> (600, 0.1f));
        const int slotBefore = engine->currentVoice;
        const auto startBefore = engine->voices[slotBefore].startIndex;

        engine->bpm = c.newBpm;
        runMono (*engine, std::vector<float> (100, 0.1f));
        EXPECT_EQ (engine->currentVoice != slotBefore, c.restarts);
        if (c.restarts)
        {
            EXPECT_EQ (engine->voices[engine->currentVoice].delaySamples, engine->delaySamplesFor (c.row, c.newBpm));
            EXPECT_EQ (engine->voices[slotBefore].fadeOutStart, 600); // the old voice was released, not cut
        }
        else
        {
            EXPECT_EQ (engine->voices[slotBefore].startIndex, startBefore);
        }
    }
}

TEST (BlendToGain, MapsTheBlendRangeAndSurvivesBadValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float blend, gain;
    } cases[] = {
        {-5.0f, 0.0f},       {0.0f, 0.0f},           {25.0f, 0.25f},       {50.0f, 1.0f},
        {75.0f, 1.4125376f}, {100.0f, 1.9952623f},   {150.0f, 1.9952623f}, {inf, 1.9952623f},
        {-inf, 0.0f},        {std::nanf (""), 1.0f}, // a corrupt blend falls back to the default blend's 0 dB
    };
    for (const auto& c : cases)
        EXPECT_NEAR (blendToGain (c.blend), c.gain, 1e-6f) << "blend " << c.blend;

    // The two halves meet at 50 without a step.
    EXPECT_NEAR (blendToGain (49.999f), blendToGain (50.001f), 1e-4f);
}
} // namespace
