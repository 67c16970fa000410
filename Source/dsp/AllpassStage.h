#pragma once

#include <cstddef>
#include <vector>

// A Schroeder allpass with its own delay line of `length` samples.
struct AllpassStage
{
    std::vector<float> buffer;
    int length = 1;   // samples
    int position = 0; // next slot to read and write
    float gain = 0.5f;

    // Sizes and zeroes the buffer; the only call that allocates (from DelayEngine::prepare).
    void prepare (int lengthSamples, float newGain);

    // Zeroes the buffer in place and rewinds; no allocation.
    void clear();

    float process (float x)
    {
        const float y = buffer[static_cast<size_t> (position)];
        const float v = x + gain * y;
        buffer[static_cast<size_t> (position)] = v;
        if (++position >= length)
            position = 0;
        return y - gain * v;
    }
};
