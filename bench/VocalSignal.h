#pragma once

// A deterministic stand-in for a sung vocal, shared by the benchmarks that time blocks: a glottal pulse at
// 110-220 Hz with vibrato, shaped by three formants that change from vowel to vowel, in syllables with an
// attack and a release, a burst of consonant noise before some of them and gaps of silence between them. The
// same seed gives the same samples on every run and machine.
#include <cmath>
#include <cstdint>
#include <vector>

namespace benchsupport
{
namespace vocal
{
// Uniform in [-1, 1), from a 32-bit linear congruential generator.
struct Noise
{
    uint32_t state;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double> (state >> 8) / 8388608.0 - 1.0;
    }
};

// A two-pole resonance at a formant's centre frequency and bandwidth, scaled to unit gain at its peak.
struct Resonator
{
    double a1 = 0.0, a2 = 0.0, gain = 0.0, y1 = 0.0, y2 = 0.0;
    void tune (double centreHz, double bandwidthHz, double sampleRate)
    {
        const double r = std::exp (-M_PI * bandwidthHz / sampleRate);
        a1 = 2.0 * r * std::cos (2.0 * M_PI * centreHz / sampleRate);
        a2 = -r * r;
        gain = 1.0 - r;
    }
    double process (double x)
    {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct Vowel
{
    double formantHz[3];
};
// a, e, i, o, u
constexpr Vowel kVowels[] = {
    {{730, 1090, 2440}}, {{530, 1840, 2480}}, {{270, 2290, 3010}}, {{570, 840, 2410}}, {{300, 870, 2240}}};
constexpr double kBandwidthHz[] = {80.0, 100.0, 140.0};
constexpr double kFormantGain[] = {1.0, 0.5, 0.25};
} // namespace vocal

inline std::vector<float> vocalSignal (double sampleRate, double seconds, uint32_t seed = 1)
{
    using namespace vocal;
    const auto length = static_cast<size_t> (seconds * sampleRate);
    std::vector<float> out (length, 0.0f);
    Noise noise{seed * 2654435761u + 12345u};
    Resonator formants[3];
    double phase = 0.0, source = 0.0;
    size_t i = 0;
    int syllable = 0;
    while (i < length)
    {
        // Each syllable: a consonant (every other one), a voiced vowel with its own pitch, then a gap.
        const double f0 = 110.0 * std::pow (2.0, 0.5 * (noise.next() + 1.0)); // 110 ... 220 Hz
        const double glide = 0.06 * noise.next();                             // a slight slide through the vowel
        const double loudness = 0.55 + 0.45 * std::fabs (noise.next());
        const auto consonant = static_cast<size_t> ((syllable % 2 == 0 ? 0.045 : 0.0) * sampleRate);
        const auto voiced = static_cast<size_t> ((0.18 + 0.17 * std::fabs (noise.next())) * sampleRate);
        const auto gap = static_cast<size_t> ((0.05 + 0.2 * std::fabs (noise.next())) * sampleRate);
        const Vowel& vowel = kVowels[syllable % 5];
        for (int f = 0; f < 3; ++f)
            formants[f].tune (vowel.formantHz[f], kBandwidthHz[f], sampleRate);

        double previousNoise = 0.0;
        for (size_t k = 0; k < consonant && i < length; ++k, ++i)
        {
            // A bright hiss: differenced noise, faded in and out.
            const double white = noise.next();
            const double shape = std::sin (M_PI * static_cast<double> (k) / static_cast<double> (consonant));
            out[i] = static_cast<float> (0.12 * loudness * shape * (white - previousNoise));
            previousNoise = white;
        }
        const double attack = 0.02 * sampleRate, release = 0.04 * sampleRate;
        for (size_t k = 0; k < voiced && i < length; ++k, ++i)
        {
            const double t = static_cast<double> (i) / sampleRate;
            const double progress = static_cast<double> (k) / static_cast<double> (voiced);
            const double pitch = f0 * (1.0 + glide * progress) * (1.0 + 0.012 * std::sin (2.0 * M_PI * 5.5 * t));
            phase += pitch / sampleRate;
            // A glottal pulse: one impulse a period, softened by a one-pole low-pass (the voice's tilt).
            double pulse = 0.0;
            if (phase >= 1.0)
            {
                phase -= 1.0;
                pulse = 1.0;
            }
            source = 0.9 * source + pulse + 0.02 * noise.next();
            double voice = 0.0;
            for (int f = 0; f < 3; ++f)
                voice += kFormantGain[f] * formants[f].process (source);
            const double remaining = static_cast<double> (voiced - k);
            const double envelope = std::fmin (1.0, std::fmin (static_cast<double> (k) / attack, remaining / release));
            out[i] = static_cast<float> (loudness * envelope * voice);
        }
        for (size_t k = 0; k < gap && i < length; ++k, ++i)
            out[i] = 0.0f;
        for (auto& f : formants)
            f.y1 = f.y2 = 0.0;
        ++syllable;
    }

    // About -6 dBFS at its loudest.
    float peak = 0.0f;
    for (float x : out)
        peak = std::fmax (peak, std::fabs (x));
    if (peak > 0.0f)
        for (float& x : out)
            x *= 0.5f / peak;
    return out;
}

// Loud white noise (about -3 dBFS peaks): the heaviest input for the pitch reader's splice search.
inline std::vector<float> loudNoise (double sampleRate, double seconds, uint32_t seed = 7)
{
    vocal::Noise noise{seed * 2654435761u + 777u};
    std::vector<float> out (static_cast<size_t> (seconds * sampleRate));
    for (float& x : out)
        x = static_cast<float> (0.7 * noise.next());
    return out;
}
} // namespace benchsupport
