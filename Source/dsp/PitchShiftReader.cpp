#include "PitchShiftReader.h"

#include "PitchShiftKernels.h"

#include <algorithm>
#include <cmath>

using tarnwick::floorToInt;
using tarnwick::pitchkernels::interpolateHeads;
using RingView = tarnwick::PitchRing;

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
    nextSplice.drop(); // a search under way was for the voice before
}

int PitchShiftReader::reachInsideDelay() const
{
    return static_cast<int> (std::ceil (grainLength * std::fabs (rate) * 0.5)) + searchRange / 2 + correlationLength +
           8;
}

namespace
{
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

// How many samples before its splice the search ahead aims to be done: the longest block a voice reads at once.
constexpr int kDoneAhead = 256;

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
    tarnwick::pitchkernels::HeadRun heads[2];
    for (int h = 0; h < 2; ++h)
    {
        const int64_t firstFloor = floorToInt (positionOf (n, headDelay[h], first[h], rate));
        // The taps run from firstFloor - 1 to the last sample's floor + 2, lastTap after the first.
        const int64_t lastTap =
            floorToInt (positionOf (n + run - 1, headDelay[h], first[h] + run - 1, rate)) + 3 - firstFloor;
        heads[h] = {kSilentTaps, static_cast<double> (firstFloor), headDelay[h], static_cast<double> (first[h]),
                    hann + first[h]};
        if (firstFloor - 1 + lastTap < view.startIndex && lastTap < kMaxSilentTaps)
            continue;
        if (firstFloor - 1 < view.startIndex)
            return false;
        const int64_t position = (firstFloor - 1) % view.length;
        if (position + lastTap >= view.length)
            return false;
        heads[h].taps = view.data + position; // ring sample firstFloor - 1
    }

    if (heads[0].taps == kSilentTaps && heads[1].taps == kSilentTaps) // a voice younger than its delay plays silence
    {
        for (int k = 0; k < run; ++k)
            out[k] = 0.0f;
        return true;
    }
    interpolateHeads (heads, static_cast<double> (n), rate, run, out);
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
    searchAhead (view, n0, count);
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
                splice (h, view, n);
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
// Where a head plays at sample n when its grain has run count samples: the ring sample at or before its position,
// and how far past it.
struct HeadPlace
{
    int64_t tap;
    double fraction;
};

HeadPlace placeOf (const PitchShiftReader& reader, int head, int64_t n, int count)
{
    const double position = static_cast<double> (n) - (reader.headDelay[head] - count * reader.rate);
    const int64_t tap = floorToInt (position);
    return {tap, position - static_cast<double> (tap)};
}
} // namespace

void PitchShiftReader::resplice (
    int head, const std::vector<float>& ring, int ringLength, int64_t n, int64_t startIndex)
{
    splice (head, RingView{ring.data(), ringLength, startIndex}, n);
}

void PitchShiftReader::splice (int head, const RingView& view, int64_t n)
{
    // The new grain starts where its waveform best matches what the other head plays now, at the same sub-sample
    // phase: found ahead when the search was planned for this splice, else here and now.
    const HeadPlace other = placeOf (*this, 1 - head, n, headCount[1 - head]);
    if (!nextSplice.isFor (head, n, other.tap, other.fraction))
        nextSplice.plan (*this, head, n, other.tap, other.fraction);
    headDelay[head] = nextSplice.finish (*this, view);
    headCount[head] = 0;
    nextSplice.drop();
}

void PitchShiftReader::searchAhead (const RingView& view, int64_t n0, int count)
{
    if (!nextSplice.isPlanned())
    {
        // The next head to splice is the one further into its grain; the other head's delay holds until then. In the
        // splice's sample head 0 goes first, so when head 1 splices, head 0 has already moved on by one sample.
        const int head = headCount[0] > headCount[1] ? 0 : 1;
        const int other = 1 - head;
        const int steps = grainLength - headCount[head];
        if (steps <= 0)
            return; // it splices at n0, in the search's old place
        const int64_t at = n0 + steps;
        const HeadPlace place = placeOf (*this, other, at, headCount[other] + steps + (head == 1 ? 1 : 0));
        nextSplice.plan (*this, head, at, place.tap, place.fraction);
    }

    // A share of the search in each block before the splice's, once the ring holds what it reads (it holds
    // everything before n0). The work is spread so as to end a longest block before the splice, so that the
    // splice's own block finds it done.
    if (n0 < nextSplice.readableFrom() || nextSplice.splicesAt() < n0 + count)
        return;
    const int64_t samplesLeft = nextSplice.splicesAt() - kDoneAhead - n0;
    nextSplice.advance (*this, view, count, std::max<int64_t> (samplesLeft, count));
}

void PitchShiftReader::skipSilence (int64_t samples)
{
    // read restarts a head whose count has reached the grain length before playing its sample, so the count runs
    // 1 ... grainLength; with silence to match, every restart is at the nominal delay. A search under way was for
    // a splice the silence has passed or moved.
    nextSplice.drop();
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
