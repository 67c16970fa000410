#pragma once

#include "Biquad.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A voice's loop filters (a high-pass, then a low-pass) on one or two signals, a and b, sample by sample. Each
// filter waits on its own last sample, so one filter alone leaves most of the processor idle; here the four
// sections share one SSE register instead: lanes 0 and 1 are the high-passes of a and b, lanes 2 and 3 their
// low-passes, which run one sample behind so that each takes the high-pass output of the step before. Every lane
// takes the steps of Biquad::process in the same order (no fused multiply-add: the engine is built without FMA),
// so each signal comes out exactly as through its two Biquads. With one signal, the b lanes idle on silence
// through pass-through sections of their own.
//
// Use: begin with the first sample, step through the rest (each step hands back the previous sample's output),
// end to take the last sample's output, then store the filters' states back. The steps and runs are always
// inlined, so that a kernel built for AVX2 runs them as such.
class FilterChainPair
{
public:
    FilterChainPair (Biquad& highPassA, Biquad& lowPassA, Biquad& highPassB, Biquad& lowPassB)
        : sections{&highPassA, &highPassB, &lowPassA, &lowPassB}
    {
#if defined(__SSE2__)
        const auto lanes = [this] (float Biquad::*field)
        { return _mm_setr_ps (sections[0]->*field, sections[1]->*field, sections[2]->*field, sections[3]->*field); };
        b0 = lanes (&Biquad::b0);
        b1 = lanes (&Biquad::b1);
        b2 = lanes (&Biquad::b2);
        a1 = lanes (&Biquad::a1);
        a2 = lanes (&Biquad::a2);
        s1 = lanes (&Biquad::s1);
        s2 = lanes (&Biquad::s2);
#endif
    }

    // The high-passes take the first samples; the low-passes keep their state until the next step.
    __attribute__ ((always_inline)) void begin (float a, float b)
    {
#if defined(__SSE2__)
        const __m128 oldS1 = s1, oldS2 = s2;
        highPassed = step (_mm_setr_ps (a, b, 0.0f, 0.0f));
        s1 = _mm_shuffle_ps (s1, oldS1, _MM_SHUFFLE (3, 2, 1, 0));
        s2 = _mm_shuffle_ps (s2, oldS2, _MM_SHUFFLE (3, 2, 1, 0));
#else
        highPassedA = sections[0]->process (a);
        highPassedB = sections[1]->process (b);
#endif
    }

    // The next samples in; the output of the samples before them out.
    __attribute__ ((always_inline)) void next (float a, float b, float& previousA, float& previousB)
    {
#if defined(__SSE2__)
        const __m128 y = step (_mm_movelh_ps (_mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b)), highPassed));
        highPassed = y;
        previousA = _mm_cvtss_f32 (_mm_movehl_ps (y, y));
        previousB = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 3, 3)));
#else
        previousA = sections[2]->process (highPassedA);
        previousB = sections[3]->process (highPassedB);
        highPassedA = sections[0]->process (a);
        highPassedB = sections[1]->process (b);
#endif
    }

    // The output of the last samples; the high-passes keep their state.
    __attribute__ ((always_inline)) void end (float& lastA, float& lastB)
    {
#if defined(__SSE2__)
        const __m128 oldS1 = s1, oldS2 = s2;
        const __m128 y = step (_mm_movelh_ps (_mm_setzero_ps(), highPassed));
        s1 = _mm_shuffle_ps (oldS1, s1, _MM_SHUFFLE (3, 2, 1, 0));
        s2 = _mm_shuffle_ps (oldS2, s2, _MM_SHUFFLE (3, 2, 1, 0));
        lastA = _mm_cvtss_f32 (_mm_movehl_ps (y, y));
        lastB = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, _MM_SHUFFLE (3, 3, 3, 3)));
#else
        lastA = sections[2]->process (highPassedA);
        lastB = sections[3]->process (highPassedB);
#endif
    }

    __attribute__ ((always_inline)) void storeStates()
    {
#if defined(__SSE2__)
        float first[4], second[4];
        _mm_storeu_ps (first, s1);
        _mm_storeu_ps (second, s2);
        for (int lane = 0; lane < 4; ++lane)
        {
            sections[lane]->s1 = first[lane];
            sections[lane]->s2 = second[lane];
        }
#endif
    }

    // Both chains over count samples in place. alongside (j) runs once for each sample j, in the same loop: other
    // work that waits on its own last step, which the processor can then overlap with the filters'.
    template <typename Alongside>
    __attribute__ ((always_inline)) static void run (Biquad& highPassA,
                                                     Biquad& lowPassA,
                                                     float* a,
                                                     Biquad& highPassB,
                                                     Biquad& lowPassB,
                                                     float* b,
                                                     int count,
                                                     Alongside&& alongside)
    {
        if (count <= 0)
            return;
        FilterChainPair chains (highPassA, lowPassA, highPassB, lowPassB);
        alongside (0);
        chains.begin (a[0], b[0]);
        for (int j = 1; j < count; ++j)
        {
            alongside (j);
            chains.next (a[j], b[j], a[j - 1], b[j - 1]);
        }
        chains.end (a[count - 1], b[count - 1]);
        chains.storeStates();
    }

    // One chain over count samples in place, with other work alongside as above.
    template <typename Alongside>
    __attribute__ ((always_inline)) static void
    run (Biquad& highPass, Biquad& lowPass, float* a, int count, Alongside&& alongside)
    {
        if (count <= 0)
            return;
        Biquad idleHighPass, idleLowPass;
        FilterChainPair chains (highPass, lowPass, idleHighPass, idleLowPass);
        float idle = 0.0f;
        alongside (0);
        chains.begin (a[0], 0.0f);
        for (int j = 1; j < count; ++j)
        {
            alongside (j);
            chains.next (a[j], 0.0f, a[j - 1], idle);
        }
        chains.end (a[count - 1], idle);
        chains.storeStates();
    }

    static void nothingAlongside (int) {}

private:
    Biquad* sections[4]; // lanes: high-pass a, high-pass b, low-pass a, low-pass b

#if defined(__SSE2__)
    __attribute__ ((always_inline)) __m128 step (__m128 x)
    {
        // As Biquad::process, lane by lane.
        const __m128 y = _mm_add_ps (_mm_mul_ps (b0, x), s1);
        s1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b1, x), _mm_mul_ps (a1, y)), s2);
        s2 = _mm_sub_ps (_mm_mul_ps (b2, x), _mm_mul_ps (a2, y));
        return y;
    }

    __m128 b0, b1, b2, a1, a2, s1, s2;
    __m128 highPassed = _mm_setzero_ps(); // the last step's output; its high-pass lanes feed the low-passes
#else
    float highPassedA = 0.0f, highPassedB = 0.0f;
#endif
};
