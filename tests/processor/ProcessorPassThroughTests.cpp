// Neutral, bypass and unusable buffers: the paths on which the processor must hand the input back bit for bit,
// or silence, whatever the delay engine would do.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
bool sameBits (const float* a, const float* b, int n)
{
    return std::memcmp (a, b, sizeof (float) * static_cast<size_t> (n)) == 0;
}

// Noise with the awkward values a pass-through must not touch: signed zero, a denormal, huge, NaN and infinity, in
// samples 1 to 5 of the first two channels.
constexpr int kAwkwardSamples = 6;

juce::AudioBuffer<float> awkwardBuffer (int channels, int samples, int seed)
{
    jassert (channels >= 2 && samples >= kAwkwardSamples);
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    buffer.setSample (0, 1, -0.0f);
    buffer.setSample (0, 2, std::numeric_limits<float>::denorm_min());
    buffer.setSample (1, 3, 3.0e38f);
    buffer.setSample (0, 4, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (1, 5, -std::numeric_limits<float>::infinity());
    return buffer;
}

// Lets the main input bus be disabled, which the real processor refuses, to reach the "no input channel" path.
struct AnyLayoutProcessor : TarnwickProcessor
{
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};
} // namespace

TEST (ProcessorPassThrough, NeutralIsExactAndSilencesChannelsFromTheThirdOn)
{
    ProcessorHarness h;
    h.prepare (44100.0, 256);

    for (int blockSize : {1, 64, 256, 1000})
    {
        // One block, or as many one-sample blocks as it takes for every awkward value to pass through.
        const int length = std::max (blockSize, kAwkwardSamples);
        const auto input = awkwardBuffer (4, length, blockSize);

        for (int start = 0; start < length; start += blockSize)
        {
            juce::AudioBuffer<float> block (4, blockSize);
            for (int c = 0; c < 4; ++c)
                block.copyFrom (c, 0, input, c, start, blockSize);

            h.processor->processBlock (block, h.midi);
            for (int c = 0; c < 2; ++c)
                EXPECT_TRUE (sameBits (block.getReadPointer (c), input.getReadPointer (c, start), blockSize))
                    << "block size " << blockSize << ", channel " << c << ", from sample " << start;
            for (int c = 2; c < 4; ++c)
                EXPECT_EQ (block.findMinMax (c, 0, blockSize), juce::Range<float> (0.0f, 0.0f)) << blockSize;
        }
    }
}

TEST (ProcessorPassThrough, MonoInputIsHeardUnchangedOnBothSides)
{
    ProcessorHarness h;
    h.useMonoInput();
    ASSERT_EQ (h.processor->getMainBusNumInputChannels(), 1);
    h.prepare();

    auto input = awkwardBuffer (2, 300, 7);
    input.clear (1, 0, 300);
    auto buffer = input;
    buffer.getWritePointer (1)[10] = 5.0f; // whatever the host left in the unused channel is replaced
    h.processor->processBlock (buffer, h.midi);
    EXPECT_TRUE (sameBits (buffer.getReadPointer (0), input.getReadPointer (0), 300));
    EXPECT_TRUE (sameBits (buffer.getReadPointer (1), input.getReadPointer (0), 300));

    // A block the host marked as clear stays clear on both sides.
    juce::AudioBuffer<float> quiet (2, 64);
    quiet.clear();
    h.processor->processBlock (quiet, h.midi);
    EXPECT_TRUE (quiet.hasBeenCleared());
}

TEST (ProcessorPassThrough, BypassPassesTheInputInNeutralAndInAGear)
{
    for (int gear : {paramdefs::kGearNeutral, 3, paramdefs::kGearReverse})
    {
        ProcessorHarness h;
        h.setGear (gear);
        h.prepare();
        for (int block = 0; block < 4; ++block)
        {
            auto input = awkwardBuffer (3, 512, block);
            auto buffer = input;
            h.processor->processBlockBypassed (buffer, h.midi);
            EXPECT_TRUE (sameBits (buffer.getReadPointer (0), input.getReadPointer (0), 512)) << gear;
            EXPECT_TRUE (sameBits (buffer.getReadPointer (1), input.getReadPointer (1), 512)) << gear;
            EXPECT_EQ (buffer.getMagnitude (2, 0, 512), 0.0f) << gear;
        }
    }

    // In Neutral a bypassed stretch between processed blocks changes nothing.
    ProcessorHarness h;
    h.prepare();
    const auto input = noise (4096, 3);
    const auto output = h.run (input, 256, [] (int start) { return start >= 1024 && start < 2048; });
    EXPECT_EQ (output, input);
}

TEST (ProcessorPassThrough, UnusableBuffersComeOutSilent)
{
    for (int gear : {paramdefs::kGearNeutral, 1})
    {
        ProcessorHarness h;
        h.setGear (gear);
        h.prepare();

        juce::AudioBuffer<float> single (1, 128);
        single.getWritePointer (0)[5] = 0.5f;
        h.processor->processBlock (single, h.midi);
        EXPECT_EQ (single.getMagnitude (0, 128), 0.0f) << gear;

        single.getWritePointer (0)[5] = 0.5f;
        h.processor->processBlockBypassed (single, h.midi);
        EXPECT_EQ (single.getMagnitude (0, 128), 0.0f) << gear;

        juce::AudioBuffer<float> empty (2, 0);
        h.processor->processBlock (empty, h.midi);
        h.processor->processBlockBypassed (empty, h.midi);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    AnyLayoutProcessor processor;
    ASSERT_TRUE (processor.getBus (true, 0)->enable (false));
    ASSERT_EQ (processor.getMainBusNumInputChannels(), 0);
    processor.prepareToPlay (44100.0, 512);
    juce::MidiBuffer midi;
    for (bool bypassed : {false, true})
    {
        auto buffer = awkwardBuffer (2, 512, 1);
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    }
}
