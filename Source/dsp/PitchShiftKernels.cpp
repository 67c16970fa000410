// The pitch reader's vector loops in their two forms, and the choice between them.
#include "PitchShiftKernels.h"

#include "ProcessorFeatures.h"

namespace tarnwick::pitchkernels
{
namespace
{
// correlateCandidates: each sum runs in eight lanes (j mod 8), so the additions do not wait on each other; lanes
// l and l + 4 are added, then the four pairwise, then the rest of the window in order. Vectors of two doubles, or
// of four where the processor has AVX2: both add in exactly this order, so the scores agree bit for bit. The AVX2
// form runs a group of neighbouring candidates at once, which share the reference's loads and keep more sums under
// way; each candidate's sums are still its own, in the same order.
typedef double Double2 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));

// The eight lanes of a sum added in that order: l and l + 4 first (one vector added to another), then pairwise.
// The vectors are taken by value and read element by element, so none is stored to the stack (where a 32-byte
// one could meet MinGW-w64's 16-byte stack alignment).
__attribute__ ((always_inline)) inline double sumOfLanes (const Double4 (&sums)[2])
{
    const Double4 pairs = sums[0] + sums[1];
    return (pairs[0] + pairs[1]) + (pairs[2] + pairs[3]);
}

__attribute__ ((always_inline)) inline double sumOfLanes (const Double2 (&sums)[4])
{
    const Double2 low = sums[0] + sums[2], high = sums[1] + sums[3];
    return (low[0] + low[1]) + (high[0] + high[1]);
}

template <typename Vector, int kGroup>
__attribute__ ((always_inline)) inline void correlateGroup (const double* candidates,
                                                            const double* reference,
                                                            int gridCount,
                                                            int lastCandidate,
                                                            int q,
                                                            double* crossOut,
                                                            double* energyOut)
{
    constexpr int kWidth = sizeof (Vector) / sizeof (double);
    constexpr int kVectors = 8 / kWidth;
    const double* a[kGroup];
    for (int g = 0; g < kGroup; ++g)
        a[g] = candidates + (lastCandidate - q - g);
    Vector cross[kGroup][kVectors] = {}, energy[kGroup][kVectors] = {};
    int j = 0;
    for (; j + 8 <= gridCount; j += 8)
    {
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v)
        {
            Vector y;
            __builtin_memcpy (&y, reference + j + v * kWidth, sizeof (y));
#pragma GCC unroll 4
            for (int g = 0; g < kGroup; ++g)
            {
                Vector x;
                __builtin_memcpy (&x, a[g] + j + v * kWidth, sizeof (x));
                cross[g][v] += x * y;
                energy[g][v] += x * x;
            }
        }
    }
#pragma GCC unroll 4
    for (int g = 0; g < kGroup; ++g)
    {
        double c = sumOfLanes (cross[g]);
        double e = sumOfLanes (energy[g]);
        for (int k = j; k < gridCount; ++k)
        {
            c += a[g][k] * reference[k];
            e += a[g][k] * a[g][k];
        }
        crossOut[q + g] = c;
        energyOut[q + g] = e;
    }
}

template <typename Vector, int kGroup>
__attribute__ ((always_inline)) inline void correlateWith (const double* candidates,
                                                           const double* reference,
                                                           int gridCount,
                                                           int lastCandidate,
                                                           int first,
                                                           int end,
                                                           double* crossOut,
                                                           double* energyOut)
{
    int q = first;
    for (; q + kGroup <= end; q += kGroup)
        correlateGroup<Vector, kGroup> (candidates, reference, gridCount, lastCandidate, q, crossOut, energyOut);
    for (; q < end; ++q)
        correlateGroup<Vector, 1> (candidates, reference, gridCount, lastCandidate, q, crossOut, energyOut);
}

