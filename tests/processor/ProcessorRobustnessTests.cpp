// Whatever a host throws at it (odd sample rates, block sizes, tempos, NaN and infinite samples) the processor
// neither crashes nor blows up: every output sample is finite wherever the input sample at the same place was.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Loud noise with a NaN, both infinities and a denormal in it.
std::array<std::vector<float>, 2> hostileInput (int length)
{
    auto signal = noise (length, 11);
    for (auto& channel : signal)
    {
        channel[static_cast<size_t> (length / 5)] = kNaN;
        channel[static_cast<size_t> (length / 4)] = kInf;
        channel[static_cast<size_t> (length / 3)] = -kInf;
        channel[static_cast<size_t> (length / 2)] = std::numeric_limits<float>::denorm_min();
    }
    return signal;
}

// Samples that are not finite, or louder than any echo of the input could be, where the input was finite.
int blownUpSamples (const std::array<std::vector<float>, 2>& input, const std::array<std::vector<float>, 2>& output)
{
    int count = 0;
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < input[c].size(); ++i)
            if (std::isfinite (input[0][i]) && std::isfinite (input[1][i]) && !(std::abs (output[c][i]) < 20.0f))
                ++count;
    return count;
}

// Steps through every gear, Neutral first and last, in blocks of blockSize.
std::array<std::vector<float>, 2>
throughEveryGear (ProcessorHarness& h, const std::array<std::vector<float>, 2>& input, int blockSize)
{
    const int length = static_cast<int> (input[0].size());
    const int stretch = length / 8;
    return h.run (input, blockSize,
                  [&h, stretch] (int start)
                  {
                      h.setGear (std::min (start / std::max (1, stretch), 7) % 7);
                      return false;
                  });
}
} // namespace

TEST (ProcessorRobustness, OddSampleRatesAndBlockSizes)
{
    const double rates[] = {-1.0, 0.0, 1.0, 100.0, 8000.0, 96000.0, std::nan (""), HUGE_VAL};
    for (double rate : rates)
    {
        ProcessorHarness h;
        h.prepare (rate, 64);
        const auto input = hostileInput (48000);
        EXPECT_EQ (blownUpSamples (input, throughEveryGear (h, input, 64)), 0) << "rate " << rate;
    }

    const std::pair<int, int> blocks[] = {{0, 1}, {-5, 100}, {1, 3000}, {13, 13}, {4096, 7}};
    for (auto [prepared, host] : blocks)
    {
        ProcessorHarness h;
        h.prepare (44100.0, prepared);
        const auto input = hostileInput (44100);
        EXPECT_EQ (blownUpSamples (input, throughEveryGear (h, input, host)), 0)
            << "prepared " << prepared << ", blocks of " << host;
    }
}

TEST (ProcessorRobustness, OddTempos)
{
    const double tempos[] = {std::nan (""), -5.0, 1e-9, 1.0, 39.0, 301.0, 1000.0, 1e9, HUGE_VAL};
    for (double bpm : tempos)
    {
        ProcessorHarness h;
        FakePlayHead playHead;
        playHead.bpm = bpm;
        h.processor->setPlayHead (&playHead);
        h.setBlend (100.0f);
        h.prepare();
        const auto input = hostileInput (44100);
        EXPECT_EQ (blownUpSamples (input, throughEveryGear (h, input, 512)), 0) << "bpm " << bpm;
    }
}

#if defined(__SSE__) || defined(__x86_64__)
// A block runs with denormals flushed to zero, whatever the host's thread has set, and the host gets its own setting
// (the register's control bits) back: neither flush bit, either one alone, or both (when the block need not touch the
// register at all). A denormal input then comes out as silence in a gear (through the engine's arithmetic) rather than
// as a denormal.
TEST (ProcessorRobustness, BlocksFlushDenormalsAndLeaveTheHostsSettingAsItWas)
{
    constexpr unsigned int kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
    const unsigned int original = _mm_getcsr();
    for (const unsigned int hostBits : {0u, kFlushToZero, kDenormalsAreZero, kFlushToZero | kDenormalsAreZero})
    {
        SCOPED_TRACE (hostBits);
        ProcessorHarness h;
        h.setGear (1);
        h.prepare (48000.0, 64);
        auto input = silence (256);
        for (auto& channel : input)
            std::fill (channel.begin(), channel.end(), std::numeric_limits<float>::denorm_min() * 1000.0f);

        const unsigned int hostSetting = (original & ~(kFlushToZero | kDenormalsAreZero)) | hostBits;
        _mm_setcsr (hostSetting);
        const auto output = h.run (input, 64);
        const unsigned int after = _mm_getcsr();
        _mm_setcsr (original);

        constexpr unsigned int kExceptionFlags = 0x3f; // sticky status, which any arithmetic may raise
        EXPECT_EQ (after & ~kExceptionFlags, hostSetting & ~kExceptionFlags);
        for (const auto& channel : output)
            for (const float sample : channel)
                ASSERT_NE (std::fpclassify (sample), FP_SUBNORMAL);
    }
}
#endif
