// The audio thread must never allocate. Every heap allocation made on this thread between arm() and disarm() is
// counted (see AllocationCounter.h), and they are called only around processBlock and processBlockBypassed.
#include "AllocationCounter.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
namespace counter = testsupport::AllocationCounter;

std::atomic<long> allocationsWhileArmed{0};

// Counting runs on this thread from arm() to disarm(); what it counts adds up here.
void arm()
{
    static const bool watching = counter::watchThisProgram(); // a blind counter fails the probe below
    (void)watching;
    counter::start();
}

void disarm()
{
    allocationsWhileArmed += counter::stop();
}
} // namespace

namespace
{
// Drives one processor through a scripted session: every block is processed with allocation counting armed, and
// everything a host does between blocks (parameter and tempo changes) happens disarmed.
struct CountingSession
{
    ProcessorHarness h;
    FakePlayHead playHead;
    juce::AudioBuffer<float> buffer{2, 8192};
    juce::Random random{42};

    CountingSession (int preparedBlock, bool mono = false)
    {
        if (mono)
            h.useMonoInput();
        h.processor->setPlayHead (&playHead);
        h.prepare (48000.0, preparedBlock);
    }

    void block (int numSamples, bool bypassed = false)
    {
        // Resizing within the allocated size keeps the storage (JUCE's avoidReallocating); it happens disarmed anyway.
        buffer.setSize (2, numSamples, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);

        arm();
        if (bypassed)
            h.processor->processBlockBypassed (buffer, h.midi);
        else
            h.processor->processBlock (buffer, h.midi);
        disarm();
    }

    void blocks (int count, int numSamples)
    {
        for (int i = 0; i < count; ++i)
            block (numSamples);
    }
};
} // namespace

TEST (Realtime, ProcessingNeverAllocates)
{
    // Make sure the counter works at all before trusting a zero from it. The volatile pointer keeps the compiler
    // from leaving out an allocation nothing reads.
    arm();
    int* volatile probe = new int (3);
    disarm();
    delete probe;
    ASSERT_EQ (allocationsWhileArmed.exchange (0), 1);

    for (bool mono : {false, true})
    {
        CountingSession s (256, mono);
        s.blocks (4, 256); // Neutral

        for (int gear = 1; gear <= paramdefs::kGearReverse; ++gear)
        {
            s.h.setGear (gear); // leaving Neutral, then gear to gear
            s.blocks (30, 256);
        }

        // Every gear change in quick succession: all five voice slots busy, slots stolen.
        for (int round = 0; round < 3; ++round)
            for (int gear = 1; gear <= paramdefs::kGearReverse; ++gear)
            {
                s.h.setGear (gear);
                s.block (64);
            }

        // Tempo changes, sensible and not, while the tempo-timed gears run.
        s.h.setGear (3);
        for (double bpm : {90.0, 140.0, 0.0, -3.0, 1e9, 20.0, 500.0, std::numeric_limits<double>::quiet_NaN()})
        {
            s.playHead.bpm = bpm;
            s.blocks (3, 256);
        }
        s.playHead.bpm.reset();

        // Blend and mode ramps, fades into and out of Neutral, a reversal in mid-fade.
        s.h.setBlend (90.0f);
        s.h.setSend (true);
        s.blocks (4, 256);
        s.h.setGear (paramdefs::kGearNeutral);
        s.blocks (2, 256);
        s.h.setGear (2);
        s.blocks (10, 256);
        s.h.setGear (paramdefs::kGearNeutral);
        s.blocks (10, 256);

        // Bypass, and back into a gear.
        s.h.setGear (5);
        s.block (256, true);
        s.block (256, true);
        s.blocks (4, 256);

        // A host's reset (the CLAP client calls it on the audio thread), and the block that clears the engine.
        arm();
        s.h.processor->reset();
        disarm();
        s.blocks (2, 256);

        // Blocks longer than the prepared one, engaged and fading, and odd lengths.
        s.blocks (2, 8192);
        s.h.setGear (paramdefs::kGearNeutral);
        s.block (8192);
        s.h.setGear (paramdefs::kGearReverse);
        s.block (8192);
        for (int n : {0, 1, 3, 255, 257, 1000})
            s.block (n);

        EXPECT_EQ (allocationsWhileArmed.exchange (0), 0) << (mono ? "mono input" : "stereo input");
    }
}
