// The pitch reader's loops are chosen by processor: the AVX2 forms must give every value bit for bit as the plain
// ones do (a reordered sum, or a tap or lane read from the wrong place in one form, would not), over lengths that
// leave every kind of loop remainder. (A fused multiply-add would differ too rarely to be seen here, once the
// heads' sum is rounded to float; the build rules them out for both files.)
#include "PitchShiftKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
namespace pk = tarnwick::pitchkernels;

// Uniform in [-1, 1), now and then much smaller or larger, so that the sums have rounding to do.
struct AwkwardNumbers
{
    uint32_t state = 20240613u;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        const double x = static_cast<double> (state >> 8) / 8388608.0 - 1.0;
        const uint32_t kind = state & 15u;
        return kind == 0 ? x * 1e-6 : (kind == 1 ? x * 1e3 : x);
    }
};

template <typename T> bool sameBits (const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), sizeof (T) * a.size()) == 0;
}

TEST (PitchShiftKernels, WideCorrelationAgreesBitForBitWithThePlainOne)
{
    const auto plain = pk::plainForms();
    const auto wide = pk::wideForms();
    if (wide.correlateCandidates == nullptr)
        GTEST_SKIP() << "no AVX2 here";

    AwkwardNumbers numbers;
    std::vector<double> candidates (768), reference (256);
    for (auto& x : candidates)
        x = static_cast<float> (numbers.next()); // the ring's samples are floats
    for (auto& x : reference)
        x = static_cast<float> (numbers.next());

    // The usual search at 48 kHz has 289 candidates of 139 grid samples; the others leave remainders of the eight
    // lanes and of the groups of candidates, done whole and in slices as the search ahead does them.
    const struct
    {
        int gridCount, lastCandidate, first, end;
    } cases[] = {{139, 288, 0, 289}, {139, 288, 7, 19}, {139, 288, 287, 289}, {128, 264, 0, 265}, {1, 5, 0, 6},
                 {7, 3, 1, 4},       {8, 2, 0, 3},      {9, 10, 2, 11},       {16, 0, 0, 1},      {141, 400, 13, 370}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "grid " << c.gridCount << ", candidates " << c.first << " ... " << c.end);
        std::vector<double> cross[2], energy[2];
        for (int f = 0; f < 2; ++f)
        {
            cross[f].assign (512, -7.0);
            energy[f].assign (512, -7.0);
            (f == 0 ? plain : wide)
                .correlateCandidates (candidates.data(), reference.data(), c.gridCount, c.lastCandidate, c.first, c.end,
                                      cross[f].data(), energy[f].data());
        }
        EXPECT_TRUE (sameBits (cross[0], cross[1]));
        EXPECT_TRUE (sameBits (energy[0], energy[1]));
        EXPECT_NE (cross[0][static_cast<size_t> (c.first)], -7.0);
    }
}

TEST (PitchShiftKernels, WideRoughCorrelationAgreesBitForBitWithThePlainOne)
{
    const auto plain = pk::plainForms();
    const auto wide = pk::wideForms();
    if (wide.approximateCandidates == nullptr)
        GTEST_SKIP() << "no AVX2 here";

    AwkwardNumbers numbers;
    std::vector<float> candidates (768 + pk::kApproximationPadding), reference (256);
    for (auto& x : candidates)
        x = static_cast<float> (numbers.next());
    for (auto& x : reference)
        x = static_cast<float> (numbers.next());

    // Whole searches and slices of them, starting and ending anywhere in a vector of candidates.
    const struct
    {
        int gridCount, lastCandidate, first, end;
    } cases[] = {{139, 288, 0, 289}, {139, 288, 7, 19}, {139, 288, 287, 289}, {128, 264, 0, 265},
                 {1, 5, 0, 6},       {7, 3, 1, 4},      {141, 400, 13, 370}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "grid " << c.gridCount << ", candidates " << c.first << " ... " << c.end);
        std::vector<float> cross[2], energy[2];
        for (int f = 0; f < 2; ++f)
        {
            cross[f].assign (512 + pk::kApproximationPadding, -7.0f);
            energy[f].assign (512 + pk::kApproximationPadding, -7.0f);
            (f == 0 ? plain : wide)
                .approximateCandidates (candidates.data(), reference.data(), c.gridCount, c.first, c.end,
                                        cross[f].data(), energy[f].data());
            cross[f].resize (static_cast<size_t> (c.end)); // what lies beyond end is scratch
            energy[f].resize (static_cast<size_t> (c.end));
        }
        EXPECT_TRUE (sameBits (cross[0], cross[1]));
        EXPECT_TRUE (sameBits (energy[0], energy[1]));
        EXPECT_NE (cross[0][static_cast<size_t> (c.first)], -7.0f);
    }
}

