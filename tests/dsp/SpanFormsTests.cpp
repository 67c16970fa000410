// The engine's two builds of a voice's span steps (for any x86-64 processor, and for AVX2) must give every sample
// bit for bit alike: every gear held, and gear and tempo changes that start, release, fade and steal voices, on an
// input with spikes far beyond full scale that drive gear 5's saturation to its limits.
#include "EngineTestSupport.h"
#include "ProcessorFeatures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A voice-like input of uneven loudness with pauses, on both sides.
StereoSignal phrases (size_t length)
{
    StereoSignal x (length);
    uint32_t noise = 17u;
    for (size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double> (i) / 48000.0;
        noise = noise * 1664525u + 1013904223u;
        const double breath = (static_cast<double> (noise >> 8) / 16777216.0 - 0.5) * 0.02;
        const double loudness = std::fmod (t, 0.7) < 0.5 ? (static_cast<int> (t / 0.7) % 2 == 0 ? 0.5 : 0.05) : 0.0;
        x.left[i] = static_cast<float> (loudness * std::sin (2.0 * M_PI * 200.0 * t) + breath);
        x.right[i] = static_cast<float> (loudness * std::sin (2.0 * M_PI * 203.0 * t) - breath);
    }
    const float spikes[] = {9.5f, -12.0f, 300.0f, -4e4f, 2e6f, 1e-30f, -0.0f};
    for (size_t k = 0; k < std::size (spikes); ++k)
        x.left[5000 + 3001 * k] = x.right[5000 + 3001 * k] = spikes[k];
    return x;
}

// Renders 2 s in 64-sample blocks; with changes, every 500 ms the next row and a tempo swing.
StereoSignal render (bool wide, int row, bool changes)
{
    const bool before = DelayEngine::wideVoiceSpans;
    DelayEngine::wideVoiceSpans = wide;
    auto engine = makeEngine (48000.0, row, 70.0f, false);
    auto out = phrases (2 * 48000);
    for (size_t start = 0; start < out.size(); start += 64)
    {
        if (changes && start % 24000 == 0 && start > 0)
        {
            engine->gearIndex = (engine->gearIndex + 1) % 6;
            engine->bpm = engine->bpm == 120.0 ? 133.0 : 120.0;
        }
        float* channels[2] = {out.left.data() + start, out.right.data() + start};
        engine->process (channels, 2, 64);
    }
    DelayEngine::wideVoiceSpans = before;
    return out;
}

TEST (SpanForms, BothBuildsOfTheVoiceStepsGiveTheSameBits)
{
    if (!tarnwick::processorHasAvx2())
        GTEST_SKIP() << "no AVX2 here";
    for (int row = 0; row < 6; ++row)
        for (const bool changes : {false, true})
        {
            SCOPED_TRACE ("row " + std::to_string (row) + (changes ? " with changes" : " held"));
            const auto plain = render (false, row, changes);
            const auto wide = render (true, row, changes);
            EXPECT_EQ (std::memcmp (plain.left.data(), wide.left.data(), sizeof (float) * plain.size()), 0);
            EXPECT_EQ (std::memcmp (plain.right.data(), wide.right.data(), sizeof (float) * plain.size()), 0);
        }
}
} // namespace
