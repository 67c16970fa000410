// Voice slots: where a new voice goes, forced fades when every slot is busy, stealing, and how released
// voices end.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 44100.0;
constexpr int kFade = 882; // 20 ms at 44100 Hz

int activeCount (const DelayEngine& engine)
{
    int count = 0;
    for (const auto& v : engine.voices)
        count += v.active ? 1 : 0;
    return count;
}

// Silent input keeps every released voice alive for far longer than these tests run.
void changeGearAndRun (DelayEngine& engine, int row, int samples)
{
    engine.gearIndex = row;
    runMono (engine, std::vector<float> (static_cast<size_t> (samples), 0.0f));
}

TEST (VoiceSlots, FullSlotsForceTheOldestVoiceToFadeAndFreeItsSlot)
{
    auto engine = makeEngine (kRate, 1);
    changeGearAndRun (*engine, 0, 1000);
    changeGearAndRun (*engine, 2, 1000);
    changeGearAndRun (*engine, 3, 1000);
    EXPECT_EQ (activeCount (*engine), 4);
    EXPECT_EQ (engine->voices[0].fadeCountdown, -1);

    // The fourth change fills the last slot; the oldest other voice (slot 0) is given a forced fade.
    changeGearAndRun (*engine, 4, 1);
    EXPECT_EQ (engine->currentVoice, 4);
    EXPECT_EQ (activeCount (*engine), 5);
    EXPECT_EQ (engine->voices[0].fadeCountdown, kFade - 1);
    for (int s = 1; s < 5; ++s)
        EXPECT_EQ (engine->voices[s].fadeCountdown, -1);

    // The fade lasts fadeLength + 1 samples, then the slot is free for the next change.
    runMono (*engine, std::vector<float> (kFade - 1, 0.0f));
    EXPECT_TRUE (engine->voices[0].active);
    runMono (*engine, std::vector<float> (1, 0.0f));
    EXPECT_FALSE (engine->voices[0].active);
    changeGearAndRun (*engine, 0, 1);
    EXPECT_EQ (engine->currentVoice, 0);
}

TEST (VoiceSlots, ForcedFadeGoesFromFullGainToExactlyZero)
{
    // Gear 1 ringing with the echo of a tone while every slot fills up: its output falls linearly to 0 over
    // fadeLength + 1 samples. A twin engine whose voice is spared the fade gives the full-gain reference; the
    // other voices are silent (they started after the tone).
    auto engine = makeEngine (kRate, 0);
    runMono (*engine, sineBurst (6000, 1000, 5000, 300.0, kRate));
    for (int row : {1, 2, 3, 4})
        changeGearAndRun (*engine, row, 1); // the last start gives slot 0 its forced fade
    ASSERT_EQ (engine->voices[0].fadeCountdown, kFade - 1);
    auto spared = std::make_unique<DelayEngine> (*engine);
    spared->voices[0].fadeCountdown = -1;

    const auto faded = runMono (*engine, std::vector<float> (kFade + 10, 0.0f));
    const auto full = runMono (*spared, std::vector<float> (kFade + 10, 0.0f));
    for (int k = 1; k <= kFade; ++k) // k samples into the fade
        ASSERT_FLOAT_EQ (faded.left[k - 1], full.left[k - 1] * static_cast<float> (kFade - k) / kFade) << k;
    EXPECT_GT (std::fabs (full.left[kFade - 1]), 1e-3f);
    EXPECT_EQ (faded.left[kFade - 1], 0.0f);
    EXPECT_EQ (peakAbs (faded.left, kFade - 1, faded.size()), 0.0);
    EXPECT_FALSE (engine->voices[0].active);
}

