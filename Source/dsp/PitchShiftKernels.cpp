// The pitch reader's vector loops in the form for any x86-64 processor, and the choice between the forms.
#include "PitchShiftKernels.h"

#include "PitchKernelLoops.h"
#include "PitchShiftKernelsAvx2.h"
#include "ProcessorFeatures.h"

namespace tarnwick::pitchkernels
{
namespace
{
// The compiler's own conversions, which SSE2 does two lanes at a time.
struct Widen
{
    // Loads four taps through memcpy, so no alignment is needed, and widens each to a double; SSE2
    // converts two lanes at a time.
    static inline void fourTaps (const float* at, Double4& to)
    {
        Float4 taps;
        __builtin_memcpy (&taps, at, sizeof (taps));
        to = __builtin_convertvector(taps, Double4);
    }
    static inline void toDoubles (const Float4& from, Double4& to) { to = __builtin_convertvector(from, Double4); }
    static inline void toDoubles (const Int4& from, Double4& to) { to = __builtin_convertvector(from, Double4); }
    // Narrows four doubles to floats, rounding each, and stores them without needing alignment.
    static inline void toFloats (const Double4& from, float* to)
    {
        const Float4 narrowed = __builtin_convertvector(from, Float4);
        __builtin_memcpy (to, &narrowed, sizeof (narrowed));
    }
};

// Vectors of two doubles, one candidate at a time: four vectors hold a sum's eight lanes, added in
// the same order as the AVX2 form.
void correlatePlain (const double* candidates,
                     const double* reference,
                     int gridCount,
                     int lastCandidate,
                     int first,
                     int end,
                     double* crossOut,
                     double* energyOut)
{
    correlateWith<Double2, 1> (candidates, reference, gridCount, lastCandidate, first, end, crossOut, energyOut);
}

void approximatePlain (const float* candidatesReversed,
                       const float* reference,
                       int gridCount,
                       int first,
                       int end,
                       float* crossOut,
                       float* energyOut)
{
    // Four vectors of four floats make sixteen candidates a slice, which divides
    // kApproximationPass as the loop's static_assert requires.
    approximateWith<Float4, 4> (candidatesReversed, reference, gridCount, first, end, crossOut, energyOut);
}

void interpolatePlain (const HeadRun* heads, double firstSample, double rate, int run, float* out)
{
    interpolateHeadsWith<Widen> (heads, firstSample, rate, run, out);
}

void roughScoresPlain (
    const float* cross, const float* energy, const RoughScoring& scoring, int first, int end, double* scores)
{
    roughScoresLoop (cross, energy, scoring, first, end, scores);
}

// wideForms returns either all four forms or all null, so checking one pointer decides for the
// whole set.
Forms formsForThisProcessor()
{
    const Forms wide = wideForms();
    return wide.correlateCandidates != nullptr ? wide : plainForms();
}

// Dynamic initialisation; within this file it runs before the four exported pointers below, which
// are defined after it and copy from it.
const Forms chosen = formsForThisProcessor();
} // namespace

Forms plainForms()
{
    return {correlatePlain, approximatePlain, interpolatePlain, roughScoresPlain};
}

Forms wideForms()
{
#if defined(__x86_64__)
    // The AVX2 forms exist only in x86-64 builds, matching the guard around their own file.
    if (processorHasAvx2())
        return {avx2::correlateCandidates, avx2::approximateCandidates, avx2::interpolateHeads, avx2::roughScores};
#endif
    return {nullptr, nullptr, nullptr, nullptr};
}

// Set once at load; a static initialiser in another file may run before these and see them null.
const CorrelateFunction correlateCandidates = chosen.correlateCandidates;
const ApproximateFunction approximateCandidates = chosen.approximateCandidates;
const InterpolateFunction interpolateHeads = chosen.interpolateHeads;
const RoughScoresFunction roughScores = chosen.roughScores;
} // namespace tarnwick::pitchkernels
