#include "PitchShiftReader.h"

#include "PitchShiftKernels.h"

#include <algorithm>
#include <cmath>

using tarnwick::pitchkernels::correlateCandidates;
using tarnwick::pitchkernels::interpolateHeads;

namespace
{
// The ring as the reader sees it: sample k is ring[k mod length], or 0 before the voice started.
struct RingView
{
    const float* data;
    int64_t length;
    int64_t startIndex; // never negative, so every k that passes the start test is non-negative

    double at (int64_t k) const { return k < startIndex ? 0.0 : static_cast<double> (data[k % length]); }

    // The samples k ... k + span - 1 as one contiguous run, or null when they wrap or start before the voice.
    const float* run (int64_t k, int64_t span) const
    {
        if (k < startIndex)
            return nullptr;
        const int64_t p = k % length;
        return p + span <= length ? data + p : nullptr;
    }
};

// Cross-correlation and candidate energy of two windows over k = 0, step, 2 step, ... below count.
struct WindowSums
{
    double cross = 0.0;
    double energy = 0.0;
};

WindowSums windowSums (const RingView& ring, int64_t candidateStart, int64_t referenceStart, int step, int count)
{
    const float* candidate = ring.run (candidateStart, count);
    const float* reference = ring.run (referenceStart, count);
    if (candidate != nullptr && reference != nullptr)
    {
        // Four partial sums break the add-latency chain; the windows are short, so the order hardly matters.
        double c[4] = {}, e[4] = {};
        int k = 0;
        for (; k + 3 * step < count; k += 4 * step)
        {
            for (int lane = 0; lane < 4; ++lane)
            {
                const double a = candidate[k + lane * step];
                c[lane] += a * static_cast<double> (reference[k + lane * step]);
                e[lane] += a * a;
            }
        }
        WindowSums sums{(c[0] + c[1]) + (c[2] + c[3]), (e[0] + e[1]) + (e[2] + e[3])};
        for (; k < count; k += step)
        {
            const double a = candidate[k];
            sums.cross += a * static_cast<double> (reference[k]);
            sums.energy += a * a;
        }
        return sums;
    }

    WindowSums sums;
    for (int k = 0; k < count; k += step)
    {
        const double a = ring.at (candidateStart + k);
        sums.cross += a * ring.at (referenceStart + k);
        sums.energy += a * a;
    }
    return sums;
}

// out[j] = ring sample first + j * step, for j < count.
void gather (const RingView& ring, int64_t first, int step, int count, double* out)
{
    int j = 0;
    int64_t k = first;
    for (; j < count && k < ring.startIndex; ++j, k += step)
        out[j] = 0.0;
    if (j == count)
        return;
    int64_t pos = k % ring.length;
    for (; j < count; ++j)
    {
        out[j] = ring.data[pos];
        pos += step;
        if (pos >= ring.length)
            pos -= ring.length;
    }
}

double gridEnergy (const RingView& ring, int64_t start, int step, int count)
{
    double energy = 0.0;
    for (int k = 0; k < count; k += step)
    {
        const double a = ring.at (start + k);
        energy += a * a;
    }
    return energy;
}
} // namespace

int PitchShiftReader::evenGrainLength (int engineGrainLength)
{
    return std::max (2, engineGrainLength & ~1);
}

void PitchShiftReader::hannWindowFor (int readerGrainLength, std::vector<double>& table)
{
    table.resize (static_cast<size_t> (readerGrainLength));
    const double twoPiOverGrain = 2.0 * M_PI / static_cast<double> (readerGrainLength);
    for (int c = 0; c < readerGrainLength; ++c)
        table[static_cast<size_t> (c)] = 0.5 - 0.5 * std::cos (twoPiOverGrain * c);
}

void PitchShiftReader::setup (double pitchSemitones,
                              int delaySamples,
                              int engineGrainLength,
                              int engineSearchRange,
                              int engineCorrelationLength,
                              int engineCorrelationStep)
{
    const double ratio = std::pow (2.0, pitchSemitones / 12.0);
    rate = ratio - 1.0;
    distanceWeight = 0.05;
    grainLength = evenGrainLength (engineGrainLength);
    searchRange = std::max (0, engineSearchRange);
    correlationLength = std::max (1, engineCorrelationLength);
    correlationStep = std::max (1, engineCorrelationStep);
    headCount[0] = 0;
    headCount[1] = grainLength / 2;
    nominalDelay = static_cast<double> (delaySamples) + static_cast<double> (grainLength) * rate * 0.5;
    headDelay[0] = headDelay[1] = nominalDelay;
}

