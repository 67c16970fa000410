#include "PitchSpliceSearch.h"

#include "PitchShiftKernels.h"
#include "PitchShiftReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

using tarnwick::floorToInt;
using tarnwick::PitchRing;
using tarnwick::pitchkernels::approximateCandidates;
using tarnwick::pitchkernels::correlateCandidates;

namespace
{
// Cross-correlation and candidate energy of two windows over k = 0, step, 2 step, ... below count.
struct WindowSums
{
    double cross = 0.0;
    double energy = 0.0;
};

WindowSums windowSums (const PitchRing& ring, int64_t candidateStart, int64_t referenceStart, int step, int count)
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
void gather (const PitchRing& ring, int64_t first, int step, int count, double* out)
{
    int j = 0;
    int64_t k = first;
    for (; j < count && k < ring.startIndex; ++j, k += step)
        out[j] = 0.0;
    if (j == count)
        return;
    int64_t pos = k % ring.length;
    // In runs that stop short of the ring's end, so that each is one plain loop with no wrap to check.
    while (j < count)
    {
        const int run = static_cast<int> (std::min<int64_t> (count - j, (ring.length - 1 - pos) / step + 1));
        const float* const from = ring.data + pos;
        double* const to = out + j;
        if (step == 2) // the grid at 48 kHz and nearby rates
            for (int i = 0; i < run; ++i)
                to[i] = from[2 * i];
        else
            for (int i = 0; i < run; ++i)
                to[i] = from[i * step];
        j += run;
        pos += static_cast<int64_t> (run) * step;
        if (pos >= ring.length)
            pos -= ring.length;
    }
}

double gridEnergy (const PitchRing& ring, int64_t start, int step, int count)
{
    double energy = 0.0;
    for (int k = 0; k < count; k += step)
    {
        const double a = ring.at (start + k);
        energy += a * a;
    }
    return energy;
}

// How a candidate delay u scores against the reference window (from referenceStart on) for a splice at n.
struct Scoring
{
    const PitchShiftReader& reader;
    const PitchRing& ring;
    int64_t n;
    int64_t referenceStart;
    double norm;

    double score (int64_t u, int step, double scale) const
    {
        const auto sums = windowSums (ring, n - u, referenceStart, step, reader.correlationLength);
        return sums.cross / std::sqrt (1e-20 + sums.energy) * scale -
               std::abs (static_cast<double> (u) - reader.nominalDelay) * reader.distanceWeight / norm;
    }

    // The first best candidate on the coarse grid, read from the ring directly.
    int64_t coarseBest (int64_t lo, double scale) const
    {
        double bestScore = -1e300;
        int64_t bestU = lo;
        for (int64_t u = lo; u <= lo + reader.searchRange; u += reader.correlationStep)
        {
            const double s = score (u, reader.correlationStep, scale);
            if (s > bestScore)
            {
                bestScore = s;
                bestU = u;
            }
        }
        return bestU;
    }

    // Every sample next to the coarse winner scored, and the peak of the parabola through the three placed.
    double refined (int64_t bestU, double scale) const
    {
        const double fineInv = scale / std::sqrt (static_cast<double> (reader.correlationStep));
        const double s[3] = {score (bestU - 1, 1, fineInv), score (bestU, 1, fineInv), score (bestU + 1, 1, fineInv)};
        return peak (bestU, s);
    }

