#pragma once

#include <cstdint>
#include <vector>

// The benchmarks' peer: a plain mono delay as a typical plug-in writes one. A delay line with feedback through a
// low-pass in the loop, a dry/wet mix and an output gain; every parameter glides to its new value, and the loop is
// one plain per-sample pass with nothing vectorised by hand. It stands for the delay a user already has, so that
// Tarnwick's cost can be given as a ratio to it; it is never installed.
struct PlainDelay
{
    enum Parameter
    {
        kDelayMs,
        kFeedback,
        kLowPassHz,
        kMix,
        kGainDb,
        kParameterCount
    };

    struct ParameterInfo
    {
        const char* name;
        double min, max, defaultValue;
    };
    static const ParameterInfo kParameters[kParameterCount];

    PlainDelay();
    // Allocates the delay line: from activate, never while processing.
    void prepare (double sampleRate);
    void setParameter (int index, double value);
    double parameter (int index) const { return targets[index]; }
    void process (const float* in, float* out, int count);

private:
    // A second-order low-pass (transposed direct form II), redesigned when its corner moves.
    struct LowPass
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f, s1 = 0.0f, s2 = 0.0f;
        void design (double sampleRate, double cornerHz);
        float process (float x)
        {
            const float y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };

    double sampleRate = 48000.0;
    double targets[kParameterCount] = {};
    std::vector<float> line; // a power of two long
    uint32_t mask = 0;
    uint32_t writeIndex = 0;
    float glide = 0.0f; // one-pole coefficient of the parameter glides (20 ms)
    float delaySamples = 0.0f, feedback = 0.0f, mix = 0.0f, gain = 0.0f; // the gliding values
    float delayTarget = 0.0f, feedbackTarget = 0.0f, mixTarget = 0.0f, gainTarget = 0.0f;
    double lowPassHz = 0.0; // the corner glides once per block
    LowPass lowPass;
};