int PitchShiftReader::reachInsideDelay() const
{
    return static_cast<int> (std::ceil (grainLength * std::fabs (rate) * 0.5)) + searchRange / 2 + correlationLength +
           8;
}

namespace
{
// floor(x) as an integer, for |x| < 2^63, without a call into the maths library.
inline int64_t floorToInt (double x)
{
    const auto truncated = static_cast<int64_t> (x);
    return truncated - (x < static_cast<double> (truncated) ? 1 : 0);
}

// Catmull-Rom through p0 ... p3, evaluated at t between p1 and p2.
inline double catmullRom (double p0, double p1, double p2, double p3, double t)
{
    const double a = 1.5 * (p1 - p2) + 0.5 * (p3 - p0);
    const double b = p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3;
    const double c = 0.5 * (p2 - p0);
    return ((a * t + b) * t + c) * t + p1;
}

inline double positionOf (int64_t n, double headDelay, int count, double rate)
{
    return static_cast<double> (n) - (headDelay - static_cast<double> (count) * rate);
}

// One head over a run of samples n ... n + run - 1 within its grain (counts count ... count + run - 1): its
// Hann weight times the Catmull-Rom value at its position, added to sums.
void playHead (const RingView& view,
               int64_t n,
               int run,
               double headDelay,
               int count,
               double rate,
               const double* weights,
               double* sums)
{
    for (int k = 0; k < run; ++k)
    {
        const double pos = positionOf (n + k, headDelay, count + k, rate);
        const int64_t i = floorToInt (pos);
        sums[k] += weights[k] * catmullRom (view.at (i - 1), view.at (i), view.at (i + 1), view.at (i + 2),
                                            pos - static_cast<double> (i));
    }
}

// Both heads at once, one in each lane, so each step of the interpolation serves the two.
using tarnwick::pitchkernels::HeadPair;
typedef int32_t HeadIndexPair __attribute__ ((vector_size (8)));

// The longest run playBothHeads takes at once.
constexpr int kMaxRun = 64;

// What a head reads while its taps all lie before the voice's start.
constexpr int kMaxSilentTaps = 256;
const float kSilentTaps[kMaxSilentTaps] = {};

// The same as playHead for both heads, writing their sums to out, when each head's taps for the whole run lie in
// one stretch of the ring after the voice's start, or all before it (nearly always); false, with nothing done,
// otherwise.
bool playBothHeads (const RingView& view,
                    int64_t n,
                    int run,
                    const double* headDelay,
                    const int* first,
                    double rate,
                    const double* hann,
                    float* out)
{
    // A head moves forward through the ring, so its taps lie between those of its first and last sample.
    const float* taps[2];
    HeadPair base;
    for (int h = 0; h < 2; ++h)
    {
        const int64_t firstFloor = floorToInt (positionOf (n, headDelay[h], first[h], rate));
        // The taps run from firstFloor - 1 to the last sample's floor + 2, lastTap after the first.
        const int64_t lastTap =
            floorToInt (positionOf (n + run - 1, headDelay[h], first[h] + run - 1, rate)) + 3 - firstFloor;
        base[h] = static_cast<double> (firstFloor);
        if (firstFloor - 1 + lastTap < view.startIndex && lastTap < kMaxSilentTaps)
        {
            taps[h] = kSilentTaps;
            continue;
        }
        if (firstFloor - 1 < view.startIndex)
            return false;
        const int64_t position = (firstFloor - 1) % view.length;
        if (position + lastTap >= view.length)
            return false;
        taps[h] = view.data + position; // ring sample firstFloor - 1
    }

    if (taps[0] == kSilentTaps && taps[1] == kSilentTaps) // a voice younger than its delay plays silence
    {
        for (int k = 0; k < run; ++k)
            out[k] = 0.0f;
        return true;
    }

    // First where each sample falls (whole taps and fraction), then the interpolation: two short chains of
    // steps instead of one long one, so more samples are under way at once.
    int wholeA[kMaxRun], wholeB[kMaxRun];
    HeadPair fraction[kMaxRun];
    HeadPair sample = {static_cast<double> (n), static_cast<double> (n)};
    HeadPair count = {static_cast<double> (first[0]), static_cast<double> (first[1])};
    const HeadPair delay = {headDelay[0], headDelay[1]};
    for (int k = 0; k < run; ++k)
    {
        // The offset from the base and its fraction are exact, so t is the same as from floor(pos) itself.
        const HeadPair offset = (sample - (delay - count * rate)) - base;
        const HeadIndexPair whole = __builtin_convertvector(offset, HeadIndexPair); // offset >= 0: truncation floors
        fraction[k] = offset - __builtin_convertvector(whole, HeadPair);
        wholeA[k] = whole[0];
        wholeB[k] = whole[1];
        sample += 1.0;
        count += 1.0;
    }
    interpolateHeads (taps, wholeA, wholeB, fraction, hann + first[0], hann + first[1], run, out);
    return true;
}
} // namespace

