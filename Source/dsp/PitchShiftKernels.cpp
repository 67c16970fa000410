// The pitch reader's vector loops in their two forms, and the choice between them.
#include "PitchShiftKernels.h"

#include "ProcessorFeatures.h"

namespace tarnwick::pitchkernels
{
namespace
{
// correlateCandidates: each sum runs in eight lanes (j mod 8), so the additions do not wait on each other; lanes
// l and l + 4 are added, then the four pairwise, then the rest of the window in order. Vectors of two doubles, or
// of four where the processor has AVX2: both add in exactly this order, so the scores agree bit for bit.
typedef double Double2 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));

template <typename Vector>
__attribute__ ((always_inline)) inline void correlateWith (const double* candidates,
                                                           const double* reference,
                                                           int gridCount,
                                                           int lastCandidate,
                                                           double* crossOut,
                                                           double* energyOut)
{
    constexpr int kWidth = sizeof (Vector) / sizeof (double);
    constexpr int kVectors = 8 / kWidth;
    for (int q = 0; q <= lastCandidate; ++q)
    {
        const double* a = candidates + (lastCandidate - q);
        Vector cross[kVectors] = {}, energy[kVectors] = {};
        int j = 0;
        for (; j + 8 <= gridCount; j += 8)
        {
            for (int v = 0; v < kVectors; ++v)
            {
                Vector x, y;
                __builtin_memcpy (&x, a + j + v * kWidth, sizeof (x));
                __builtin_memcpy (&y, reference + j + v * kWidth, sizeof (y));
                cross[v] += x * y;
                energy[v] += x * x;
            }
        }
        // Lane l of the eight is element l % kWidth of vector l / kWidth; read out element by element, so no
        // vector is stored to the stack (where a 32-byte one could meet MinGW-w64's 16-byte stack alignment).
        auto lane = [] (const Vector* sums, int l) { return sums[l / kWidth][l % kWidth]; };
        double c = ((lane (cross, 0) + lane (cross, 4)) + (lane (cross, 1) + lane (cross, 5))) +
                   ((lane (cross, 2) + lane (cross, 6)) + (lane (cross, 3) + lane (cross, 7)));
        double e = ((lane (energy, 0) + lane (energy, 4)) + (lane (energy, 1) + lane (energy, 5))) +
                   ((lane (energy, 2) + lane (energy, 6)) + (lane (energy, 3) + lane (energy, 7)));
        for (; j < gridCount; ++j)
        {
            c += a[j] * reference[j];
            e += a[j] * a[j];
        }
        crossOut[q] = c;
        energyOut[q] = e;
    }
}

void correlateTwoWide (const double* candidates,
                       const double* reference,
                       int gridCount,
                       int lastCandidate,
                       double* crossOut,
                       double* energyOut)
{
    correlateWith<Double2> (candidates, reference, gridCount, lastCandidate, crossOut, energyOut);
}

#if defined(__x86_64__)
__attribute__ ((target ("avx2"))) void correlateFourWide (const double* candidates,
                                                          const double* reference,
                                                          int gridCount,
                                                          int lastCandidate,
                                                          double* crossOut,
                                                          double* energyOut)
{
    correlateWith<Double4> (candidates, reference, gridCount, lastCandidate, crossOut, energyOut);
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
