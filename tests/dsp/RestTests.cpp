// The engine at rest: when it may say that nothing it holds can be heard again, what that drops, and that resting
// through silence leaves it exactly as it was.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double kRate = 44100.0;
constexpr int kBlock = 64;
constexpr float kDropped = 1.0e-5f; // -100 dBFS: the most the engine may drop by resting

// Stands for silence in a twin engine that must never rest: far below anything heard, but never exactly 0.
constexpr float kNotQuiteSilence = 1.0e-30f;

// Two engines alike, one handed exact silence (so it may rest) and one handed kNotQuiteSilence in its place (so it
// never does), block by block; their outputs are kept.
struct RestingAndAwake
{
    std::unique_ptr<DelayEngine> resting, awake;
    StereoSignal restingOut, awakeOut;

    RestingAndAwake (int row, double bpm)
        : resting (makeEngine (kRate, row, 60.0f, false))
        , awake (makeEngine (kRate, row, 60.0f, false))
    {
        for (auto* engine : {resting.get(), awake.get()})
        {
            engine->bpm = bpm;
            engine->prepare (kRate, 512); // the first voice at this tempo
        }
    }

    void change (const std::function<void (DelayEngine&)>& what)
    {
        what (*resting);
        what (*awake);
    }

    // Runs the input through both, then silence, for the given time.
    void run (const std::vector<float>& input, double seconds)
    {
        const auto total = static_cast<size_t> (seconds * kRate);
        for (size_t start = 0; start < total; start += kBlock)
            runBlock (input, start);
    }

    // Runs silence through both until the resting engine is at rest; false if it is not within the time given.
    bool runUntilRest (double limitSeconds)
    {
        for (size_t start = 0; start < static_cast<size_t> (limitSeconds * kRate); start += kBlock)
        {
            if (resting->isAtRest())
                return true;
            runBlock ({}, 0);
        }
        return false;
    }

    void runBlock (const std::vector<float>& input, size_t start)
    {
        std::vector<float> block (kBlock, 0.0f);
        for (size_t j = 0; j < kBlock && start + j < input.size(); ++j)
            block[j] = input[start + j];
        auto twin = block;
        for (auto& x : twin)
            x = x == 0.0f ? kNotQuiteSilence : x;
        append (restingOut, runMono (*resting, block, kBlock));
        append (awakeOut, runMono (*awake, twin, kBlock));
    }

    // The largest difference between the two, from sample from on.
    float largestDifference (size_t from = 0) const
    {
        float largest = 0.0f;
        for (size_t i = from; i < restingOut.size(); ++i)
            largest = std::max ({largest, std::fabs (restingOut.left[i] - awakeOut.left[i]),
                                 std::fabs (restingOut.right[i] - awakeOut.right[i])});
        return largest;
    }

    static void append (StereoSignal& to, const StereoSignal& block)
    {
        to.left.insert (to.left.end(), block.left.begin(), block.left.end());
        to.right.insert (to.right.end(), block.right.begin(), block.right.end());
    }
};

// A short sound: 10 ms of 1 kHz.
std::vector<float> shortSound (float amplitude)
{
    return sineBurst (441, 0, 441, 1000.0, kRate, amplitude);
}

// Runs silence block by block until the engine is at rest; false if it is not within the time given.
bool runUntilRest (DelayEngine& engine, double limitSeconds)
{
    for (int64_t n = 0; n < static_cast<int64_t> (limitSeconds * kRate); n += kBlock)
    {
        if (engine.isAtRest())
            return true;
        runMono (engine, std::vector<float> (kBlock, 0.0f), kBlock);
    }
    return false;
}

// Every row after a short sound at 40 bpm, where the tempo-timed rows wait longest between repeats (gear 5 three
// seconds): each repeat is still heard after the quiet stretch before it, and whatever the engine drops by resting
// (the tail below the quiet level) is below -100 dBFS. The sound is loud, or a whisper at -74 dBFS that leaves the
// follower's peak at its floor, so that only the delay lines keep the engine awake.
TEST (Rest, ComesOnlyWhenWhatItDropsIsBelowTheQuietLevel)
{
    for (const float amplitude : {0.5f, 2.0e-4f})
        for (int row = 0; row < kNumGearRows; ++row)
        {
            SCOPED_TRACE (testing::Message() << "row " << row << ", amplitude " << amplitude);
            RestingAndAwake engines (row, 40.0);
            engines.run (shortSound (amplitude), 0.1);
            EXPECT_FALSE (engines.resting->isAtRest()) << "its echoes are still to come";

            ASSERT_TRUE (engines.runUntilRest (90.0)) << "the engine comes to rest";
            engines.run ({}, 4.0); // longer than any delay
            EXPECT_LT (engines.largestDifference(), kDropped);
        }
}