float PitchShiftReader::read (
    const std::vector<float>& ring, int ringLength, int64_t n, int64_t startIndex, const double* hannTable)
{
    float out = 0.0f;
    readBlock (ring, ringLength, n, 1, startIndex, hannTable, &out);
    return out;
}

void PitchShiftReader::readBlock (const std::vector<float>& ring,
                                  int ringLength,
                                  int64_t n0,
                                  int count,
                                  int64_t startIndex,
                                  const double* hannTable,
                                  float* out)
{
    const RingView view{ring.data(), ringLength, startIndex};
    double weights[kMaxRun], sums[kMaxRun];
    for (int j = 0; j < count;)
    {
        // Head 0 first: resplice when its grain is over, then advance it; head 1's resplice then sees head 0 as
        // it plays this sample.
        const int64_t n = n0 + j;
        int first[2];
        for (int h = 0; h < 2; ++h)
        {
            if (headCount[h] >= grainLength)
                resplice (h, ring, ringLength, n, startIndex);
            first[h] = headCount[h]++;
        }
        // Neither head resplices for the next run samples.
        const int run = std::min ({count - j, kMaxRun, grainLength - first[0], grainLength - first[1]});
        headCount[0] += run - 1;
        headCount[1] += run - 1;

        if (hannTable == nullptr || !playBothHeads (view, n, run, headDelay, first, rate, hannTable, out + j))
        {
            // Near the ring's end or the voice's start, or without a window table: one head at a time.
            for (int k = 0; k < run; ++k)
                sums[k] = 0.0;
            for (int h = 0; h < 2; ++h)
            {
                for (int k = 0; k < run; ++k)
                {
                    const int c = first[h] + k;
                    weights[k] = hannTable != nullptr
                                     ? hannTable[c]
                                     : 0.5 - 0.5 * std::cos (2.0 * M_PI * c / static_cast<double> (grainLength));
                }
                playHead (view, n, run, headDelay[h], first[h], rate, weights, sums);
            }
            for (int k = 0; k < run; ++k)
                out[j + k] = static_cast<float> (sums[k]);
        }
        j += run;
    }
}

namespace
{
// Where a head plays at sample n: the ring sample at or before its position, and how far past it.
struct HeadPlace
{
    int64_t tap;
    double fraction;
};

HeadPlace placeOf (const PitchShiftReader& reader, int head, int64_t n)
{
    const double position = static_cast<double> (n) - (reader.headDelay[head] - reader.headCount[head] * reader.rate);
    const int64_t tap = floorToInt (position);
    return {tap, position - static_cast<double> (tap)};
}

// The search for a head's new starting delay u around the nominal delay: each candidate's window (ring samples
// n - u on) is scored by its normalised cross-correlation with the reference window (from the other head's tap
// on), less a penalty for straying from the nominal delay. First on the coarse grid, then on every sample around
// the coarse winner.
struct SpliceSearch
{
    PitchShiftReader& reader;
    const RingView& view;
    int64_t n;
    int64_t referenceStart;
    int gridCount;         // the reference window's samples on the coarse grid
    bool referenceFits;    // and they were gathered into the reader's scratch
    double referenceScale; // 1 / the square root of the reference window's energy
    double norm;           // half the search span, at least 1: the distance penalty's scale
    int64_t lo;            // the first candidate

    double score (int64_t u, int step, double scale) const
    {
        const auto sums = windowSums (view, n - u, referenceStart, step, reader.correlationLength);
        return sums.cross / std::sqrt (1e-20 + sums.energy) * scale -
               std::abs (static_cast<double> (u) - reader.nominalDelay) * reader.distanceWeight / norm;
    }

    // The first best candidate on the coarse grid.
    int64_t coarseBest() const
    {
        const int lastCandidate = reader.searchRange / reader.correlationStep; // u = lo + q step, q <= lastCandidate
        if (referenceFits && lastCandidate < PitchShiftReader::kMaxCandidates &&
            lastCandidate + gridCount <= PitchShiftReader::kMaxCandidateSamples)
            return coarseBestFromScratch (lastCandidate);

        double bestScore = -1e300;
        int64_t bestU = lo;
        for (int64_t u = lo; u <= lo + reader.searchRange; u += reader.correlationStep)
        {
            const double s = score (u, reader.correlationStep, referenceScale);
            if (s > bestScore)
            {
                bestScore = s;
                bestU = u;
            }
        }
        return bestU;
    }

