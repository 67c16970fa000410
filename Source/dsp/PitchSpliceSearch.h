#pragma once

#include "PitchRing.h"
#include "PitchShiftKernels.h"

#include <cstdint>

// The search for a pitch head's next starting delay: the candidate delays around the nominal delay are scored by
// the normalised cross-correlation of the window each would play with the reference window (what the other head
// plays at the splice), less a penalty for straying from the nominal delay; first on a coarse grid, then on every
// sample around the coarse winner, with the peak of the parabola through the three scores.
//
// The coarse scores are first worked out in float, which is quick; only the candidates whose rough score comes
// within the float sums' error bound of the best are then scored in double, so the winner is the one a search
// all in double finds, to the bit.
//
// Everything the search reads is in the ring well before the splice, and its inputs (the other head's place at
// the splice, the reader's settings) are fixed from the other head's own splice on, half a grain earlier. So a
// reader plans the search as soon as it can and does it in slices over the blocks before the splice, instead of
// all in the splice's block; the result is the same to the bit. Fixed storage, no allocation.
struct PitchShiftReader;

struct PitchSpliceSearch
{
    // The scratch holds every rate's search (the grid step grows with the sample rate: at most about 400
    // candidates and 600 grid samples); a larger one is done in one piece, reading the ring directly.
    static constexpr int kMaxReference = 256;
    static constexpr int kMaxCandidates = 512;
    static constexpr int kMaxCandidateSamples = 768;

    // The search for head `head` splicing at sample spliceAt, when the other head plays at referenceTap plus
    // referenceFraction. Drops whatever was under way.
    void
    plan (const PitchShiftReader& reader, int head, int64_t spliceAt, int64_t referenceTap, double referenceFraction);
    void drop() { plannedHead = -1; }

    bool isPlanned() const { return plannedHead >= 0; }
    bool isFound() const { return isPlanned() && stage == Stage::found; }
    bool isFor (int head, int64_t n, int64_t tap, double fraction) const
    {
        return plannedHead == head && spliceAt == n && referenceTap == tap && referenceFraction == fraction;
    }
    int64_t splicesAt() const { return spliceAt; }
    // The search reads only ring samples below this index, so it may start once the ring holds them.
    int64_t readableFrom() const { return readyAt; }

    // Does a share of the work left, in proportion to samples out of the samplesLeft before the splice.
    void advance (const PitchShiftReader& reader, const tarnwick::PitchRing& ring, int samples, int64_t samplesLeft);
    // Does whatever is left and returns the head's new starting delay.
    double finish (const PitchShiftReader& reader, const tarnwick::PitchRing& ring);

private:
    // The steps in order, each done whole but for the correlations, which go a few candidates at a time.
    enum class Stage
    {
        planned,     // nothing read yet: the reference window first
        gathering,   // candidatesGathered of the candidates' grid samples gathered
        correlating, // candidatesDone of them roughly scored
        choosing,    // the best on the coarse grid to pick, scoring the contenders exactly
        refining,    // finesDone of the three fine scores done
        found        // newHeadDelay holds the answer
    };

    void workUntil (const PitchShiftReader& reader, const tarnwick::PitchRing& ring, int units);
    int totalUnits() const;
    void readReference (const PitchShiftReader& reader, const tarnwick::PitchRing& ring);
    // Gathers the next piece of the candidates' grid; returns its cost in units.
    int gatherCandidates (const PitchShiftReader& reader, const tarnwick::PitchRing& ring);
    static constexpr int kGatherPiece = 96; // grid samples
    static int gatherUnitsFor (int samples) { return samples / 6 + 1; }
    void scoreRoughly (const PitchShiftReader& reader, int first, int end);
    double exactScore (const PitchShiftReader& reader, int q);
    void choose (const PitchShiftReader& reader);
    void refine (const PitchShiftReader& reader, const tarnwick::PitchRing& ring);

    int plannedHead = -1;
    int64_t spliceAt = 0;
    int64_t referenceTap = 0;
    double referenceFraction = 0.0;
    int64_t readyAt = 0;
    Stage stage = Stage::planned;
    bool inSlices = false; // everything fits the scratch, so the correlations can be done a few at a time
    int gridCount = 0;     // the reference window's samples on the coarse grid
    int lastCandidate = 0; // candidate q starts at delay lo + q step, q <= lastCandidate
    // The work: each step's cost in units of one candidate's, and how much is done.
    int referenceUnits = 0, gatherUnits = 0, chooseUnits = 0, fineUnits = 0;
    int unitsDone = 0;
    int candidatesGathered = 0;
    int candidatesDone = 0;
    double roughBest = -1e300;  // the best rough score so far
    bool roughAllFinite = true; // and whether every one was a finite number
    int finesDone = 0;
    int64_t lo = 0;              // the first candidate delay
    double referenceScale = 0.0; // 1 / the square root of the reference window's energy on the grid
    double norm = 1.0;           // half the search span, at least 1: the distance penalty's scale
    int64_t bestU = 0;           // the coarse winner
    double fineScores[3] = {};
    double newHeadDelay = 0.0;

    // The reference window and every candidate sample on the grid side by side, so the correlations run over
    // plain arrays: as doubles, and as floats for the rough pass (the candidates' in reverse, see
    // approximateCandidates); then each candidate's rough sums and score, and the exact sums of the contenders.
    static constexpr int kPadding = tarnwick::pitchkernels::kApproximationPadding;
    double reference[kMaxReference];
    double candidates[kMaxCandidateSamples];
    float roughReference[kMaxReference];
    float roughCandidates[kMaxCandidateSamples + kPadding];
    float roughCross[kMaxCandidates + kPadding];
    float roughEnergy[kMaxCandidates + kPadding];
    double roughScores[kMaxCandidates];
    double exactCross[kMaxCandidates];
    double exactEnergy[kMaxCandidates];
};
