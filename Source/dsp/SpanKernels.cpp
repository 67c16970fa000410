// The engine's per-sample transcendental loops in their two forms, and the choice between them.
#include "SpanKernels.h"

#include "FastMath.h"
#include "FilterChainPair.h"
#include "ProcessorFeatures.h"
#include "SingerFollower.h"

#include <cmath>
#include <limits>

namespace tarnwick::spankernels
{
namespace
{
// What enters the history: a non-finite sample becomes silence, and absurd levels (beyond +120 dBFS) are
// limited so the feedback filters cannot overflow into inf and NaN.
inline float historySampleFor (float x)
{
    // 1e6 is where 20 log10 reaches 120 dB: 2e6 becomes 1e6 and -3e6 becomes -1e6.
    constexpr float kLimit = 1.0e6f;
    // Checked before the limit: a NaN fails both comparisons below and would pass through, and an
    // infinity would become plus or minus kLimit rather than silence.
    if (!std::isfinite (x))
        return 0.0f;
    return x > kLimit ? kLimit : (x < -kLimit ? -kLimit : x);
}

// The input level for the singer-level follower: 20 log10 |x| (as ln |x| times 20 / ln 10), or -200 dB for
// silence. A NaN or infinite sample counts as silence, so it can neither pin the peak nor stall the envelope.
inline float levelDbOf (float x)
{
    const float magnitude = std::fabs (x);
    // NaN fails both comparisons and infinity fails the upper one, so either counts as
    // unmeasurable, as does anything at or below 1e-10 (the -200 dB floor).
    const bool measurable = magnitude > 1e-10f && magnitude <= std::numeric_limits<float>::max();
    // The log is taken of 1.0 when unmeasurable, so fastmath::log never sees zero, infinity or
    // NaN; the select below throws that value away without a branch on the sample.
    const float level = 8.68588963806503655f * fastmath::log (measurable ? magnitude : 1.0f);
    return measurable ? level : -200.0f;
}

__attribute__ ((always_inline)) inline void
chunkInputLoops (const float* left, const float* right, int count, float* mono, float* levelsDb, float* history)
{
    // The null test is made once per chunk, outside the loops: left 0.4 and right 0.2 give mono
    // 0.3.
    if (right != nullptr)
        for (int j = 0; j < count; ++j)
            mono[j] = (left[j] + right[j]) * 0.5f;
    else
        for (int j = 0; j < count; ++j)
            mono[j] = left[j];
    // Separate passes, each reading the mono written by the first loop.
    for (int j = 0; j < count; ++j)
        levelsDb[j] = levelDbOf (mono[j]);
    for (int j = 0; j < count; ++j)
        history[j] = historySampleFor (mono[j]);
}

__attribute__ ((always_inline)) inline void
duckGainsLoop (float coefficient, float level, const float* envelope, int count, float* gain)
{
    // For example coefficient -0.1, envelope 0.5 and level 2 give e^-0.05 * 2, about 1.902.
    for (int j = 0; j < count; ++j)
        gain[j] = fastmath::exp (coefficient * envelope[j]) * level;
}

__attribute__ ((always_inline)) inline void
followAndFilterLoop (FollowerState* state, float* levelsToEnvelopes, const LoopFilters* filters, int count)
{
    // With no follower, filters must be non-null, since they are dereferenced here.
    if (state == nullptr)
    {
        // nothingAlongside gives the filter loop no per-sample work beside it.
        if (filters->b != nullptr)
            FilterChainPair::run (*filters->highPassA, *filters->lowPassA, filters->a, *filters->highPassB,
                                  *filters->lowPassB, filters->b, count, FilterChainPair::nothingAlongside);
        else
            FilterChainPair::run (*filters->highPassA, *filters->lowPassA, filters->a, count,
                                  FilterChainPair::nothingAlongside);
        return;
    }

    // The follower and the filters each wait on their own last step: in one loop the processor overlaps them.
    SingerFollower follower{state->peakDb, state->envelope, state->decayPerSample, state->attackCoefficient,
                            state->releasePerSample};
    float* const e = levelsToEnvelopes;
    // Handed to FilterChainPair::run as its per-sample step; it replaces each level in place with
    // its envelope.
    const auto follow = [&follower, e ](int j) __attribute__ ((always_inline))
    {
        e[j] = follower.step (e[j]);
    };
    // With no filters, the follower runs alone over all count samples.
    if (filters == nullptr)
        for (int j = 0; j < count; ++j)
            follow (j);
    else if (filters->b != nullptr)
        FilterChainPair::run (*filters->highPassA, *filters->lowPassA, filters->a, *filters->highPassB,
                              *filters->lowPassB, filters->b, count, follow);
    else
        FilterChainPair::run (*filters->highPassA, *filters->lowPassA, filters->a, count, follow);
    // Only peak and envelope change; decay, attack and release are left as given.
    state->peakDb = follower.peakDb();
    state->envelope = follower.envelope();
}

// The plain forms are built for this file's baseline target.
void chunkInputPlain (const float* left, const float* right, int count, float* mono, float* levelsDb, float* history)
{
    chunkInputLoops (left, right, count, mono, levelsDb, history);
}

void duckGainsPlain (float coefficient, float level, const float* envelope, int count, float* gain)
{
    duckGainsLoop (coefficient, level, envelope, count, gain);
}

void followAndFilterPlain (FollowerState* follower, float* levelsToEnvelopes, const LoopFilters* filters, int count)
{
    followAndFilterLoop (follower, levelsToEnvelopes, filters, count);
}

#if defined(__x86_64__)
// Because the loops are always inlined, target avx2 makes the compiler build their whole bodies
// anew for AVX2 here.
__attribute__ ((target ("avx2"))) void
chunkInputWide (const float* left, const float* right, int count, float* mono, float* levelsDb, float* history)
{
    chunkInputLoops (left, right, count, mono, levelsDb, history);
}

__attribute__ ((target ("avx2"))) void
duckGainsWide (float coefficient, float level, const float* envelope, int count, float* gain)
{
    duckGainsLoop (coefficient, level, envelope, count, gain);
}

__attribute__ ((target ("avx2"))) void
followAndFilterWide (FollowerState* follower, float* levelsToEnvelopes, const LoopFilters* filters, int count)
{
    followAndFilterLoop (follower, levelsToEnvelopes, filters, count);
}
#endif

} // namespace

#if defined(__x86_64__)
// Set during static initialisation; processorHasAvx2 initialises the CPU model itself, so this
// holds however initialisers are ordered.
const ChunkInputFunction readChunkInput = processorHasAvx2() ? chunkInputWide : chunkInputPlain;
const DuckGainsFunction duckGains = processorHasAvx2() ? duckGainsWide : duckGainsPlain;
const FollowAndFilterFunction followAndFilter = processorHasAvx2() ? followAndFilterWide : followAndFilterPlain;
#else
// Off x86-64 only the plain forms exist.
const ChunkInputFunction readChunkInput = chunkInputPlain;
const DuckGainsFunction duckGains = duckGainsPlain;
const FollowAndFilterFunction followAndFilter = followAndFilterPlain;
#endif

Forms plainForms()
{
    return {chunkInputPlain, duckGainsPlain, followAndFilterPlain};
}

// Null forms tell tests there is no wide form to compare on this processor.
Forms wideForms()
{
#if defined(__x86_64__)
    if (processorHasAvx2())
        return {chunkInputWide, duckGainsWide, followAndFilterWide};
#endif
    return {nullptr, nullptr, nullptr};
}
} // namespace tarnwick::spankernels
