#pragma once

// The pitch kernels' loops, written once for both forms: PitchShiftKernels.cpp builds them for any x86-64
// processor and PitchShiftKernelsAvx2.cpp for processors with AVX2. Everything here has internal linkage (an
// unnamed namespace), so each of the two files keeps copies of its own, built for its own processor. The file
// that includes this says how four floats or ints become four doubles (a Widen type): the one step that the
// compiler leaves slow unless it is given AVX's own instructions.
#include "PitchShiftKernels.h"

#include <cstdint>

namespace tarnwick::pitchkernels
{
namespace
{
typedef double Double2 __attribute__ ((vector_size (16)));
typedef double Double4 __attribute__ ((vector_size (32)));
typedef float Float4 __attribute__ ((vector_size (16)));
typedef float Float8 __attribute__ ((vector_size (32)));
typedef int32_t Int4 __attribute__ ((vector_size (16)));
typedef int32_t Int2 __attribute__ ((vector_size (8)));

//==============================================================================
// correlateCandidates: each sum runs in eight lanes (j mod 8), so the additions do not wait on each other; lanes
// l and l + 4 are added, then the four pairwise, then the rest of the window in order. Vectors of two doubles, or
// of four where the processor has AVX2: both add in exactly this order, so the scores agree bit for bit. A group
// of neighbouring candidates may run at once, sharing the reference's loads and keeping more sums under way; each
// candidate's sums are still its own, in the same order.

// The eight lanes of a sum added in that order: l and l + 4 first (one vector added to another), then pairwise.
// The vectors are read element by element, so none is stored to the stack (where a 32-byte one could meet
// MinGW-w64's 16-byte stack alignment).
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

//==============================================================================
// approximateCandidates: each lane of a vector is one candidate, so a candidate's sums run over the window in order
// and no lanes are added at the end; kVectors vectors of neighbouring candidates at once keep that many sums under
// way. The lanes take the same steps in either form, so the two agree bit for bit.
template <typename Vector, int kVectors>
__attribute__ ((always_inline)) inline void approximateWith (const float* candidatesReversed,
                                                             const float* reference,
                                                             int gridCount,
                                                             int first,
                                                             int end,
                                                             float* crossOut,
                                                             float* energyOut)
{
    constexpr int kWidth = sizeof (Vector) / sizeof (float);
    static_assert (kApproximationPass % (kWidth * kVectors) == 0, "slices of whole passes suit either form");
    for (int q = first; q < end; q += kWidth * kVectors)
    {
        const float* const window = candidatesReversed + (gridCount - 1) + q; // sample 0 of candidates q on
        Vector cross[kVectors] = {}, energy[kVectors] = {};
        for (int j = 0; j < gridCount; ++j)
        {
            const float y = reference[j];
#pragma GCC unroll 4
            for (int v = 0; v < kVectors; ++v)
            {
                Vector x;
                __builtin_memcpy (&x, window - j + v * kWidth, sizeof (x));
                cross[v] += x * y;
                energy[v] += x * x;
            }
        }
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v)
        {
            __builtin_memcpy (crossOut + q + v * kWidth, &cross[v], sizeof (Vector));
            __builtin_memcpy (energyOut + q + v * kWidth, &energy[v], sizeof (Vector));
        }
    }
}

//==============================================================================
// roughScores: one candidate a lane, each taking the steps of the scalar expression in the same order (roots and
// divisions are rounded exactly in either form). The compiler's own builtins, so that no shared library function
// is built for AVX2 here.
__attribute__ ((always_inline)) inline void roughScoresLoop (const float* __restrict cross,
                                                             const float* __restrict energy,
                                                             const RoughScoring& scoring,
                                                             int first,
                                                             int end,
                                                             double* __restrict scores)
{
    const double firstDelay = scoring.firstDelay, referenceScale = scoring.referenceScale;
    const double nominalDelay = scoring.nominalDelay, distanceWeight = scoring.distanceWeight, norm = scoring.norm;
    const int step = scoring.step;
    for (int q = first; q < end; ++q)
    {
        const double u = firstDelay + static_cast<double> (q * step);
        scores[q] =
            static_cast<double> (cross[q]) / __builtin_sqrt (1e-20 + static_cast<double> (energy[q])) * referenceScale -
            __builtin_fabs (u - nominalDelay) * distanceWeight / norm;
    }
}

//==============================================================================
// interpolateHeads: four samples of one head at once, in a vector of four doubles (two of two without AVX2). A
// head moves about one tap a sample, so the four samples' taps usually follow one another: then each of the four
// taps is one load of four neighbouring ring samples. Otherwise each sample's four taps are loaded and turned
// about so that each tap is a vector across the samples. What is left over at the end of a run goes one sample of
// both heads at a time. Every lane takes the same steps in the same order, so the two forms agree bit for bit.
// (Vectors go in and out of the helpers by reference: one of four doubles passed by value would be passed
// differently with and without AVX.)

// The Catmull-Rom value at t between p1 and p2, weighed.
template <typename Lanes>
__attribute__ ((always_inline)) inline void catmullRom (const Lanes& p0,
                                                        const Lanes& p1,
                                                        const Lanes& p2,
                                                        const Lanes& p3,
                                                        const Lanes& t,
                                                        const Lanes& weight,
                                                        Lanes& value)
{
    const Lanes c3 = 1.5 * (p1 - p2) + 0.5 * (p3 - p0);
    const Lanes c2 = p0 - 2.5 * p1 + 2.0 * p2 - 0.5 * p3;
    const Lanes c1 = 0.5 * (p2 - p0);
    value = weight * (((c3 * t + c2) * t + c1) * t + p1);
}

// Samples k ... k + 3 of one head, into value: sample holds their indices and count their counts in the grain
// (whole numbers, exact in a double, so the caller may step them on by four).
template <typename Widen>
__attribute__ ((always_inline)) inline void
fourSamples (const HeadRun& head, const Double4& sample, const Double4& count, double rate, int k, Double4& value)
{
    // The offset from firstTap and its fraction are exact, so t is the same as from the floor of the position.
    const Double4 offset = (sample - (head.delay - count * rate)) - head.firstTap;
    const Int4 whole = __builtin_convertvector(offset, Int4); // offset >= 0: truncation floors
    Double4 wholeAgain;
    Widen::toDoubles (whole, wholeAgain);
    const Double4 t = offset - wholeAgain;

    Double4 p0, p1, p2, p3;
    if (whole[3] - whole[0] == 3)
    {
        const float* const at = head.taps + whole[0];
        Widen::fourTaps (at, p0);
        Widen::fourTaps (at + 1, p1);
        Widen::fourTaps (at + 2, p2);
        Widen::fourTaps (at + 3, p3);
    }
    else
    {
        Float4 rows[4];
        for (int s = 0; s < 4; ++s)
            __builtin_memcpy (&rows[s], head.taps + whole[s], sizeof (Float4));
        const Float4 low01 = __builtin_shuffle (rows[0], rows[1], Int4{0, 4, 1, 5});
        const Float4 low23 = __builtin_shuffle (rows[2], rows[3], Int4{0, 4, 1, 5});
        const Float4 high01 = __builtin_shuffle (rows[0], rows[1], Int4{2, 6, 3, 7});
        const Float4 high23 = __builtin_shuffle (rows[2], rows[3], Int4{2, 6, 3, 7});
        Widen::toDoubles (__builtin_shuffle (low01, low23, Int4{0, 1, 4, 5}), p0);
        Widen::toDoubles (__builtin_shuffle (low01, low23, Int4{2, 3, 6, 7}), p1);
        Widen::toDoubles (__builtin_shuffle (high01, high23, Int4{0, 1, 4, 5}), p2);
        Widen::toDoubles (__builtin_shuffle (high01, high23, Int4{2, 3, 6, 7}), p3);
    }

    Double4 weight;
    __builtin_memcpy (&weight, head.weights + k, sizeof (weight));
    catmullRom (p0, p1, p2, p3, t, weight, value);
}

template <typename Widen>
__attribute__ ((always_inline)) inline void
interpolateHeadsWith (const HeadRun* heads, double firstSample, double rate, int run, float* out)
{
    const Double4 step = {0.0, 1.0, 2.0, 3.0};
    Double4 sample = firstSample + step;
    Double4 countA = heads[0].firstCount + step, countB = heads[1].firstCount + step;
    int k = 0;
    for (; k + 4 <= run; k += 4)
    {
        Double4 a, b;
        fourSamples<Widen> (heads[0], sample, countA, rate, k, a);
        fourSamples<Widen> (heads[1], sample, countB, rate, k, b);
        Widen::toFloats (a + b, out + k);
        sample += 4.0;
        countA += 4.0;
        countB += 4.0;
    }
    for (; k < run; ++k)
    {
        const Double2 sample = {firstSample + k, firstSample + k};
        const Double2 count = {heads[0].firstCount + k, heads[1].firstCount + k};
        const Double2 delay = {heads[0].delay, heads[1].delay};
        const Double2 firstTap = {heads[0].firstTap, heads[1].firstTap};
        const Double2 offset = (sample - (delay - count * rate)) - firstTap;
        const Int2 whole = __builtin_convertvector(offset, Int2);
        const Double2 t = offset - __builtin_convertvector(whole, Double2);
        const float* const a = heads[0].taps + whole[0];
        const float* const b = heads[1].taps + whole[1];
        const Double2 p0 = {a[0], b[0]}, p1 = {a[1], b[1]}, p2 = {a[2], b[2]}, p3 = {a[3], b[3]};
        const Double2 weight = {heads[0].weights[k], heads[1].weights[k]};
        Double2 value;
        catmullRom (p0, p1, p2, p3, t, weight, value);
        out[k] = static_cast<float> (value[0] + value[1]);
    }
}
} // namespace
} // namespace tarnwick::pitchkernels
