#include "PitchShiftReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
TEST (PitchShiftReader, SetupNumbersAtCommonRates)
{
    const struct
    {
        int delay, grain, search, correlation, step;
        double nominal;
    } cases[] = {
        {22050, 3528, 529, 256, 2, 22128.1}, // 44100 Hz, R at 120 bpm
        {24000, 3840, 576, 278, 2, 24085.0}, // 48000 Hz
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.delay);
        PitchShiftReader reader;
        reader.setup (0.75, c.delay, c.grain, c.search, c.correlation, c.step);
        EXPECT_NEAR (reader.rate, 0.0442738, 1e-7);
        EXPECT_EQ (reader.distanceWeight, 0.05);
        EXPECT_EQ (reader.grainLength, c.grain);
        EXPECT_EQ (reader.headCount[0], 0);
        EXPECT_EQ (reader.headCount[1], c.grain / 2);
        EXPECT_NEAR (reader.nominalDelay, c.nominal, 0.05);
        EXPECT_EQ (reader.headDelay[0], reader.nominalDelay);
        EXPECT_EQ (reader.headDelay[1], reader.nominalDelay);
    }
    PitchShiftReader reader;
    reader.setup (0.75, 22050, 3528, 529, 256, 2);
    EXPECT_NEAR (reader.grainLength * reader.rate, 156.2, 0.05); // a head's delay falls this much per grain
}

TEST (PitchShiftReader, GrainIsEvenAndAtLeastTwo)
{
    const int cases[][2] = {{3529, 3528}, {3528, 3528}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {-7, 2}};
    for (const auto& c : cases)
    {
        PitchShiftReader reader;
        reader.setup (0.75, 1000, c[0], -5, 0, 0);
        EXPECT_EQ (reader.grainLength, c[1]) << c[0];
        EXPECT_EQ (reader.searchRange, 0);
        EXPECT_EQ (reader.correlationLength, 1);
        EXPECT_EQ (reader.correlationStep, 1);
    }
}

// A small ring and reader at 44100 Hz settings for R at 120 bpm.
struct ReaderFixture
{
    static constexpr int kRingLength = 133184;
    std::vector<float> ring = std::vector<float> (kRingLength, 0.0f);
    PitchShiftReader reader;
    std::vector<double> hann;

    ReaderFixture()
    {
        reader.setup (0.75, 22050, 3528, 529, 256, 2);
        PitchShiftReader::hannWindowFor (reader.grainLength, hann);
    }
};

TEST (PitchShiftReader, SilentRingRestartsAtTheNominalDelayAndPlaysSilence)
{
    ReaderFixture f;
    for (int64_t n = 100000; n < 100000 + 3 * 3528; ++n)
    {
        ASSERT_EQ (f.reader.read (f.ring, f.kRingLength, n, 0, f.hann.data()), 0.0f);
        // Every resplice so far fell back to the nominal delay.
        for (int h = 0; h < 2; ++h)
        {
            if (f.reader.headCount[h] <= 1)
            {
                ASSERT_EQ (f.reader.headDelay[h], f.reader.nominalDelay);
            }
        }
    }
}

TEST (PitchShiftReader, HeadWeightsSumToOneAtEverySample)
{
    // On a constant ring every head reads exactly 1, so the output is the sum of the two Hann weights,
    // resplice samples included. The shared window table gives exactly what the per-sample cosine gives.
    ReaderFixture f;
    std::fill (f.ring.begin(), f.ring.end(), 1.0f);
    PitchShiftReader withoutTable = f.reader;
    for (int64_t n = 100000; n < 100000 + 3 * 3528; ++n)
    {
        const float out = f.reader.read (f.ring, f.kRingLength, n, 0, f.hann.data());
        ASSERT_NEAR (out, 1.0f, 1e-6f) << n;
        ASSERT_EQ (withoutTable.read (f.ring, f.kRingLength, n, 0), out) << n;
    }
}

TEST (PitchShiftReader, ReadsNothingBeforeTheVoiceStarted)
{
    // Another voice's data still sits in the ring; a fresh voice must not hear it.
    ReaderFixture f;
    std::fill (f.ring.begin(), f.ring.end(), 0.7f);
    const int64_t start = 500000;
    for (int64_t n = start; n < start + 20000; ++n)
        ASSERT_EQ (f.reader.read (f.ring, f.kRingLength, n, start, f.hann.data()), 0.0f) << n;
}

