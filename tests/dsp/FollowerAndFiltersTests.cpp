// The span kernel that runs the singer-level follower beside a voice's loop filters, in both its forms: every
// sample must be the one the plain per-sample steps give (Biquad::process, and the follower's steps with
// std::max, std::clamp and a plain choice), over spans of awkward lengths whose state carries from one to the
// next. The engine's stored renders hold the sound as a whole; these name the step that went wrong.
#include "SpanKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
namespace sk = tarnwick::spankernels;

// Spans of every length class the kernel meets: one sample (no step between its first and last), two, odd
// ones and a full one.
constexpr int kSpans[] = {1, 2, 3, 7, 64, 1, 255, 17, 256, 5};

std::vector<std::pair<const char*, sk::FollowAndFilterFunction>> formsHere()
{
    std::vector<std::pair<const char*, sk::FollowAndFilterFunction>> forms{{"plain", sk::plainForms().followAndFilter}};
    if (const auto wide = sk::wideForms().followAndFilter)
        forms.emplace_back ("AVX2", wide);
    return forms;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), sizeof (float) * a.size()) == 0;
}

// Noise over a low tone, loud enough to keep both filters busy.
std::vector<float> loopSignal (size_t length, uint32_t seed)
{
    std::vector<float> x (length);
    for (size_t i = 0; i < length; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        x[i] = 0.6f * std::sin (0.031f * static_cast<float> (i)) + (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

struct Sections
{
    Biquad highPassA, lowPassA, highPassB, lowPassB;

    // The two sides get different corners, so a side that took the other's lane would show.
    Sections()
    {
        highPassA.makeHighPass (48000.0, 300.0);
        lowPassA.makeLowPass (48000.0, 3500.0);
        highPassB.makeHighPass (48000.0, 250.0);
        lowPassB.makeLowPass (48000.0, 4500.0);
    }
};

TEST (FollowerAndFilters, EachSignalComesOutAsThroughItsTwoBiquads)
{
    size_t total = 0;
    for (const int span : kSpans)
        total += static_cast<size_t> (span);
    const auto inA = loopSignal (total, 7u), inB = loopSignal (total, 99u);
    for (const auto& [name, kernel] : formsHere())
        for (const bool bothChains : {true, false})
        {
            SCOPED_TRACE (std::string (name) + (bothChains ? ", two chains" : ", one chain"));
            Sections reference, kernelSections;
            std::vector<float> expectedA (inA), expectedB (inB), gotA (inA), gotB (inB);
            for (size_t i = 0; i < inA.size(); ++i)
            {
                expectedA[i] = reference.lowPassA.process (reference.highPassA.process (inA[i]));
                expectedB[i] = bothChains ? reference.lowPassB.process (reference.highPassB.process (inB[i])) : inB[i];
            }

            size_t at = 0;
            for (const int span : kSpans)
            {
                const sk::LoopFilters filters{&kernelSections.highPassA, &kernelSections.lowPassA,
                                              gotA.data() + at,          &kernelSections.highPassB,
                                              &kernelSections.lowPassB,  bothChains ? gotB.data() + at : nullptr};
                kernel (nullptr, nullptr, &filters, span);
                at += static_cast<size_t> (span);
            }
            EXPECT_TRUE (sameBits (gotA, expectedA));
            EXPECT_TRUE (sameBits (gotB, expectedB)); // one chain leaves b alone
            EXPECT_EQ (kernelSections.lowPassA.s1, reference.lowPassA.s1);
            EXPECT_EQ (kernelSections.highPassB.s2, reference.highPassB.s2);
        }
}

// The follower as written out in plain steps, one sample at a time.
struct PlainFollower
{
    float peakDb, envelope;
    float decay, attack, release;

    float step (float levelDb)
    {
        peakDb = std::max (peakDb - decay, std::max (levelDb, -70.0f));
        const float presence = std::clamp ((levelDb - (peakDb - 30.0f)) / 18.0f, 0.0f, 1.0f);
        envelope =
            presence > envelope ? envelope + (presence - envelope) * attack : std::max (envelope - release, presence);
        return envelope;
    }
};

// Input levels in dB: silence (-200), the -70 dB floor itself, a loud onset, levels exactly 30 and 12 dB under
// the peak (presence exactly 0 and 1), a level the envelope already equals, and a long vocal-like stretch.
std::vector<float> followerLevels()
{
    std::vector<float> levels{-200.0f, -70.0f, -70.0f, -3.0f, -33.0f, -15.0f, -200.0f, -24.0f, -24.0f, -90.0f};
    for (int i = 0; i < 1000; ++i)
    {
        const float tone = 20.0f * std::log10 (std::fabs (std::sin (0.07f * static_cast<float> (i))) + 1e-6f);
        levels.push_back (i % 300 < 40 ? -200.0f : tone - 6.0f * static_cast<float> ((i / 150) % 3));
    }
    return levels;
}

TEST (FollowerAndFilters, FollowerGivesThePlainStepsEnvelopeWithOrWithoutFiltersBeside)
{
    const auto levels = followerLevels();
    // 48 kHz (a 5 ms attack, an eighth note's release at 120 bpm, 3 dB per second of peak decay), and a follower
    // so quick that the envelope lands on the presence often and carries its last bit into the next sample.
    const PlainFollower starts[] = {
        {-70.0f, 0.0f, 3.0f / 48000.0f, static_cast<float> (1.0 - std::exp (-1.0 / 240.0)),
         static_cast<float> (1.0 / (0.25 * 48000.0))},
        {-70.0f, 0.0f, 0.25f, 0.6f, 0.05f},
    };
    const auto inA = loopSignal (levels.size(), 3u), inB = loopSignal (levels.size(), 5u);
    for (const auto& start : starts)
    {
        PlainFollower reference = start;
        std::vector<float> expected (levels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            expected[i] = reference.step (levels[i]);

        for (const auto& [name, kernel] : formsHere())
            for (const int filtersBeside : {0, 1, 2})
            {
                SCOPED_TRACE (std::string (name) + ", attack " + std::to_string (start.attack) +
                              ", chains beside: " + std::to_string (filtersBeside));
                sk::FollowerState state{start.peakDb, start.envelope, start.decay, start.attack, start.release};
                Sections sections;
                auto got = levels;
                auto a = inA, b = inB;
                size_t at = 0;
                for (size_t s = 0; at < got.size(); ++s)
                {
                    const int span = std::min (kSpans[s % std::size (kSpans)], static_cast<int> (got.size() - at));
                    const sk::LoopFilters filters{&sections.highPassA, &sections.lowPassA,
                                                  a.data() + at,       &sections.highPassB,
                                                  &sections.lowPassB,  filtersBeside == 2 ? b.data() + at : nullptr};
                    kernel (&state, got.data() + at, filtersBeside > 0 ? &filters : nullptr, span);
                    at += static_cast<size_t> (span);
                }
                EXPECT_TRUE (sameBits (got, expected));
                EXPECT_EQ (state.peakDb, reference.peakDb);
                EXPECT_EQ (state.envelope, reference.envelope);
            }
    }
}
} // namespace
