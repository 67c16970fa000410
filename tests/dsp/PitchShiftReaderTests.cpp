#include "PitchShiftReader.h"

#include <gtest/gtest.h>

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
