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
        WindowSums sums { (c[0] + c[1]) + (c[2] + c[3]), (e[0] + e[1]) + (e[2] + e[3]) };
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

void PitchShiftReader::setup (double pitchSemitones, int delaySamples, int engineGrainLength, int engineSearchRange,
                              int engineCorrelationLength, int engineCorrelationStep)
{
    const double ratio = std::pow (2.0, pitchSemitones / 12.0);
    rate = ratio - 1.0;
    distanceWeight = 0.05;
    grainLength = std::max (2, engineGrainLength & ~1);
    searchRange = std::max (0, engineSearchRange);
    correlationLength = std::max (1, engineCorrelationLength);
    correlationStep = std::max (1, engineCorrelationStep);
    headCount[0] = 0;
    headCount[1] = grainLength / 2;
    nominalDelay = static_cast<double> (delaySamples) + static_cast<double> (grainLength) * rate * 0.5;
    headDelay[0] = headDelay[1] = nominalDelay;
}

float PitchShiftReader::read (const std::vector<float>& ring, int ringLength, int64_t n, int64_t startIndex)
{
    const RingView view { ring.data(), ringLength, startIndex };
    const double twoPiOverGrain = 2.0 * M_PI / static_cast<double> (grainLength);
    double sum = 0.0;

    for (int h = 0; h < 2; ++h)
    {
        if (headCount[h] >= grainLength)
            resplice (h, ring, ringLength, n, startIndex);

        const int c = headCount[h];
        const double weight = 0.5 - 0.5 * std::cos (twoPiOverGrain * c);
        const double pos = static_cast<double> (n) - (headDelay[h] - c * rate);
        const double floorPos = std::floor (pos);
        const auto i = static_cast<int64_t> (floorPos);
        const double t = pos - floorPos;

        double p[4]; // ring samples at i - 1, i, i + 1, i + 2
        if (const float* run = view.run (i - 1, 4))
            for (int k = 0; k < 4; ++k)
                p[k] = run[k];
        else
            for (int k = 0; k < 4; ++k)
                p[k] = view.at (i - 1 + k);

        // Catmull-Rom through p[0..3], evaluated between p[1] and p[2].
        const double a = 1.5 * (p[1] - p[2]) + 0.5 * (p[3] - p[0]);
        const double b = p[0] - 2.5 * p[1] + 2.0 * p[2] - 0.5 * p[3];
        const double cc = 0.5 * (p[2] - p[0]);
        const double value = ((a * t + b) * t + cc) * t + p[1];

        headCount[h] = c + 1;
        sum += weight * value;
    }
    return static_cast<float> (sum);
}

void PitchShiftReader::resplice (int head, const std::vector<float>& ring, int ringLength, int64_t n,
                                 int64_t startIndex)
{
    const RingView view { ring.data(), ringLength, startIndex };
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
        return sums.cross / std::sqrt (1e-20 + sums.energy) * scale
               - std::abs (static_cast<double> (u) - nominalDelay) * distanceWeight / norm;
    };

    double bestScore = -1e300;
    int64_t bestU = lo;
    for (int64_t u = lo; u <= hi; u += correlationStep)
    {
        const double s = score (u, correlationStep, inv);
        if (s > bestScore)
        {
            bestScore = s;
            bestU = u;
        }
    }

    // Refine on every sample around the coarse winner, then place the peak of the parabola through the three.
    const double fineInv = inv / std::sqrt (static_cast<double> (correlationStep));
    const double s[3] = { score (bestU - 1, 1, fineInv), score (bestU, 1, fineInv), score (bestU + 1, 1, fineInv) };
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
