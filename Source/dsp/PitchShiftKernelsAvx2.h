#pragma once

#include "PitchShiftKernels.h"

// The AVX2 forms of the pitch kernels (PitchShiftKernelsAvx2.cpp), on x86-64 only; call them only where the
// processor has AVX2.
namespace tarnwick::pitchkernels::avx2
{
void correlateCandidates (const double* candidates,
                          const double* reference,
                          int gridCount,
                          int lastCandidate,
                          int first,
                          int end,
                          double* crossOut,
                          double* energyOut);
void approximateCandidates (const float* candidatesReversed,
                            const float* reference,
                            int gridCount,
                            int first,
                            int end,
                            float* crossOut,
                            float* energyOut);
void interpolateHeads (const HeadRun* heads, double firstSample, double rate, int run, float* out);
void roughScores (
    const float* cross, const float* energy, const RoughScoring& scoring, int first, int end, double* scores);
} // namespace tarnwick::pitchkernels::avx2
