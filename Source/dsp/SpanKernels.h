#pragma once

#include "Biquad.h"

// The engine's heaviest loops over a span: those that work out a transcendental function per sample (the
// follower's input level, the duck gain), and the follower beside the loop filters. Each has a
// form for any x86-64 processor (SSE2) and one for processors with AVX2, which the compiler vectorises eight
// samples wide and gives three-operand instructions and blends; the form for this processor is chosen once, when
// the library is loaded, on every platform alike. Both forms take the same steps on each sample (neither fuses a
// multiply and an add), so they agree bit for bit. The choice is made by a static initialiser: do not call these
// from another one.
namespace tarnwick::spankernels
{
// A chunk's input, for count samples: mono is the mean of the two sides, or left alone when right is null;
// levelsDb each mono sample's level (20 log10 |x|, -200 dB for silence or a non-finite sample); history what
// enters the history (non-finite samples silenced, levels beyond +120 dBFS limited).
using ChunkInputFunction =
    void (*) (const float* left, const float* right, int count, float* mono, float* levelsDb, float* history);
extern const ChunkInputFunction readChunkInput;

// gain[j] = e^(coefficient * envelope[j]) * level.
using DuckGainsFunction = void (*) (float coefficient, float level, const float* envelope, int count, float* gain);
extern const DuckGainsFunction duckGains;

// The singer-level follower's state over a span (SingerFollower).
struct FollowerState
{
    float peakDb, envelope;
    float decayPerSample, attackCoefficient, releasePerSample;
};

// A voice's loop filters over a span, in place (FilterChainPair): a through highPassA then lowPassA, and b through
// highPassB then lowPassB unless b is null.
struct LoopFilters
{
    Biquad *highPassA, *lowPassA;
    float* a;
    Biquad *highPassB, *lowPassB;
    float* b;
};

// The follower over count samples (levelsToEnvelopes: each sample's input level in dB in, the envelope out),
// beside a voice's loop filters in the same loop; either may be null. Every sample as the plain per-sample steps
// give it.
using FollowAndFilterFunction = void (*) (FollowerState* follower,
                                          float* levelsToEnvelopes,
                                          const LoopFilters* filters,
                                          int count);
extern const FollowAndFilterFunction followAndFilter;

// Each form by name, so that tests can hold them to each other; the wide forms are null where the processor (or
// the platform) has no AVX2.
struct Forms
{
    ChunkInputFunction readChunkInput;
    DuckGainsFunction duckGains;
    FollowAndFilterFunction followAndFilter;
};
Forms plainForms();
Forms wideForms();
} // namespace tarnwick::spankernels
