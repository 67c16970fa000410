// Bad input, odd sample rates and odd block sizes must never blow up the output.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST (Robustness, NonFiniteInputEntersTheHistoryAsSilence)
{
    auto engine = makeEngine (44100.0, 0);
    std::vector<float> in (12000, 0.0f);
    in[2000] = std::nanf ("");
    in[3000] = kInf;
    in[4000] = -kInf;
    const auto out = runMono (*engine, in);
    EXPECT_EQ (engine->history[2000], 0.0f);
    EXPECT_EQ (engine->history[3000], 0.0f);
    EXPECT_EQ (engine->history[4000], 0.0f);
    // Their echoes are silence. Only the samples themselves come out non-finite: the dry path carries them
    // (and 0 x inf is not a number even in Send).
    for (size_t i = 0; i < out.size(); ++i)
    {
        if (i != 2000 && i != 3000 && i != 4000)
        {
            ASSERT_EQ (out.left[i], 0.0f) << i;
        }
    }
}

// Every row at odd and common rates, fed noise with non-finite and huge samples in odd block sizes: apart
// from the non-finite samples themselves the output stays finite and within a few times the input level.
TEST (Robustness, OddRatesAndBlocksStayFiniteAndBounded)
{
    const double rates[] = {0.0, 1.0, 2.0, 8000.0, 22050.0, 44100.0, 96000.0, 192000.0};
    const int blocks[] = {1, 7, 333, 2000};
    for (double rate : rates)
    {
        const double effectiveRate = rate > 0.0 ? rate : 44100.0;
        const auto length = static_cast<size_t> (std::max (64.0, 1.2 * effectiveRate));
        std::vector<float> in (length);
        uint32_t noise = 7;
        for (auto& x : in)
        {
            noise = noise * 1664525u + 1013904223u;
            x = 0.5f * (static_cast<float> (noise >> 8) / 16777216.0f - 0.5f);
        }
        const size_t bad[] = {length / 7, length / 3, length / 2};
        in[bad[0]] = std::nanf ("");
        in[bad[1]] = kInf;
        in[bad[2]] = -kInf;
        in[length / 5] = 1.0e30f; // absurdly loud, but finite: the echoes must stay finite

        for (int row = 0; row < kNumGearRows; ++row)
        {
            const int block = blocks[row % 4];
            SCOPED_TRACE (testing::Message() << "rate " << rate << " row " << row << " block " << block);
            auto engine = makeEngine (rate, row, 100.0f, false, 512);
            engine->bpm = row % 2 == 0 ? 20.0 : 999.0; // outside the clamp on purpose
            const auto out = runMono (*engine, in, block);
            for (size_t i = 0; i < length; ++i)
            {
                if (i == bad[0] || i == bad[1] || i == bad[2] || i == length / 5)
                    continue;
                ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << i;
                ASSERT_LT (std::fabs (out.left[i]), 1.0e8f) << i;
                ASSERT_LT (std::fabs (out.right[i]), 1.0e8f) << i;
            }
        }
    }
}

TEST (Robustness, RowsOutsideTheTableAndUnpreparedEnginesAreHarmless)
{
    DelayEngine unprepared;
    float left[8] = {1, 1, 1, 1, 1, 1, 1, 1}, right[8] = {};
    float* channels[2] = {left, right};
    unprepared.process (channels, 2, 8); // nothing to run yet: the audio is left alone
    EXPECT_EQ (left[0], 1.0f);

    for (int row : {-3, 6, 1000})
    {
        auto engine = makeEngine (44100.0, row);
        EXPECT_EQ (engine->voices[engine->currentVoice].gearIndex, clampGearRow (row));
        EXPECT_EQ (engine->delaySamplesFor (row, 120.0), engine->delaySamplesFor (clampGearRow (row), 120.0));
        const auto startedAt = engine->voices[engine->currentVoice].startIndex;
        runMono (*engine, std::vector<float> (2000, 0.1f), 64);
        EXPECT_EQ (engine->voices[engine->currentVoice].startIndex, startedAt); // no restart every chunk
    }
}
} // namespace
