#pragma once

#include <cstdint>

// Placeholder until the engine lands: the fields and calls the processor uses.
struct DelayEngine
{
    int gearIndex = 0;
    float blend = 50.0f;
    bool sendMode = false;
    double bpm = 120.0;
    int maxBlock = 0;

    void prepare (double sampleRate, int largestBlock);
    void reset();
    void process (float* const* channels, int numInputChannels, int numSamples);
    void processChunk (float* const* channels, int numInputChannels, int numSamples);
};