// Between samples a head reads along the Catmull-Rom curve through the four nearest, which passes exactly through
// any quadratic; a straight line between the two nearest would miss by t (1 - t) / 64 on this ring.
TEST (PitchShiftReader, ReadsBetweenSamplesOnTheCatmullRomCurve)
{
    ReaderFixture f;
    const int64_t n = 100000, base = 99980;
    for (int64_t k = base - 40; k <= base + 40; ++k)
        f.ring[static_cast<size_t> (k)] = static_cast<float> ((k - base) * (k - base)) / 64.0f;

    for (double t : {0.0, 0.25, 0.5, 0.8})
    {
        // Head 0 mid-grain has weight 1, head 1 at the start of its grain weight 0.
        PitchShiftReader reader = f.reader;
        reader.headCount[0] = reader.grainLength / 2;
        reader.headCount[1] = 0;
        reader.headDelay[0] = reader.headDelay[1] =
            static_cast<double> (n - base) - 10.0 - t + reader.headCount[0] * reader.rate;
        const double position = static_cast<double> (n) - (reader.headDelay[0] - reader.headCount[0] * reader.rate);
        const double x = position - static_cast<double> (base);
        EXPECT_NEAR (reader.read (f.ring, f.kRingLength, n, 0), x * x / 64.0, 1e-5) << "t " << t;
    }
}

// The score of a starting delay u: the normalised correlation of the window it would play with the reference,
// less the distance penalty, over every step-th sample.
double respliceScore (
    const std::vector<float>& ring, int64_t n, int64_t m, int64_t u, int step, double scale, const PitchShiftReader& r)
{
    double cross = 0.0, energy = 0.0;
    for (int k = 0; k < r.correlationLength; k += step)
    {
        const double a = ring[static_cast<size_t> ((n - u + k) % static_cast<int64_t> (ring.size()))];
        cross += a * ring[static_cast<size_t> ((m + k) % static_cast<int64_t> (ring.size()))];
        energy += a * a;
    }
    const double norm = std::max (r.searchRange * 0.5, 1.0);
    return cross / std::sqrt (1e-20 + energy) * scale -
           std::abs (static_cast<double> (u) - r.nominalDelay) * r.distanceWeight / norm;
}

// A resplice lands on the coarse winner of the grid search, moved to the vertex of the parabola through the
// scores of it and its two neighbours taken over every sample (normalised by 1 / sqrt (E x step), E the reference
// energy on the grid), and then back by the other head's sub-sample phase, so that the new head plays the same
// point of the waveform. A slow waveform, whose copy in the search range lies 0.3 sample off the grid, makes the
// parabola matter; worked out here from that rule on the same ring.
TEST (PitchShiftReader, RespliceRefinesBetweenSamplesAndTakesTheOtherHeadsPhase)
{
    ReaderFixture f;
    const int64_t n = 400000, m = n - 30000; // head 0 plays the reference near m
    const double copyAt = 22040.3;           // the reference's copy lies at this delay
    auto slow = [] (double t) { return 0.4 * std::sin (0.021 * t + 1.0) + 0.2 * std::sin (0.047 * t); };
    auto at = [&f] (int64_t i) -> float& { return f.ring[static_cast<size_t> (i % f.kRingLength)]; };
    for (int64_t i = m - 10; i < m + 300; ++i)
        at (i) = static_cast<float> (slow (static_cast<double> (i - m)));
    for (int64_t i = n - 23000; i < n - 21000; ++i)
        at (i) = static_cast<float> (slow (static_cast<double> (i - n) + copyAt));

    const auto& r = f.reader;
    double energy = 0.0;
    for (int k = 0; k < r.correlationLength; k += r.correlationStep)
        energy += double (at (m + k)) * at (m + k);
    const double inv = 1.0 / std::sqrt (energy);
    const auto lo = static_cast<int64_t> (std::floor (r.nominalDelay - r.searchRange * 0.5));
    int64_t best = lo;
    double bestScore = -1e300;
    for (int64_t u = lo; u <= lo + r.searchRange; u += r.correlationStep)
        if (const double s = respliceScore (f.ring, n, m, u, r.correlationStep, inv, r); s > bestScore)
            bestScore = s, best = u;
    double s[3];
    for (int j = 0; j < 3; ++j)
        s[j] = respliceScore (f.ring, n, m, best - 1 + j, 1, inv / std::sqrt (double (r.correlationStep)), r);
    const double curvature = s[0] - 2.0 * s[1] + s[2];
    ASSERT_TRUE (s[1] > s[0] && s[1] >= s[2] && curvature < 0.0) << "the fixture puts the peak between neighbours";
    const double refined = static_cast<double> (best) + (s[0] - s[2]) * 0.5 / curvature;
    ASSERT_GT (std::abs (refined - static_cast<double> (best)), 0.1);
    EXPECT_NEAR (refined, copyAt, 0.5) << "near the copy, pulled a little toward the nominal delay";

    for (double phase : {0.0, 0.25, 0.6})
    {
        PitchShiftReader reader = f.reader;
        reader.headCount[0] = 0;
        reader.headDelay[0] = static_cast<double> (n - m) - phase; // head 0 plays at m + phase
        reader.resplice (1, f.ring, f.kRingLength, n, 0);
        EXPECT_EQ (reader.headCount[1], 0);
        EXPECT_NEAR (reader.headDelay[1], refined - phase, 1e-3) << "phase " << phase;
    }
}