    // The best of the scores s of bestU - 1, bestU and bestU + 1, moved to the vertex of the parabola through them.
    static double peak (int64_t bestU, const double* s)
    {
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
} // namespace

void PitchSpliceSearch::plan (const PitchShiftReader& reader, int head, int64_t n, int64_t tap, double fraction)
{
    plannedHead = head;
    spliceAt = n;
    referenceTap = tap;
    referenceFraction = fraction;
    stage = Stage::planned;
    unitsDone = 0;
    candidatesGathered = 0;
    candidatesDone = 0;
    roughBest = -1e300;
    roughAllFinite = true;
    finesDone = 0;

    const int step = reader.correlationStep;
    gridCount = (reader.correlationLength + step - 1) / step; // k = 0, step, ...
    lastCandidate = reader.searchRange / step;
    const double half = reader.searchRange * 0.5;
    norm = std::max (half, 1.0);
    lo = floorToInt (reader.nominalDelay - half);
    inSlices = gridCount <= kMaxReference && lastCandidate < kMaxCandidates &&
               lastCandidate + gridCount <= kMaxCandidateSamples;

    // What each step costs, in units of one candidate's correlation and score (measured: a gathered sample about
    // a sixth of a candidate, for the ring is read far from where it is written; the choice about a sixteenth a
    // candidate, a fine score about a sixteenth a sample).
    referenceUnits = gridCount / 6 + 1;
    gatherUnits = 0;
    for (int at = 0; at < lastCandidate + gridCount; at += kGatherPiece)
        gatherUnits += gatherUnitsFor (std::min (kGatherPiece, lastCandidate + gridCount - at));
    chooseUnits = (lastCandidate + 1) / 16 + 1;
    fineUnits = reader.correlationLength / 16 + 1;

    // The last samples read: the reference window, and the nearest candidate window (one sample nearer than the
    // coarse grid's nearest, for the refinement).
    readyAt = std::max (tap, n - lo + 1) + reader.correlationLength;
}

int PitchSpliceSearch::totalUnits() const
{
    return referenceUnits + gatherUnits + lastCandidate + 1 + chooseUnits + 3 * fineUnits;
}

void PitchSpliceSearch::advance (const PitchShiftReader& reader,
                                 const PitchRing& ring,
                                 int samples,
                                 int64_t samplesLeft)
{
    const int64_t left = totalUnits() - unitsDone;
    if (left <= 0 || samplesLeft <= 0)
        return;
    workUntil (reader, ring, unitsDone + static_cast<int> ((left * samples + samplesLeft - 1) / samplesLeft));
}

double PitchSpliceSearch::finish (const PitchShiftReader& reader, const PitchRing& ring)
{
    workUntil (reader, ring, std::numeric_limits<int>::max());
    return newHeadDelay;
}

void PitchSpliceSearch::workUntil (const PitchShiftReader& reader, const PitchRing& ring, int units)
{
    while (stage != Stage::found && unitsDone < units)
    {
        switch (stage)
        {
        case Stage::planned:
            readReference (reader, ring);
            unitsDone += referenceUnits;
            break;
        case Stage::gathering:
            unitsDone += gatherCandidates (reader, ring);
            break;
        case Stage::correlating:
        {
            // Whole passes of the rough kernel: it works out that many candidates at once however few are asked for.
            constexpr int kPass = tarnwick::pitchkernels::kApproximationPass;
            const int wanted = std::min (units - unitsDone, lastCandidate + 1 - candidatesDone);
            const int end = std::min (lastCandidate + 1, candidatesDone + (wanted + kPass - 1) / kPass * kPass);
            scoreRoughly (reader, candidatesDone, end);
            unitsDone += end - candidatesDone;
            candidatesDone = end;
            if (candidatesDone > lastCandidate)
                stage = Stage::choosing;
            break;
        }
        case Stage::choosing:
            choose (reader);
            unitsDone += chooseUnits;
            break;
        case Stage::refining:
            refine (reader, ring);
            unitsDone += fineUnits;
            break;
        case Stage::found:
            break;
        }
    }
    if (stage == Stage::found)
        unitsDone = totalUnits();
}

void PitchSpliceSearch::readReference (const PitchShiftReader& reader, const PitchRing& ring)
{
    const int step = reader.correlationStep;
    double referenceEnergy = 0.0;
    if (referenceTap + static_cast<int64_t> (gridCount - 1) * step < ring.startIndex)
    {
        // All before the voice started, so silence (a young voice, whose splice may never come): nothing to read.
    }
    else if (gridCount > kMaxReference)
    {
        referenceEnergy = gridEnergy (ring, referenceTap, step, reader.correlationLength);
    }
    else
    {
        gather (ring, referenceTap, step, gridCount, reference);
        for (int j = 0; j < gridCount; ++j)
        {
            referenceEnergy += reference[j] * reference[j];
            roughReference[j] = static_cast<float> (reference[j]); // a ring sample: exact
        }
    }

    if (!(referenceEnergy > 1e-12)) // silence (or garbage) to match: start where a plain echo would
    {
        newHeadDelay = reader.nominalDelay;
        stage = Stage::found;
        return;
    }
    referenceScale = 1.0 / std::sqrt (referenceEnergy);

    if (!inSlices)
    {
        const Scoring scoring{reader, ring, spliceAt, referenceTap, norm};
        newHeadDelay = scoring.refined (scoring.coarseBest (lo, referenceScale), referenceScale) - referenceFraction;
        stage = Stage::found;
        return;
    }
    stage = Stage::gathering;
}

int PitchSpliceSearch::gatherCandidates (const PitchShiftReader& reader, const PitchRing& ring)
{
    // Every candidate window lies on one grid: candidate q's sample j is grid sample j - q + lastCandidate. A piece
    // of the grid at a time, for the ring is read far from where it was last written, a slow read.
    const int step = reader.correlationStep;
    const int samples = lastCandidate + gridCount;
    const int count = std::min (kGatherPiece, samples - candidatesGathered);
    gather (ring, spliceAt - lo - static_cast<int64_t> (lastCandidate - candidatesGathered) * step, step, count,
            candidates + candidatesGathered);
    candidatesGathered += count;
    if (candidatesGathered == samples)
    {
        for (int i = 0; i < samples; ++i)
            roughCandidates[i] = static_cast<float> (candidates[samples - 1 - i]);
        for (int i = samples; i < samples + kPadding; ++i)
            roughCandidates[i] = 0.0f;
        stage = Stage::correlating;
    }
    return gatherUnitsFor (count);
}

void PitchSpliceSearch::scoreRoughly (const PitchShiftReader& reader, int first, int end)
{
    approximateCandidates (roughCandidates, roughReference, gridCount, first, end, roughCross, roughEnergy);
    const tarnwick::pitchkernels::RoughScoring scoring{static_cast<double> (lo), reader.correlationStep, referenceScale,
                                                       reader.nominalDelay,      reader.distanceWeight,  norm};
    tarnwick::pitchkernels::roughScores (roughCross, roughEnergy, scoring, first, end, roughScores);
    for (int q = first; q < end; ++q)
    {
        roughAllFinite = roughAllFinite && std::isfinite (roughScores[q]);
        roughBest = std::max (roughBest, roughScores[q]);
    }
}

double PitchSpliceSearch::exactScore (const PitchShiftReader& reader, int q)
{
    correlateCandidates (candidates, reference, gridCount, lastCandidate, q, q + 1, exactCross, exactEnergy);
    const double u = static_cast<double> (lo) + static_cast<double> (q * reader.correlationStep);
    return exactCross[q] / std::sqrt (1e-20 + exactEnergy[q]) * referenceScale -
           std::abs (u - reader.nominalDelay) * reader.distanceWeight / norm;
}

void PitchSpliceSearch::choose (const PitchShiftReader& reader)
{
    // A float sum of n products (or squares) is within (n + 1) 2^-24 of the sum of their magnitudes, which leaves a
    // rough score within 1.5 (n + 1) 2^-24 of the exact one once normalised (the reference window's energy is at
    // least 1e-12 here, so tiny products flushed to zero do not matter). So the exact winner's rough score is within
    // twice that of the best rough score: every candidate that close is scored exactly, and taken in order, the
    // first best of them is the first best of all. The margin is eight times what is needed. A rough score that is
    // not a finite number sends the search to exact scores throughout.
    const double margin = 8.0 * 3.0 * (gridCount + 1) * 0x1p-24;

    double bestScore = -1e300;
    bestU = lo;
    for (int q = 0; q <= lastCandidate; ++q)
    {
        if (roughAllFinite && roughScores[q] < roughBest - margin)
            continue;
        const double score = exactScore (reader, q);
        if (score > bestScore)
        {
            bestScore = score;
            bestU = lo + static_cast<int64_t> (q) * reader.correlationStep;
        }
    }
    stage = Stage::refining;
}

void PitchSpliceSearch::refine (const PitchShiftReader& reader, const PitchRing& ring)
{
    // The three samples around the coarse winner scored one at a time, then the peak of the parabola through them.
    const Scoring scoring{reader, ring, spliceAt, referenceTap, norm};
    const double fineScale = referenceScale / std::sqrt (static_cast<double> (reader.correlationStep));
    fineScores[finesDone] = scoring.score (bestU - 1 + finesDone, 1, fineScale);
    if (++finesDone < 3)
        return;
    newHeadDelay = scoring.peak (bestU, fineScores) - referenceFraction;
    stage = Stage::found;
}
