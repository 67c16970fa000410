/*
 * Runs a mono feedback delay whose parameters glide toward their targets. setParameter clamps a
 * value into targets and recomputes every per-sample target, and process moves each gliding value
 * a fraction of the way every sample. Each sample, process reads the line between two samples,
 * filters the echo, and writes the input plus the fed-back echo into the line. prepare must run
 * before process: it sizes the line from the longest delay and the rate, and snaps every gliding
 * value to its target, so playback starts with no glide.
 */
#include "PlainDelay.h"

#include <algorithm>
#include <cmath>

const PlainDelay::ParameterInfo PlainDelay::kParameters[kParameterCount] = {
    {"Delay (ms)", 1.0, 2000.0, 300.0},        {"Feedback", 0.0, 0.95, 0.5},
    {"Low-pass (Hz)", 100.0, 20000.0, 5000.0}, {"Mix", 0.0, 1.0, 0.5},
    {"Gain (dB)", -60.0, 12.0, 0.0},
};

PlainDelay::PlainDelay()
{
    for (int p = 0; p < kParameterCount; ++p)
        targets[p] = kParameters[p].defaultValue;
}

void PlainDelay::LowPass::design (double rate, double cornerHz)
{
    // The corner is clamped to 10 Hz ... 0.45 × rate so w stays below pi. An alpha of sin(w)/√2 is
    // a Q of 1/√2, which gives a Butterworth low-pass with coefficients normalised by a0.
    const double w = 2.0 * M_PI * std::clamp (cornerHz, 10.0, 0.45 * rate) / rate;
    const double alpha = std::sin (w) / std::sqrt (2.0);
    const double a0 = 1.0 + alpha;
    b0 = static_cast<float> ((1.0 - std::cos (w)) * 0.5 / a0);
    b1 = static_cast<float> ((1.0 - std::cos (w)) / a0);
    b2 = b0;
    a1 = static_cast<float> (-2.0 * std::cos (w) / a0);
    a2 = static_cast<float> ((1.0 - alpha) / a0);
}

void PlainDelay::prepare (double rate)
{
    sampleRate = rate;
    // At 48 kHz, 2000 ms is 96000 samples, plus 2 for the interpolation's second sample. The
    // length rounds up to 131072 and the mask is 131071, so indices wrap with &.
    const auto longest = static_cast<uint32_t> (std::ceil (kParameters[kDelayMs].max * 0.001 * rate)) + 2;
    uint32_t length = 1;
    while (length < longest)
        length <<= 1;
    line.assign (length, 0.0f);
    mask = length - 1;
    writeIndex = 0;
    // This is about 0.00104 at 48 kHz: each sample closes that share of the remaining gap, a 20 ms
    // time constant.
    glide = static_cast<float> (1.0 - std::exp (-1.0 / (0.02 * rate)));

    // Every parameter is re-applied because delayTarget depends on the rate set above.
    for (int p = 0; p < kParameterCount; ++p)
        setParameter (p, targets[p]);
    delaySamples = delayTarget;
    feedback = feedbackTarget;
    mix = mixTarget;
    gain = gainTarget;
    lowPassHz = targets[kLowPassHz];
    lowPass = {};
    lowPass.design (sampleRate, lowPassHz);
}

void PlainDelay::setParameter (int index, double value)
{
    const auto& info = kParameters[index];
    targets[index] = std::clamp (value, info.min, info.max);
    delayTarget = static_cast<float> (targets[kDelayMs] * 0.001 * sampleRate);
    feedbackTarget = static_cast<float> (targets[kFeedback]);
    mixTarget = static_cast<float> (targets[kMix]);
    gainTarget = static_cast<float> (std::pow (10.0, targets[kGainDb] / 20.0));
}

void PlainDelay::process (const float* in, float* out, int count)
{
    // The corner glides block by block: redesigning the filter every sample is more than a delay needs.
    if (lowPassHz != targets[kLowPassHz])
    {
        // A 64-sample block at 48 kHz moves the corner about 6.7% of the gap. The min keeps long
        // blocks from overshooting. Within 0.5 Hz the corner snaps to its target, and the
        // redesigns stop.
        lowPassHz += (targets[kLowPassHz] - lowPassHz) * std::min (1.0, count * static_cast<double> (glide));
        if (std::fabs (lowPassHz - targets[kLowPassHz]) < 0.5)
            lowPassHz = targets[kLowPassHz];
        lowPass.design (sampleRate, lowPassHz);
    }

    const auto length = static_cast<float> (mask + 1);
    for (int j = 0; j < count; ++j)
    {
        delaySamples += (delayTarget - delaySamples) * glide;
        feedback += (feedbackTarget - feedback) * glide;
        mix += (mixTarget - mix) * glide;
        gain += (gainTarget - gain) * glide;

        // The delayed sample, read between two samples of the line.
        float readAt = static_cast<float> (writeIndex) - delaySamples;
        // For example, with writeIndex 10 and a delay of 300.25, readAt is -290.25 and wraps to
        // 130781.75. It then blends line[130781] and line[130782] with a fraction of 0.75.
        if (readAt < 0.0f)
            readAt += length;
        const auto whole = static_cast<uint32_t> (readAt);
        const float fraction = readAt - static_cast<float> (whole);
        const float a = line[whole & mask];
        const float b = line[(whole + 1) & mask];
        const float delayed = a + fraction * (b - a);

        const float wet = lowPass.process (delayed);
        const float x = in[j];
        line[writeIndex] = x + feedback * wet;
        writeIndex = (writeIndex + 1) & mask;
        out[j] = gain * ((1.0f - mix) * x + mix * wet);
    }
}