// The coarse search covers u = lo ... lo + searchRange in steps of 2 around the nominal 22128.1: with the
// usual 529 samples (265 candidates) that is 21863 ... 22392. A copy of the reference window planted at a delay
// on the grid is found when it is in range, never outside it. The wider search (551 candidates) takes the
// direct path through the ring instead of the scratch arrays; both must agree.
TEST (PitchShiftReader, ResplicesOntoTheBestMatchWithinTheSearchRange)
{
    const struct
    {
        int searchRange;
        int64_t plantedDelay;
        bool found;
    } cases[] = {
        {529, 21863, true},  {529, 22001, true},  {529, 22391, true},  {529, 21857, false},  {529, 22399, false},
        {1100, 21578, true}, {1100, 22676, true}, {1100, 22128, true}, {1100, 21570, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "search " << c.searchRange << ", planted at " << c.plantedDelay);
        ReaderFixture f;
        f.reader.setup (0.75, 22050, 3528, c.searchRange, 256, 2);
        uint32_t noise = 1;
        for (auto& x : f.ring)
        {
            noise = noise * 1664525u + 1013904223u;
            x = static_cast<float> (noise >> 8) / 16777216.0f - 0.5f;
        }
        const int64_t n = 400000;
        // Head 0 plays at a whole-sample position far from the search, so the reference is ring[m ... m + 255].
        f.reader.headDelay[0] = 30000.0;
        f.reader.headCount[0] = 0;
        const int64_t m = n - 30000;
        for (int k = 0; k < 256; ++k)
            f.ring[static_cast<size_t> ((n - c.plantedDelay + k) % f.kRingLength)] =
                f.ring[static_cast<size_t> ((m + k) % f.kRingLength)];

        f.reader.resplice (1, f.ring, f.kRingLength, n, 0);
        EXPECT_EQ (f.reader.headCount[1], 0);
        if (c.found)
            EXPECT_NEAR (f.reader.headDelay[1], static_cast<double> (c.plantedDelay), 0.5);
        else
            EXPECT_GT (std::abs (f.reader.headDelay[1] - static_cast<double> (c.plantedDelay)), 1.5);
        const double lo = std::floor (f.reader.nominalDelay - c.searchRange * 0.5);
        EXPECT_GE (f.reader.headDelay[1], lo - 1.5);
        EXPECT_LE (f.reader.headDelay[1], lo + c.searchRange + 1.5);
    }
}
} // namespace

namespace
{
// Skipping silence moves the heads exactly as reading a silent ring does: whatever the grain phase, a head that
// finishes its grain starts the next at the nominal delay.
TEST (PitchShiftReader, SkippingSilenceMovesTheHeadsAsReadingItDoes)
{
    const int grain = 3528;
    const std::vector<float> silentRing (60000, 0.0f);
    std::vector<double> hann;
    PitchShiftReader::hannWindowFor (grain, hann);

    for (const int64_t samples : {int64_t (1), int64_t (100), int64_t (1763), int64_t (1764), int64_t (1765),
                                  int64_t (grain), int64_t (grain + 1), int64_t (10 * grain + 17)})
    {
        SCOPED_TRACE (samples);
        PitchShiftReader read, skipped;
        read.setup (0.75, 22050, grain, 529, 256, 2);
        read.headCount[0] = 1000; // mid-grain, away from where a head restarts
        read.headDelay[0] = read.nominalDelay + 7.3;
        read.headDelay[1] = read.nominalDelay - 11.9;
        skipped = read;

        std::vector<float> out (static_cast<size_t> (samples));
        read.readBlock (silentRing, static_cast<int> (silentRing.size()), 50000, static_cast<int> (samples), 0,
                        hann.data(), out.data());
        skipped.skipSilence (samples);
        for (int h = 0; h < 2; ++h)
        {
            EXPECT_EQ (skipped.headCount[h], read.headCount[h]) << "head " << h;
            EXPECT_EQ (skipped.headDelay[h], read.headDelay[h]) << "head " << h;
        }
    }
}
} // namespace
