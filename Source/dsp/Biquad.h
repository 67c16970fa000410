#pragma once

// One second-order section in transposed direct form II, with a0 normalised to 1.
// The default passes the signal unchanged.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    float process (float x)
    {
        const float y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    // Butterworth (Q = 1/sqrt 2) sections after the Audio EQ Cookbook, designed in double. The corner is
    // clamped to 10 Hz ... 0.45 x sampleRate (the upper limit wins at absurdly low rates). Both clear the state.
    void makeHighPass (double sampleRate, double cornerHz);
    void makeLowPass (double sampleRate, double cornerHz);
};
