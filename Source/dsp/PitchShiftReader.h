#pragma once

#include "PitchRing.h"
#include "PitchSpliceSearch.h"

#include <cstdint>
#include <vector>

// Reads a voice's ring around a delay D with two read heads that run faster than real time by the pitch
// ratio and cross-fade with Hann windows half a grain apart. A head that finishes its grain jumps back to the
// starting delay whose waveform best matches what the other head plays (normalised cross-correlation), so
// the cross-fade joins matching waveforms. Works in double; allocates nothing; reads the ring in place.
struct PitchShiftReader
{
    double rate = 0.0;                // pitch ratio - 1: how much a head's delay shrinks per sample
    double nominalDelay = 0.0;        // samples; a head's default starting delay, passing D mid-grain
    double distanceWeight = 0.0;      // penalty weight for straying from nominalDelay
    double headDelay[2] = {0.0, 0.0}; // samples, each head's delay at the start of its grain
    int headCount[2] = {0, 0};        // samples each head has played in its grain
    int grainLength = 2;              // samples, even, >= 2
    int searchRange = 0;              // samples, >= 0
    int correlationLength = 1;        // samples, >= 1
    int correlationStep = 1;          // coarse grid step, >= 1

    // The search for the next splice, done a slice at a time in the blocks before it.
    PitchSpliceSearch nextSplice;

    void setup (double pitchSemitones,
                int delaySamples,
                int engineGrainLength,
                int engineSearchRange,
                int engineCorrelationLength,
                int engineCorrelationStep);

    // The even grain length the reader makes of an engine grain length.
    static int evenGrainLength (int engineGrainLength);
    // Fills a Hann table for a reader grain length (allocates: call from prepare only).
    static void hannWindowFor (int readerGrainLength, std::vector<double>& table);

    // One output sample for sample index n. The ring holds the voice's loop signal up to n - 1; ring sample k
    // is ring[k mod ringLength], or 0 when k < startIndex. Advances both heads by one sample.
    // An optional short cut: hannTable holds the grain window 0.5 - 0.5 cos(2 pi c / grainLength) for
    // c = 0 ... grainLength - 1 (see hannWindowFor).
    float read (const std::vector<float>& ring,
                int ringLength,
                int64_t n,
                int64_t startIndex,
                const double* hannTable = nullptr);

    // read for count samples from n0 on, into out; the ring must hold the loop signal up to n0 - 1 plus
    // whatever reads nearer than the delay D (reachInsideDelay) need.
    void readBlock (const std::vector<float>& ring,
                    int ringLength,
                    int64_t n0,
                    int count,
                    int64_t startIndex,
                    const double* hannTable,
                    float* out);

    // How many samples nearer than the voice's delay D the reader may read: its heads' travel over a grain,
    // half the search span and a correlation window, with a few samples for the interpolation.
    int reachInsideDelay() const;

    // Moves both heads on by the given number of samples as read would over a ring that holds silence there (each
    // head that finishes its grain starts its next one at the nominal delay), without reading anything.
    void skipSilence (int64_t samples);

    // Gives head h a new starting delay and restarts its grain; called by read.
    void resplice (int head, const std::vector<float>& ring, int ringLength, int64_t n, int64_t startIndex);

private:
    void splice (int head, const tarnwick::PitchRing& ring, int64_t n);
    // Plans the next splice's search once the one before it is done, and does this block's share of it.
    void searchAhead (const tarnwick::PitchRing& ring, int64_t n0, int count);
};