TEST (VoiceSlots, ASecondQuickChangeStealsTheFadingVoice)
{
    auto engine = makeEngine (kRate, 1);
    for (int row : {0, 2, 3})
        changeGearAndRun (*engine, row, 1000);
    changeGearAndRun (*engine, 4, 100);
    ASSERT_GE (engine->voices[0].fadeCountdown, 0); // slot 0 is fading out

    // Within the fade, every slot is still busy: the fading voice is overwritten at once, and the oldest of the
    // others (slot 1) gets the forced fade instead.
    engine->gearIndex = 5;
    runMono (*engine, std::vector<float> (1, 0.0f));
    EXPECT_EQ (engine->currentVoice, 0);
    EXPECT_EQ (engine->voices[0].gearIndex, 5);
    EXPECT_EQ (engine->voices[0].fadeCountdown, -1);
    EXPECT_EQ (engine->voices[1].fadeCountdown, kFade - 1);
}

TEST (VoiceSlots, ResetStartsOverInSlotZero)
{
    auto engine = makeEngine (kRate, 1);
    for (int row : {0, 2})
        changeGearAndRun (*engine, row, 700);
    engine->gearIndex = 4;
    engine->reset();
    EXPECT_EQ (engine->currentVoice, 0);
    EXPECT_EQ (activeCount (*engine), 1);
    EXPECT_EQ (engine->voices[0].gearIndex, 4);
    EXPECT_EQ (engine->voices[0].startIndex, engine->sampleCounter);
    EXPECT_EQ (engine->sampleCounter, 1400); // reset keeps the clock running
}

// Index of the first sample after which the voice in the slot is no longer active.
int64_t endOfVoice (DelayEngine& engine, int slot, const std::vector<float>& input)
{
    for (size_t i = 0; i < input.size(); ++i)
    {
        float l = input[i], r = 0.0f;
        float* channels[2] = {&l, &r};
        engine.process (channels, 1, 1);
        if (!engine.voices[slot].active)
            return engine.sampleCounter - 1;
    }
    return -1;
}

TEST (VoiceSlots, ReleasedVoiceEndsAfterARunOfSilenceAsLongAsItsDelay)
{
    // A voice released at sample 0 with nothing left to play counts silent samples once its input has faded out
    // (input index past 882) and ends after more than offset + 64 + D of them. An unpitched voice's input index is
    // D behind; a pitched one takes its input undelayed but waits a resplice search and a grain longer (529 + 3528),
    // since its readers look back that much further than D.
    const struct
    {
        const char* gear;
        int row;
        int64_t lastSample;
    } cases[] = {
        {"1", 0, kFade + 4851 + 1 + (0 + 64 + 4851)},
        {"3", 2, kFade + 22050 + 1 + (529 + 64 + 22050)},
        {"R", 5, kFade + 1 + (0 + 64 + 22050 + 529 + 3528)},
    };
    for (const auto& c : cases)
    {
        auto engine = makeEngine (kRate, c.row);
        engine->gearIndex = c.row == 0 ? 1 : 0;
        EXPECT_EQ (endOfVoice (*engine, 0, std::vector<float> (50000, 0.0f)), c.lastSample) << "gear " << c.gear;
    }
}

TEST (VoiceSlots, ALoudSampleRestartsTheSilenceCount)
{
    // Gear 2 (11025 samples, feedback 0.2) holding a click when released: its repeats keep arriving after the
    // input has faded out, and each loud one restarts the count.
    auto engine = makeEngine (kRate, 1);
    std::vector<float> click (2000, 0.0f);
    click[1900] = 1.0f;
    runMono (*engine, click);
    engine->gearIndex = 0;

    const float level = engine->voices[0].level;
    std::vector<float> silence (200000, 0.0f);
    int64_t lastLoud = -1, end = -1;
    for (size_t i = 0; i < silence.size() && end < 0; ++i)
    {
        float l = 0.0f, r = 0.0f;
        float* channels[2] = {&l, &r};
        engine->process (channels, 1, 1);
        // Send at blend 50 and no ducking by now: the output is the voice's signal times its level.
        if (std::max (std::fabs (l), std::fabs (r)) >= 1e-5f * level)
            lastLoud = engine->sampleCounter - 1;
        if (!engine->voices[0].active)
            end = engine->sampleCounter - 1;
    }
    const int64_t countFrom = 2000 + kFade + 11025; // the input has fully faded out after this sample
    ASSERT_GT (lastLoud, countFrom);
    EXPECT_EQ (end, lastLoud + 64 + 11025 + 1);
}
} // namespace
