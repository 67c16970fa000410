#include "PitchShiftReader.h"

#include <algorithm>
#include <cmath>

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

// For every candidate q = 0 ... lastCandidate: the cross-correlation of the window candidates + lastCandidate - q
// with the reference, and that window's energy, over gridCount samples. Four lanes at a time in two sets (AVX2
// where the processor has it, SSE2 halves otherwise), so the additions do not wait on each other.
typedef double Lanes __attribute__ ((vector_size (32)));

// An AVX2 version chosen when the program loads needs ifunc, which only ELF platforms have; elsewhere the
// portable version alone is built.
#if defined(__x86_64__) && defined(__ELF__)
#define TARNWICK_WITH_AVX2_VERSION __attribute__ ((target_clones ("avx2", "default")))
#else
#define TARNWICK_WITH_AVX2_VERSION
#endif

TARNWICK_WITH_AVX2_VERSION void correlateCandidates (const double* candidates,
                                                     const double* reference,
                                                     int gridCount,
                                                     int lastCandidate,
                                                     double* crossOut,
                                                     double* energyOut)
{
    for (int q = 0; q <= lastCandidate; ++q)
    {
        const double* a = candidates + (lastCandidate - q);
        Lanes cross0 = {}, cross1 = {}, energy0 = {}, energy1 = {};
        int j = 0;
        for (; j + 8 <= gridCount; j += 8)
        {
            Lanes x0, x1, y0, y1;
            __builtin_memcpy (&x0, a + j, sizeof (x0));
            __builtin_memcpy (&x1, a + j + 4, sizeof (x1));
            __builtin_memcpy (&y0, reference + j, sizeof (y0));
            __builtin_memcpy (&y1, reference + j + 4, sizeof (y1));
            cross0 += x0 * y0;
            cross1 += x1 * y1;
            energy0 += x0 * x0;
            energy1 += x1 * x1;
        }
        const Lanes cross = cross0 + cross1, energy = energy0 + energy1;
        double c = (cross[0] + cross[1]) + (cross[2] + cross[3]);
        double e = (energy[0] + energy[1]) + (energy[2] + energy[3]);
        for (; j < gridCount; ++j)
        {
            c += a[j] * reference[j];
            e += a[j] * a[j];
        }
        crossOut[q] = c;
        energyOut[q] = e;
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
    auto positionAt = [&] (int k)
    { return static_cast<double> (n + k) - (headDelay - static_cast<double> (count + k) * rate); };

    // The head moves forward through the ring, so its taps for the whole run lie between these two.
    const int64_t firstTap = floorToInt (positionAt (0)) - 1;
    const int64_t lastTap = floorToInt (positionAt (run - 1)) + 2;
    const int64_t firstPosition = firstTap >= view.startIndex ? firstTap % view.length : -1;
    if (firstPosition >= 0 && firstPosition + (lastTap - firstTap) < view.length)
    {
        const float* const taps = view.data + firstPosition; // ring sample firstTap
        for (int k = 0; k < run; ++k)
        {
            const double pos = positionAt (k);
            const int64_t i = floorToInt (pos);
            const float* p = taps + (i - 1 - firstTap);
            sums[k] += weights[k] * catmullRom (p[0], p[1], p[2], p[3], pos - static_cast<double> (i));
        }
        return;
    }
    for (int k = 0; k < run; ++k) // near the ring's end or the voice's start
    {
        const double pos = positionAt (k);
        const int64_t i = floorToInt (pos);
        sums[k] += weights[k] * catmullRom (view.at (i - 1), view.at (i), view.at (i + 1), view.at (i + 2),
                                            pos - static_cast<double> (i));
    }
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
    constexpr int kRun = 64;
    double weights[kRun], sums[kRun];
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
        const int run = std::min ({count - j, kRun, grainLength - first[0], grainLength - first[1]});
        headCount[0] += run - 1;
        headCount[1] += run - 1;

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
        j += run;
    }
}

void PitchShiftReader::resplice (
    int head, const std::vector<float>& ring, int ringLength, int64_t n, int64_t startIndex)
{
    const RingView view{ring.data(), ringLength, startIndex};
    const int other = 1 - head;
    const double nd = static_cast<double> (n);

    // Where the other head plays now; the new grain takes the same sub-sample phase.
    const double otherPos = nd - (headDelay[other] - headCount[other] * rate);
    const double floorOther = std::floor (otherPos);
    const auto m = static_cast<int64_t> (floorOther);
    const double frac = otherPos - floorOther;

    const double referenceEnergy = gridEnergy (view, m, correlationStep, correlationLength);
    headCount[head] = 0;
    if (!(referenceEnergy > 1e-12)) // silence (or garbage) to match: start where a plain echo would
    {
        headDelay[head] = nominalDelay;
        return;
    }

    const double inv = 1.0 / std::sqrt (referenceEnergy);
    const double half = searchRange * 0.5;
    const double norm = std::max (half, 1.0);
    const auto lo = static_cast<int64_t> (std::floor (nominalDelay - half));
    const int64_t hi = lo + searchRange;

    auto score = [&] (int64_t u, int step, double scale)
    {
        const auto sums = windowSums (view, n - u, m, step, correlationLength);
        return sums.cross / std::sqrt (1e-20 + sums.energy) * scale -
               std::abs (static_cast<double> (u) - nominalDelay) * distanceWeight / norm;
    };

    double bestScore = -1e300;
    int64_t bestU = lo;
    const int gridCount = (correlationLength + correlationStep - 1) / correlationStep; // k = 0, step, ...
    const int lastCandidate = searchRange / correlationStep; // u = lo + q step for q = 0 ... lastCandidate
    if (gridCount <= kMaxReference && lastCandidate < kMaxCandidates &&
        lastCandidate + gridCount <= kMaxCandidateSamples)
    {
        // Every candidate window lies on one grid: candidate q's sample j is grid sample j - q + lastCandidate.
        gather (view, m, correlationStep, gridCount, referenceScratch);
        gather (view, n - lo - static_cast<int64_t> (lastCandidate) * correlationStep, correlationStep,
                lastCandidate + gridCount, candidateScratch);
        correlateCandidates (candidateScratch, referenceScratch, gridCount, lastCandidate, crossScratch, energyScratch);
        for (int q = 0; q <= lastCandidate; ++q)
        {
            const int64_t u = lo + static_cast<int64_t> (q) * correlationStep;
            const double s = crossScratch[q] / std::sqrt (1e-20 + energyScratch[q]) * inv -
                             std::abs (static_cast<double> (u) - nominalDelay) * distanceWeight / norm;
            if (s > bestScore)
            {
                bestScore = s;
                bestU = u;
            }
        }
    }
    else
    {
        for (int64_t u = lo; u <= hi; u += correlationStep)
        {
            const double s = score (u, correlationStep, inv);
            if (s > bestScore)
            {
                bestScore = s;
                bestU = u;
            }
        }
    }

    // Refine on every sample around the coarse winner, then place the peak of the parabola through the three.
    const double fineInv = inv / std::sqrt (static_cast<double> (correlationStep));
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
    headDelay[head] = static_cast<double> (bestU - 1 + pick) + f - frac;
}
