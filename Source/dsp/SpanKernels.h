#pragma once

// The engine's loops over a span that work out a transcendental function per sample (the follower's input level,
// the duck gain, the saturation). Each has a form for any x86-64 processor (SSE2) and one for processors with
// AVX2, which the compiler vectorises eight samples wide; the form for this processor is chosen once, when the
// library is loaded, on every platform alike. Both forms take the same steps on each sample (neither fuses a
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

// The loop's input and its soft saturation: x[j] = 0.7 tanh ((in[j] + feedback * fed[j]) / 0.7).
using SaturateFunction = void (*) (const float* in, float feedback, const float* fed, int count, float* x);
extern const SaturateFunction feedAndSaturate;

// Each form by name, so that tests can hold them to each other; the wide forms are null where the processor (or
// the platform) has no AVX2.
struct Forms
{
    ChunkInputFunction readChunkInput;
    DuckGainsFunction duckGains;
    SaturateFunction feedAndSaturate;
};
Forms plainForms();
Forms wideForms();
} // namespace tarnwick::spankernels
