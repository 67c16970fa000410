#pragma once

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The singer-level follower, one sample at a time, its state kept in registers over a loop. The peak of the input
// level (dB) jumps up at once and falls by decayPerSample, never below -70 dB; the presence is 0 from 30 dB below
// the peak, rising to 1 at 12 dB below it; the envelope follows a rising presence with a one-pole attack and a
// falling one with a linear release, never below the presence.
//
// The steps are written out as the processor's own minimum, maximum and select, so the loop has no branch: the
// presence crosses the envelope many times a second, and a branch on it is mispredicted each time. The results
// are those of std::max, std::min and std::clamp, operand for operand. The select is left to the compiler, which
// makes it one blend where the function is built for a processor that has one (the engine's AVX2 kernels) and a
// mask and two logical steps elsewhere; the bits are the same. Always inlined, so that a kernel built for AVX2
// runs it as such.
class SingerFollower
{
public:
    SingerFollower (float peakDb, float envelope, float decayPerSample, float attackCoefficient, float releasePerSample)
#if defined(__SSE2__)
        : peak (_mm_set_ss (peakDb))
        , env (_mm_set_ss (envelope))
        , decay (_mm_set_ss (decayPerSample))
        , attack (_mm_set_ss (attackCoefficient))
        , release (_mm_set_ss (releasePerSample))
#else
        : peak (peakDb)
        , env (envelope)
        , decay (decayPerSample)
        , attack (attackCoefficient)
        , release (releasePerSample)
#endif
    {
    }

    // The envelope after a sample whose input level is levelDb.
    __attribute__ ((always_inline)) float step (float levelDb)
    {
#if defined(__SSE2__)
        // std::max (a, b) is _mm_max_ss (b, a) and std::min (a, b) is _mm_min_ss (b, a): on a tie (or a NaN) the
        // instruction gives its second operand, std::max and std::min their first.
        const __m128 level = _mm_set_ss (levelDb);
        // (The floor joins the level first: the same maximum, one step less from one sample's peak to the next.)
        peak = _mm_max_ss (_mm_max_ss (_mm_set_ss (-70.0f), level), _mm_sub_ss (peak, decay));
        const __m128 fromFloor =
            _mm_div_ss (_mm_sub_ss (level, _mm_sub_ss (peak, _mm_set_ss (30.0f))), _mm_set_ss (18.0f));
        const __m128 presence = _mm_min_ss (_mm_set_ss (1.0f), _mm_max_ss (_mm_setzero_ps(), fromFloor));
        const __m128 attacked = _mm_add_ss (env, _mm_mul_ss (_mm_sub_ss (presence, env), attack));
        const __m128 released = _mm_max_ss (presence, _mm_sub_ss (env, release));
        const auto rising = reinterpret_cast<__v4si> (_mm_cmplt_ss (env, presence));
        env = rising ? attacked : released;
        return _mm_cvtss_f32 (env);
#else
        peak = std::max (peak - decay, std::max (levelDb, -70.0f));
        const float presence = std::clamp ((levelDb - (peak - 30.0f)) / 18.0f, 0.0f, 1.0f);
        const float attacked = env + (presence - env) * attack;
        const float released = std::max (env - release, presence);
        env = presence > env ? attacked : released;
        return env;
#endif
    }

#if defined(__SSE2__)
    float peakDb() const
    {
        return _mm_cvtss_f32 (peak);
    }
    float envelope() const
    {
        return _mm_cvtss_f32 (env);
    }

private:
    __m128 peak, env;
    const __m128 decay, attack, release;
#else
    float peakDb() const
    {
        return peak;
    }
    float envelope() const
    {
        return env;
    }

private:
    float peak, env;
    const float decay, attack, release;
#endif
};
