// The pitch kernels' forms for processors with AVX2 (PitchKernelLoops.h), the whole file built for them. It
// includes nothing but its own headers and the processor's intrinsics, so that no function shared with other
// files is ever built here for AVX2.
#if defined(__x86_64__)
#pragma GCC target("avx2")

#include "PitchShiftKernelsAvx2.h"
#include "PitchKernelLoops.h"

#include <immintrin.h>

namespace tarnwick::pitchkernels
{
namespace
{
// AVX's own conversions between four floats or ints and four doubles, each one instruction.
struct WidenWithAvx2
{
    static inline void fourTaps (const float* at, Double4& to) { to = (Double4)_mm256_cvtps_pd (_mm_loadu_ps (at)); }
    static inline void toDoubles (const Float4& from, Double4& to) { to = (Double4)_mm256_cvtps_pd ((__m128)from); }
    static inline void toDoubles (const Int4& from, Double4& to) { to = (Double4)_mm256_cvtepi32_pd ((__m128i)from); }
    static inline void toFloats (const Double4& from, float* to)
    {
        _mm_storeu_ps (to, _mm256_cvtpd_ps ((__m256d)from));
    }
};
} // namespace

namespace avx2
{
void correlateCandidates (const double* candidates,
                          const double* reference,
                          int gridCount,
                          int lastCandidate,
                          int first,
                          int end,
                          double* crossOut,
                          double* energyOut)
{
    correlateWith<Double4, 3> (candidates, reference, gridCount, lastCandidate, first, end, crossOut, energyOut);
}

void approximateCandidates (const float* candidatesReversed,
                            const float* reference,
                            int gridCount,
                            int first,
                            int end,
                            float* crossOut,
                            float* energyOut)
{
    approximateWith<Float8, 4> (candidatesReversed, reference, gridCount, first, end, crossOut, energyOut);
}

void interpolateHeads (const HeadRun* heads, double firstSample, double rate, int run, float* out)
{
    interpolateHeadsWith<WidenWithAvx2> (heads, firstSample, rate, run, out);
}

void roughScores (
    const float* cross, const float* energy, const RoughScoring& scoring, int first, int end, double* scores)
{
    roughScoresLoop (cross, energy, scoring, first, end, scores);
}
} // namespace avx2
} // namespace tarnwick::pitchkernels
#endif
