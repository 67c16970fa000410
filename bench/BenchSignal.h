#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace benchsupport
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 64;

// A few seconds of a sung-phrase stand-in: a vowel-like tone with vibrato, broken into phrases with pauses,
// so the singer follower, the ducking and the pitch reader's correlation all do real work.
inline std::vector<float> phraseSignal (double sampleRate, double seconds, double detune)
{
    const auto length = static_cast<size_t> (seconds * sampleRate);
    std::vector<float> x (length);
    uint32_t noise = 12345u;
    for (size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        const double phrase = std::fmod (t, 1.5) < 1.1 ? 1.0 : 0.0;
        const double f0 = 220.0 * detune * (1.0 + 0.01 * std::sin (2.0 * M_PI * 5.5 * t));
        double v = 0.0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin (2.0 * M_PI * f0 * h * t) / h;
        noise = noise * 1664525u + 1013904223u;
        const double breath = (static_cast<double> (noise >> 8) / 16777216.0 - 0.5) * 0.01;
        x[i] = static_cast<float> (0.25 * phrase * v + breath);
    }
    return x;
}

// The processor runs every block with denormals flushed to zero; the benchmarks do the same.
inline void flushDenormals()
{
#if defined(__SSE__)
    _mm_setcsr (_mm_getcsr() | 0x8040); // FTZ and DAZ
#endif
}
} // namespace benchsupport
