#pragma once

#include <cstdint>

// The pitch reader's inner loops, written with the compiler's vector types (PitchKernelLoops.h). Each has a
// form for any x86-64 processor (SSE2) and one for processors with AVX2; the form for this processor is chosen
// once, when the library is loaded, on every platform alike (so not through ifunc, which only ELF has). Both forms
// take the same steps in the same order, so they agree bit for bit. The choice is made by a static initialiser:
// do not call these from another one.
namespace tarnwick::pitchkernels
{
// For every candidate q = first ... end - 1 (of 0 ... lastCandidate): the cross-correlation of the window
// candidates + lastCandidate - q with the reference, and that window's energy, over gridCount samples.
using CorrelateFunction = void (*) (const double* candidates,
                                    const double* reference,
                                    int gridCount,
                                    int lastCandidate,
                                    int first,
                                    int end,
                                    double* crossOut,
                                    double* energyOut);
extern const CorrelateFunction correlateCandidates;

// A first, cheaper pass of the same in float: for every candidate q = first ... end - 1, its cross-correlation and
// energy summed over j = 0 ... gridCount - 1 in that order, to single precision. Candidate q's sample j is
// candidatesReversed[(gridCount - 1 - j) + q] (the grid gathered in reverse), so neighbouring candidates lie side by
// side and one vector serves several. It works in passes of up to kApproximationPass candidates from first on
// (whatever end is), so slices of whole kApproximationPass candidates waste nothing; it reads up to
// kApproximationPadding floats past the last candidate's window and writes up to that many outputs past end.
constexpr int kApproximationPass = 32;
constexpr int kApproximationPadding = kApproximationPass;
using ApproximateFunction = void (*) (const float* candidatesReversed,
                                      const float* reference,
                                      int gridCount,
                                      int first,
                                      int end,
                                      float* crossOut,
                                      float* energyOut);
extern const ApproximateFunction approximateCandidates;

// The rough pass's scores: for q = first ... end - 1, candidate q's normalised cross-correlation from its float
// sums, less its distance penalty, worked out in double (two roots and divisions a candidate, which four lanes at a
// time halve).
struct RoughScoring
{
    double firstDelay;     // candidate 0's delay; candidate q's is firstDelay + q * step
    int step;              // the coarse grid step
    double referenceScale; // 1 / the square root of the reference window's energy
    double nominalDelay, distanceWeight, norm;
};
using RoughScoresFunction =
    void (*) (const float* cross, const float* energy, const RoughScoring& scoring, int first, int end, double* scores);
extern const RoughScoresFunction roughScores;

// One head of a reader over a run of samples, which reads its ring taps from one stretch.
struct HeadRun
{
    const float* taps;     // the ring from the sample before firstTap on
    double firstTap;       // the ring index at or before the head's first position, as a double
    double delay;          // the head's delay at the start of its grain
    double firstCount;     // the head's count in its grain at the run's first sample
    const double* weights; // its grain window from that count on
};

// The Catmull-Rom interpolation of both heads over a run of samples, weighted by their grain windows: for sample
// k, head h plays at (firstSample + k) - (delay - (firstCount + k) rate), at whole offset i from firstTap and
// fraction t, reads taps i ... i + 3 and weighs its value by weights[k]; out[k] is the sum of the two heads.
using InterpolateFunction = void (*) (const HeadRun* heads, double firstSample, double rate, int run, float* out);
extern const InterpolateFunction interpolateHeads;

// Each form by name, so that tests can hold them to each other; the wide forms are null where the processor (or
// the platform) has no AVX2.
struct Forms
{
    CorrelateFunction correlateCandidates;
    ApproximateFunction approximateCandidates;
    InterpolateFunction interpolateHeads;
    RoughScoresFunction roughScores;
};
Forms plainForms();
Forms wideForms();
} // namespace tarnwick::pitchkernels