void correlateTwoWide (const double* candidates,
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

#if defined(__x86_64__)
__attribute__ ((target ("avx2"))) void correlateFourWide (const double* candidates,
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
#endif

CorrelateFunction correlateForThisProcessor()
{
#if defined(__x86_64__)
    if (processorHasAvx2())
        return correlateFourWide;
#endif
    return correlateTwoWide;
}

// interpolateHeads: one sample's two heads in a vector of two, or with AVX2 two samples in one vector of four,
// which takes the same steps in each lane.
template <int kSamplesAtOnce> struct LanesFor;
template <> struct LanesFor<1>
{
    typedef double Type __attribute__ ((vector_size (16)));
};
template <> struct LanesFor<2>
{
    typedef double Type __attribute__ ((vector_size (32)));
};

template <int kSamplesAtOnce>
__attribute__ ((always_inline)) inline void interpolateHeadsWith (const float* const* taps,
                                                                  const int* wholeA,
                                                                  const int* wholeB,
                                                                  const HeadPair* fraction,
                                                                  const double* weightsA,
                                                                  const double* weightsB,
                                                                  int run,
                                                                  float* out)
{
    using Lanes = typename LanesFor<kSamplesAtOnce>::Type;
    int k = 0;
    for (; k + kSamplesAtOnce <= run; k += kSamplesAtOnce)
    {
        Lanes p0, p1, p2, p3, t, weight;
        for (int s = 0; s < kSamplesAtOnce; ++s)
        {
            const float* const a = taps[0] + wholeA[k + s];
            const float* const b = taps[1] + wholeB[k + s];
            p0[2 * s] = a[0];
            p0[2 * s + 1] = b[0];
            p1[2 * s] = a[1];
            p1[2 * s + 1] = b[1];
            p2[2 * s] = a[2];
            p2[2 * s + 1] = b[2];
            p3[2 * s] = a[3];
            p3[2 * s + 1] = b[3];
            t[2 * s] = fraction[k + s][0];
            t[2 * s + 1] = fraction[k + s][1];
            weight[2 * s] = weightsA[k + s];
            weight[2 * s + 1] = weightsB[k + s];
        }
        const Lanes c3 = 1.5 * (p1 - p2) + 0.5 * (p3 - p0);
        const Lanes c2 = p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3;
        const Lanes c1 = 0.5 * (p2 - p0);
        const Lanes value = weight * (((c3 * t + c2) * t + c1) * t + p1);
        for (int s = 0; s < kSamplesAtOnce; ++s)
            out[k + s] = static_cast<float> (value[2 * s] + value[2 * s + 1]);
    }
    for (; k < run; ++k)
    {
        const float* const a = taps[0] + wholeA[k];
        const float* const b = taps[1] + wholeB[k];
        const HeadPair p0 = {a[0], b[0]}, p1 = {a[1], b[1]}, p2 = {a[2], b[2]}, p3 = {a[3], b[3]};
        const HeadPair c3 = 1.5 * (p1 - p2) + 0.5 * (p3 - p0);
        const HeadPair c2 = p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3;
        const HeadPair c1 = 0.5 * (p2 - p0);
        const HeadPair weight = {weightsA[k], weightsB[k]};
        const HeadPair value = weight * (((c3 * fraction[k] + c2) * fraction[k] + c1) * fraction[k] + p1);
        out[k] = static_cast<float> (value[0] + value[1]);
    }
}

void interpolateOneSample (const float* const* taps,
                           const int* wholeA,
                           const int* wholeB,
                           const HeadPair* fraction,
                           const double* weightsA,
                           const double* weightsB,
                           int run,
                           float* out)
{
    interpolateHeadsWith<1> (taps, wholeA, wholeB, fraction, weightsA, weightsB, run, out);
}

#if defined(__x86_64__)
__attribute__ ((target ("avx2"))) void interpolateTwoSamples (const float* const* taps,
                                                              const int* wholeA,
                                                              const int* wholeB,
                                                              const HeadPair* fraction,
                                                              const double* weightsA,
                                                              const double* weightsB,
                                                              int run,
                                                              float* out)
{
    interpolateHeadsWith<2> (taps, wholeA, wholeB, fraction, weightsA, weightsB, run, out);
}
#endif

InterpolateFunction interpolateForThisProcessor()
{
#if defined(__x86_64__)
    if (processorHasAvx2())
        return interpolateTwoSamples;
#endif
    return interpolateOneSample;
}

} // namespace

const CorrelateFunction correlateCandidates = correlateForThisProcessor();
const InterpolateFunction interpolateHeads = interpolateForThisProcessor();
} // namespace tarnwick::pitchkernels
