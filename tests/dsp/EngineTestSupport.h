/*
 * Helpers for the engine tests: they build a prepared engine on the heap for one gear row, push a
 * mono or stereo signal through it block by block, and make or measure test signals (sine bursts,
 * RMS, peak, decibels). The run helpers copy the input into a StereoSignal and let the engine
 * overwrite it in place, so what they return is the output.
 */
#pragma once

#include "DelayEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The engine holds several seconds of rings per voice, so tests keep it on the heap.
inline std::unique_ptr<DelayEngine>
makeEngine (double sampleRate, int row, float blend = 50.0f, bool send = true, int block = 512)
{
    auto engine = std::make_unique<DelayEngine>();
    engine->gearIndex = row;
    engine->blend = blend;
    engine->sendMode = send;
    engine->prepare (sampleRate, block);
    return engine;
}

struct StereoSignal
{
    std::vector<float> left, right;

    explicit StereoSignal (size_t length = 0)
        : left (length, 0.0f)
        , right (length, 0.0f)
    {
    }
    size_t size() const { return left.size(); }
};

// Runs a mono signal through the engine in blocks of the given length and returns the stereo output.
inline StereoSignal runMono (DelayEngine& engine, const std::vector<float>& input, int block = 512)
{
    StereoSignal out (input.size());
    // The left buffer is both input and output; the right starts silent.
    out.left = input;
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (block))
    {
        // The last block may be short: 20000 samples at 512 give 39 full blocks and one of 32.
        const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (block)));
        float* channels[2] = {out.left.data() + start, out.right.data() + start};
        engine.process (channels, 1, n);
    }
    return out;
}

// The same for a stereo signal, both channels read as input.
inline StereoSignal runStereo (DelayEngine& engine, const StereoSignal& input, int block = 512)
{
    // Both channels start as the input and are overwritten in place.
    StereoSignal out = input;
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (block))
    {
        const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (block)));
        float* channels[2] = {out.left.data() + start, out.right.data() + start};
        engine.process (channels, 2, n);
    }
    return out;
}

inline std::vector<float>
sineBurst (size_t total, size_t start, size_t length, double hz, double rate, float amplitude = 0.5f)
{
    std::vector<float> x (total, 0.0f);
    // Samples past the end of the buffer are dropped, and the sine's phase is zero at start.
    for (size_t i = 0; i < length && start + i < total; ++i)
        x[start + i] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * hz * static_cast<double> (i) / rate));
    return x;
}

inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    // An empty range gives 0 rather than a division by zero.
    return to > from ? std::sqrt (sum / static_cast<double> (to - from)) : 0.0;
}

inline double peakAbs (const std::vector<float>& x, size_t from, size_t to)
{
    double peak = 0.0;
    for (size_t i = from; i < to; ++i)
        peak = std::max (peak, static_cast<double> (std::fabs (x[i])));
    return peak;
}

inline double toDb (double ratio)
{
    // A ratio of 0.5 gives about -6.02 dB, and 0 gives minus infinity.
    return 20.0 * std::log10 (ratio);
}
