#pragma once

#include "AllpassStage.h"
#include "Biquad.h"
#include "PitchShiftReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One running echo of a gear row: its own pair of recirculation rings, filters, allpass stages and, for a
// pitched row, two pitch-shifting readers. DelayEngine holds a fixed set of these and starts and runs them
// (DelayEngine::startVoice, DelayEngine::processVoice).
struct EchoVoice
{
    // Larger than any sample index, yet adding a fade length to it cannot overflow.
    static constexpr int64_t kNotFading = (int64_t (1) << 61) - 1;

    bool active = false;
    int gearIndex = 0;     // the gear row the voice was started with
    int delaySamples = 1;  // the echo delay D
    int offsetSamples = 0; // extra delay of the right output; 0 = none
    float feedback = 0.0f;
    float level = 1.0f;           // linear output level
    float duckCoefficient = 0.0f; // -duckDb * ln(10) / 20: exp(coefficient * envelope) drops duckDb * envelope dB
    float leftInputGain = 1.0f;   // sqrt(1 + width)
    float rightInputGain = 1.0f;  // sqrt(1 - width)
    bool crossFeed = false;       // ping-pong path
    bool inputDiffuse = false;
    bool smear = false;
    bool saturate = false;
    bool pitched = false;
    int64_t startIndex = 0;            // engine sample index at start; nothing earlier is ever read for this voice
    int64_t fadeOutStart = kNotFading; // sample index from which the voice's input fades out
    int64_t silentCount = 0;           // consecutive near-silent output samples after the input faded out
    int fadeCountdown = -1;            // samples left in a forced fade-out; -1 = none

    Biquad highPass[2];
    Biquad lowPass[2];
    AllpassStage diffuser;
    AllpassStage sideAllpass;
    AllpassStage smearStages[2];
    PitchShiftReader readers[2];
    std::vector<float> rings[2]; // left and right loop signal; sample index i lives at i mod ring length

    // Ring sample k of channel c, or 0 before the voice started. k must be below the next index to write.
    float ringAt (int c, int64_t k, int ringSize) const
    {
        return k < startIndex ? 0.0f : rings[c][static_cast<size_t> (k % ringSize)];
    }
};

// One voice's working values over a span of samples (DelayEngine::beginVoiceSpan to endVoiceSpan). The engine
// keeps one per slot: the voices of a span go through each part in turn.
struct VoiceSpan
{
    static constexpr int kMaxLength = 256;

    float input[kMaxLength];        // the voice's input after fades and diffusion, where it differs from the history
    float feedbackLeft[kMaxLength]; // what the loop feeds back: ring taps, or the pitch readers
    float feedbackRight[kMaxLength];
    float left[kMaxLength];      // the first loop filter's input, then its output
    float pairRight[kMaxLength]; // the same for the second filter (where the loop has one)
    float right[kMaxLength];     // the later tap of the left ring, where the voice has one
    float gain[kMaxLength];

    // Where the arrays above stand for each other, or a ring already holds the values in one piece, these point
    // at them, so nothing is copied: the input, the feedback taps, and the voice's output pair (its right value
    // before and after the offset tap). Each span sets them before they are read.
    const float* inputValues = nullptr;
    const float* feedbackLeftValues = nullptr;
    const float* feedbackRightValues = nullptr;
    const float* pairLeftValues = nullptr;
    const float* pairRightValues = nullptr;
    const float* rightValues = nullptr;
};
