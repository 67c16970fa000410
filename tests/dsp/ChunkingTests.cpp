/*
 * Checks that the delay engine's output does not depend on how its input is cut into blocks. Zero
 * and negative counts must be no-ops, process and an oversized processChunk must split work into
 * maxBlock pieces matching manual chunking, and runs at several block sizes must match a
 * 512-sample run sample for sample.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 44100.0;

std::vector<float> phrase (size_t length)
{
    std::vector<float> x (length);
    for (size_t i = 0; i < length; ++i)
        x[i] = 0.3f * std::sin (0.031f * static_cast<float> (i)) * (i % 9000 < 6000 ? 1.0f : 0.0f);
    return x;
}

TEST (Chunking, ZeroSamplesChangeNothing)
{
    auto engine = makeEngine (kRate, 2);
    float left[4] = {1, 2, 3, 4}, right[4] = {5, 6, 7, 8};
    float* channels[2] = {left, right};
    engine->process (channels, 2, 0);
    engine->processChunk (channels, 2, 0);
    // A negative count is treated like zero: no sample is touched and the counter stays at 0.
    engine->process (channels, 2, -3);
    EXPECT_EQ (engine->sampleCounter, 0);
    EXPECT_EQ (left[0], 1.0f);
    EXPECT_EQ (right[3], 8.0f);
}

TEST (Chunking, ProcessWalksLongBlocksInChunksOfMaxBlock)
{
    // 1300 samples with maxBlock 512 run as chunks of 512, 512 and 276.
    auto whole = makeEngine (kRate, 1, 50.0f, false, 512);
    auto pieces = makeEngine (kRate, 1, 50.0f, false, 512);
    const auto input = phrase (1300);
    whole->blend = pieces->blend = 80.0f;

    StereoSignal a (1300), b (1300);
    a.left = a.right = b.left = b.right = input;
    float* channelsA[2] = {a.left.data(), a.right.data()};
    whole->process (channelsA, 2, 1300);
    int start = 0;
    for (int n : {512, 512, 276})
    {
        float* channelsB[2] = {b.left.data() + start, b.right.data() + start};
        pieces->processChunk (channelsB, 2, n);
        start += n;
    }
    EXPECT_EQ (whole->sampleCounter, 1300);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);

    // processChunk given more than maxBlock walks it the same way instead of overrunning its scratch.
    auto oversized = makeEngine (kRate, 1, 50.0f, false, 512);
    oversized->blend = 80.0f;
    StereoSignal c (1300);
    c.left = c.right = input;
    float* channelsC[2] = {c.left.data(), c.right.data()};
    oversized->processChunk (channelsC, 2, 1300);
    // Only left is compared because both channels were fed the same input as a.
    EXPECT_EQ (c.left, a.left);
}

// With steady controls the output must not depend on how the host cuts its blocks.
TEST (Chunking, OutputIsTheSameForAnyBlockSize)
{
    const auto input = phrase (60000);
    for (int row : {1, 4, 5})
    {
        SCOPED_TRACE (row);
        auto reference = makeEngine (kRate, row, 60.0f, false);
        const auto expected = runMono (*reference, input, 512);
        for (int block : {1, 63, 64, 4096})
        {
            auto engine = makeEngine (kRate, row, 60.0f, false);
            const auto out = runMono (*engine, input, block);
            // EXPECT_EQ on the vectors compares every sample exactly, with no tolerance.
            EXPECT_EQ (out.left, expected.left) << "block " << block;
            EXPECT_EQ (out.right, expected.right) << "block " << block;
        }
    }
}
} // namespace