    // The same from the candidates gathered side by side: every candidate window lies on one grid, candidate q's
    // sample j being grid sample j - q + lastCandidate.
    int64_t coarseBestFromScratch (int lastCandidate) const
    {
        const int step = reader.correlationStep;
        gather (view, n - lo - static_cast<int64_t> (lastCandidate) * step, step, lastCandidate + gridCount,
                reader.candidateScratch);
        correlateCandidates (reader.candidateScratch, reader.referenceScratch, gridCount, lastCandidate,
                             reader.crossScratch, reader.energyScratch);
        // Every score first (a loop that vectorises), then the first best.
        double* scores = reader.crossScratch;
        const double* energies = reader.energyScratch;
        const auto firstU = static_cast<double> (lo);
        for (int q = 0; q <= lastCandidate; ++q)
        {
            const double u = firstU + static_cast<double> (q * step);
            scores[q] = scores[q] / std::sqrt (1e-20 + energies[q]) * referenceScale -
                        std::abs (u - reader.nominalDelay) * reader.distanceWeight / norm;
        }
        double bestScore = -1e300;
        int64_t bestU = lo;
        for (int q = 0; q <= lastCandidate; ++q)
        {
            if (scores[q] > bestScore)
            {
                bestScore = scores[q];
                bestU = lo + static_cast<int64_t> (q) * step;
            }
        }
        return bestU;
    }

    // Every sample next to the coarse winner scored, and the peak of the parabola through the three placed.
    double refined (int64_t bestU) const
    {
        const double fineInv = referenceScale / std::sqrt (static_cast<double> (reader.correlationStep));
        const double s[3] = {score (bestU - 1, 1, fineInv), score (bestU, 1, fineInv), score (bestU + 1, 1, fineInv)};
        int pick = s[1] > s[0] ? 1 : 0;
        if (s[2] > s[pick])
            pick = 2;
        double f = 0.0;
        if (pick == 1)
        {
            const double d = s[0] - 2.0 * s[1] + s[2];
            if (d < 0.0)
                f = (s[0] - s[2]) * 0.5 / d;
        }
        return static_cast<double> (bestU - 1 + pick) + f;
    }
};

// The reference window's energy on the coarse grid; its samples are gathered into the reader's scratch for the
// search when they fit.
double referenceEnergy (PitchShiftReader& reader, const RingView& view, int64_t start, int gridCount)
{
    if (gridCount > PitchShiftReader::kMaxReference)
        return gridEnergy (view, start, reader.correlationStep, reader.correlationLength);

    gather (view, start, reader.correlationStep, gridCount, reader.referenceScratch);
    double energy = 0.0;
    for (int j = 0; j < gridCount; ++j)
        energy += reader.referenceScratch[j] * reader.referenceScratch[j];
    return energy;
}
} // namespace

void PitchShiftReader::resplice (
    int head, const std::vector<float>& ring, int ringLength, int64_t n, int64_t startIndex)
{
    const RingView view{ring.data(), ringLength, startIndex};

    // The new grain starts where its waveform best matches what the other head plays now, at the same sub-sample
    // phase.
    const HeadPlace other = placeOf (*this, 1 - head, n);
    const int gridCount = (correlationLength + correlationStep - 1) / correlationStep; // k = 0, step, ...
    const double energy = referenceEnergy (*this, view, other.tap, gridCount);
    headCount[head] = 0;
    if (!(energy > 1e-12)) // silence (or garbage) to match: start where a plain echo would
    {
        headDelay[head] = nominalDelay;
        return;
    }

    const double half = searchRange * 0.5;
    const SpliceSearch search{*this,
                              view,
                              n,
                              other.tap,
                              gridCount,
                              gridCount <= kMaxReference,
                              1.0 / std::sqrt (energy),
                              std::max (half, 1.0),
                              floorToInt (nominalDelay - half)};
    headDelay[head] = search.refined (search.coarseBest()) - other.fraction;
}

void PitchShiftReader::skipSilence (int64_t samples)
{
    // read restarts a head whose count has reached the grain length before playing its sample, so the count runs
    // 1 ... grainLength; with silence to match, every restart is at the nominal delay.
    for (int h = 0; h < 2; ++h)
    {
        const int64_t total = headCount[h] + samples;
        if (total <= grainLength)
        {
            headCount[h] = static_cast<int> (total);
            continue;
        }
        headCount[h] = static_cast<int> ((total - 1) % grainLength) + 1;
        headDelay[h] = nominalDelay;
    }
}
