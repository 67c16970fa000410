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

// The search for a head's next starting delay is done ahead, a share in each block before the splice, from the
// ring as it stands then. It must read nothing the ring does not yet hold, and choose exactly what a search at the
// splice itself chooses. Here the delay is short (1500 samples), so the windows the search reads are written only
// about a thousand samples before the splice; everything from the block being read on holds garbage until the
// block is written. Blocks of awkward lengths, ring wraps included.
TEST (PitchShiftReader, SplicesFoundAheadMatchTheSearchAtTheSplice)
{
    constexpr int kRingLength = 133184;
    const auto voice = [] (int64_t k)
    {
        // A voiced tone whose period drifts between 170 and 230 samples, with a little noise.
        const double t = static_cast<double> (k);
        const double period = 200.0 + 30.0 * std::sin (t * 2.0e-4);
        uint32_t hash = static_cast<uint32_t> (k) * 2654435761u;
        hash ^= hash >> 15;
        return static_cast<float> (0.4 * std::sin (2.0 * M_PI * t / period) + 0.2 * std::sin (4.0 * M_PI * t / period) +
                                   0.05 * (static_cast<double> (hash & 0xffff) / 65536.0 - 0.5));
    };
    const auto garbage = [] (int64_t k) { return static_cast<float> (0.9 * std::sin (static_cast<double> (k) * 1.3)); };

    const int64_t start = 1000000, end = start + 8 * 3528;
    std::vector<float> written (kRingLength), whole (kRingLength);
    for (int64_t k = end + 2000 - kRingLength; k < end + 2000; ++k)
    {
        whole[static_cast<size_t> (k % kRingLength)] = voice (k);
        written[static_cast<size_t> (k % kRingLength)] = k < start ? voice (k) : garbage (k);
    }

    PitchShiftReader ahead;
    ahead.setup (0.75, 1500, 3528, 529, 256, 2);
    PitchShiftReader atTheSplice = ahead;
    std::vector<double> hann;
    PitchShiftReader::hannWindowFor (ahead.grainLength, hann);

    const int blocks[] = {64, 37, 128, 1, 200, 256, 90, 17};
    int splices = 0, foundBeforeTheirBlock = 0;
    int64_t n0 = start;
    for (int b = 0; n0 < end; ++b)
    {
        const int count = blocks[b % 8];

        const PitchSpliceSearch before = ahead.nextSplice;
        float out[256];
        ahead.readBlock (written, kRingLength, n0, count, 0, hann.data(), out);

        for (int64_t n = n0; n < n0 + count; ++n)
            for (int h = 0; h < 2; ++h)
            {
                if (atTheSplice.headCount[h] >= atTheSplice.grainLength)
                {
                    // Where the other head plays now: the search's reference.
                    const double position = static_cast<double> (n) - (atTheSplice.headDelay[1 - h] -
                                                                       atTheSplice.headCount[1 - h] * atTheSplice.rate);
                    const auto tap = static_cast<int64_t> (std::floor (position));
                    if (before.isFound() && before.isFor (h, n, tap, position - static_cast<double> (tap)))
                        ++foundBeforeTheirBlock;
                    atTheSplice.resplice (h, whole, kRingLength, n, 0);
                    ++splices;
                }
                ++atTheSplice.headCount[h];
            }
        for (int h = 0; h < 2; ++h)
        {
            ASSERT_EQ (ahead.headCount[h], atTheSplice.headCount[h]) << "block at " << n0;
            ASSERT_EQ (ahead.headDelay[h], atTheSplice.headDelay[h]) << "block at " << n0 << ", head " << h;
        }
        for (int64_t k = n0; k < n0 + count; ++k)
            written[static_cast<size_t> (k % kRingLength)] = voice (k);
        n0 += count;
    }
    EXPECT_EQ (splices, 16);
    EXPECT_EQ (foundBeforeTheirBlock, splices) << "each splice's search was done before the splice's block";
}

// Two copies of the reference window planted on either side of the nominal delay: an exact one further from it, and
// one nearer whose distortion costs almost exactly what its nearness gains, so the two scores differ by less than a
// ten-millionth, which single precision cannot resolve and double can. The splice must go to the truly better one on
// either side of the tie.
TEST (PitchShiftReader, NearTiesAreSettledAtFullPrecision)
{
    ReaderFixture f;
    const auto& r = f.reader; // 44100 Hz settings: candidates 21863 + 2q, penalty 0.05 |u - 22128.1| / 264.5
    const int64_t n = 400000, m = n - 30000;
    const int64_t exactAt = 21977, nearerAt = 22267; // 151.1 and 138.9 from the nominal delay, on the grid
    uint32_t noise = 7;
    auto next = [&noise]
    {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double> (noise >> 8) / 16777216.0 - 0.5;
    };
    auto at = [&f] (int64_t i) -> float& { return f.ring[static_cast<size_t> (i % f.kRingLength)]; };
    for (auto& x : f.ring)
        x = static_cast<float> (0.3 * next());
    std::vector<double> distortion (256);
    for (int k = 0; k < 256; ++k)
    {
        at (n - exactAt + k) = at (m + k);
        distortion[static_cast<size_t> (k)] = next();
    }

    // The coarse score of a delay from the ring as it stands, in double, over every second sample.
    const double norm = r.searchRange * 0.5;
    auto coarseScore = [&] (int64_t u)
    {
        double cross = 0.0, energy = 0.0, reference = 0.0;
        for (int k = 0; k < r.correlationLength; k += r.correlationStep)
        {
            cross += double (at (n - u + k)) * at (m + k);
            energy += double (at (n - u + k)) * at (n - u + k);
            reference += double (at (m + k)) * at (m + k);
        }
        return cross / std::sqrt (1e-20 + energy) / std::sqrt (reference) -
               std::abs (static_cast<double> (u) - r.nominalDelay) * r.distanceWeight / norm;
    };
    // How much the nearer copy wins by, for a given amount of distortion.
    auto margin = [&] (double amount)
    {
        for (int k = 0; k < 256; ++k)
            at (n - nearerAt + k) = static_cast<float> (at (m + k) + amount * distortion[static_cast<size_t> (k)]);
        return coarseScore (nearerAt) - coarseScore (exactAt);
    };
    double wins = 0.0, loses = 0.2;
    ASSERT_GT (margin (wins), 0.0);
    ASSERT_LT (margin (loses), 0.0);
    for (int i = 0; i < 60; ++i)
        (margin (0.5 * (wins + loses)) > 0.0 ? wins : loses) = 0.5 * (wins + loses);

    for (const double amount : {wins, loses})
    {
        const double by = margin (amount);
        ASSERT_LT (std::abs (by), 1e-7) << "the fixture makes a near tie";
        SCOPED_TRACE (testing::Message() << "the nearer copy wins by " << by);
        PitchShiftReader reader = f.reader;
        reader.headDelay[0] = 30000.0; // head 0 plays at m, a whole sample
        reader.headCount[0] = 0;
        reader.resplice (1, f.ring, f.kRingLength, n, 0);
        const auto winner = static_cast<double> (by > 0.0 ? nearerAt : exactAt);
        EXPECT_NEAR (reader.headDelay[1], winner, 1.0);
    }
}