// What comes after a rest comes out as from an engine that never rested: a change while at rest starts a fade or a
// ramp, and the engine stays awake until it is done (each change is followed by a sound after a quiet stretch); and
// a quiet phrase after a loud sound is ducked as the follower, its peak fallen to the floor, says.
TEST (Rest, WhatFollowsARestIsAsIfTheEngineNeverRested)
{
    const struct
    {
        const char* what;
        std::function<void (DelayEngine&)> change;
        float firstAmplitude, laterAmplitude;
        double laterSeconds;
    } cases[] = {
        {"a quiet phrase after a loud sound", [] (DelayEngine&) {}, 0.5f, 0.003f, 1.0},
        {"gear", [] (DelayEngine& e) { e.gearIndex = 1; }, 0.05f, 0.05f, 0.01},
        {"tempo", [] (DelayEngine& e) { e.bpm = 100.0; }, 0.05f, 0.05f, 0.01},
        {"blend", [] (DelayEngine& e) { e.blend = 90.0f; }, 0.05f, 0.05f, 0.01},
        {"send", [] (DelayEngine& e) { e.sendMode = true; }, 0.05f, 0.05f, 0.01},
        {"reset", [] (DelayEngine& e) { e.reset(); }, 0.05f, 0.05f, 0.01},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RestingAndAwake engines (3, 120.0);
        engines.run (shortSound (c.firstAmplitude), 1.0);
        ASSERT_TRUE (engines.runUntilRest (60.0));
        engines.run ({}, 0.2);
        ASSERT_TRUE (engines.resting->isAtRest());
        const auto from = engines.restingOut.size();

        engines.change (c.change);
        engines.run ({}, 0.01);
        EXPECT_NE (engines.resting->isAtRest(), c.firstAmplitude == c.laterAmplitude) << "a change wakes the engine";

        std::vector<float> later (static_cast<size_t> (0.5 * kRate), 0.0f);
        const auto sound = sineBurst (static_cast<size_t> (c.laterSeconds * kRate), 0,
                                      static_cast<size_t> (c.laterSeconds * kRate), 440.0, kRate, c.laterAmplitude);
        later.insert (later.end(), sound.begin(), sound.end());
        engines.run (later, 3.0);
        EXPECT_LT (engines.largestDifference (from), kDropped);
        EXPECT_GT (peakAbs (engines.restingOut.left, from + later.size() - sound.size(), engines.restingOut.size()),
                   0.001)
            << "echoes were heard";
    }
}

// At rest, silence changes nothing but a pitched voice's grain cycle, not even the engine's clock: an engine that is
// not called at all meanwhile, then told for how long, renders what follows exactly as one that was handed the
// silence.
TEST (Rest, SilenceLeavesARestingEngineExactlyAsItWas)
{
    for (int row = 0; row < kNumGearRows; ++row)
    {
        SCOPED_TRACE (row);
        auto called = makeEngine (kRate, row, 60.0f, false);
        runMono (*called, sineBurst (4410, 100, 441, 1000.0, kRate, 0.02f), kBlock);
        ASSERT_TRUE (runUntilRest (*called, 60.0));
        const auto clock = called->sampleCounter;

        auto notCalled = std::make_unique<DelayEngine> (*called);
        const auto silenceLength = static_cast<size_t> (2.5 * kRate);
        const auto silence = runMono (*called, std::vector<float> (silenceLength, 0.0f), kBlock);
        notCalled->restedFor (static_cast<int64_t> (silenceLength));
        EXPECT_EQ (peakAbs (silence.left, 0, silence.size()), 0.0);
        EXPECT_EQ (peakAbs (silence.right, 0, silence.size()), 0.0);
        EXPECT_EQ (called->sampleCounter, clock);

        const auto next = sineBurst (3 * 44100, 0, 4410, 440.0, kRate, 0.1f);
        const auto a = runMono (*called, next, kBlock);
        const auto b = runMono (*notCalled, next, kBlock);
        EXPECT_EQ (a.left, b.left);
        EXPECT_EQ (a.right, b.right);
    }
}
} // namespace