TEST (PitchShiftKernels, WideInterpolationAgreesBitForBitWithThePlainOne)
{
    const auto plain = pk::plainForms();
    const auto wide = pk::wideForms();
    if (wide.interpolateHeads == nullptr)
        GTEST_SKIP() << "no AVX2 here";

    AwkwardNumbers numbers;
    std::vector<float> ring (4096);
    for (auto& x : ring)
        x = static_cast<float> (numbers.next());
    std::vector<double> weights (4096);
    for (size_t c = 0; c < weights.size(); ++c)
        weights[c] = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (c) / 3840.0);

    // R's rate, at which a head's four samples nearly always read neighbouring taps, and faster ones, at which
    // they often skip one; the two heads at different phases of the sample grid.
    for (double rate : {0.0442738, 0.37, 1.5})
    {
        for (int run : {1, 3, 4, 5, 8, 13, 63, 64})
        {
            SCOPED_TRACE (testing::Message() << "rate " << rate << ", run " << run);
            // Sample n plays head h at (n + k) - (delay - (count + k) rate), from taps + whole offset.
            const double n = 500000.0;
            pk::HeadRun heads[2] = {{ring.data() + 100, n - 1000.0, 1000.3, 17.0, weights.data() + 17},
                                    {ring.data() + 2000, n - 1030.0, 1120.85, 1937.0, weights.data() + 1937}};
            for (auto& head : heads)
                head.firstTap = std::floor (n - (head.delay - head.firstCount * rate));
            std::vector<float> out[2];
            for (int f = 0; f < 2; ++f)
            {
                out[f].assign (static_cast<size_t> (run), -7.0f);
                (f == 0 ? plain : wide).interpolateHeads (heads, n, rate, run, out[f].data());
            }
            EXPECT_TRUE (sameBits (out[0], out[1]));
            EXPECT_NE (out[0][0], -7.0f);
        }
    }
}
} // namespace

TEST (PitchShiftKernels, WideRoughScoresAgreeBitForBitWithThePlainOnes)
{
    const auto plain = pk::plainForms();
    const auto wide = pk::wideForms();
    if (wide.roughScores == nullptr)
        GTEST_SKIP() << "no AVX2 here";

    // Sums of every size, silent candidates among them (an energy of 0, and a cross sum of -0).
    AwkwardNumbers numbers;
    std::vector<float> cross (512), energy (512);
    for (size_t q = 0; q < cross.size(); ++q)
    {
        cross[q] = static_cast<float> (numbers.next() * 50.0);
        energy[q] = static_cast<float> (std::fabs (numbers.next()) * 300.0);
        if (q % 37 == 5)
        {
            cross[q] = -0.0f;
            energy[q] = 0.0f;
        }
    }
    // The 44.1 and 48 kHz grids, and slices that start and end anywhere in a vector of lanes.
    const pk::RoughScoring scorings[] = {{23710.0, 1, 3.7, 23973.6, 0.05, 264.5},
                                         {23568.0, 2, 0.021, 24000.3, 0.05, 288.0}};
    const struct
    {
        int first, end;
    } slices[] = {{0, 289}, {0, 32}, {7, 19}, {287, 289}, {3, 4}, {13, 512}};
    for (const auto& scoring : scorings)
        for (const auto& slice : slices)
        {
            SCOPED_TRACE (testing::Message() << "step " << scoring.step << ", " << slice.first << " ... " << slice.end);
            std::vector<double> scores[2];
            for (int f = 0; f < 2; ++f)
            {
                scores[f].assign (512, -7.0);
                (f == 0 ? plain : wide)
                    .roughScores (cross.data(), energy.data(), scoring, slice.first, slice.end, scores[f].data());
            }
            EXPECT_TRUE (sameBits (scores[0], scores[1]));
            EXPECT_NE (scores[0][static_cast<size_t> (slice.first)], -7.0);
            if (slice.end < 512)
            {
                EXPECT_EQ (scores[0][static_cast<size_t> (slice.end)], -7.0) << "nothing written past end";
            }
        }
}
