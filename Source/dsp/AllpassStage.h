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

    // process for each of count samples, in place.
    __attribute__ ((always_inline)) void processInPlace (float* samples, int count)
    {
        processEach (samples, count, [samples] (int j, float y) { samples[j] = y; });
    }

    // process for each of count samples of in, handing each output to use (j, y) in order. A run of at most length
    // samples reads no slot it wrote itself, so each run is a plain loop over the buffer.
    template <typename Use> __attribute__ ((always_inline)) void processEach (const float* in, int count, Use&& use)
    {
        for (int j = 0; j < count;)
        {
            const int run = count - j < length - position ? count - j : length - position;
            float* const slots = buffer.data() + position;
            const float* const x = in + j;
            const float g = gain;
            // No slot of a run is read after it is written, and in and what use writes lie outside the buffer,
            // so the loop has no dependence from one sample to the next: it may run several at once.
#pragma GCC ivdep
            for (int k = 0; k < run; ++k)
            {
                const float y = slots[k];
                const float v = x[k] + g * y;
                slots[k] = v;
                use (j + k, y - g * v);
            }
            j += run;
            position += run;
            if (position >= length)
                position = 0;
        }
    }

    // first then second for each of count samples, in place, in one pass: runs end where either buffer wraps.
    __attribute__ ((always_inline)) static void
    processTwoInPlace (AllpassStage& first, AllpassStage& second, float* samples, int count)
    {
        processTwoEach (
            first, second, count, [samples] (int j) { return samples[j]; },
            [samples] (int j, float y) { samples[j] = y; });
    }

    // first then second for each of count samples, each sample's input from in (j) and its output handed to
    // use (j, y), in order, in one pass: runs end where either buffer wraps.
    template <typename In, typename Use>
    __attribute__ ((always_inline)) static void
    processTwoEach (AllpassStage& first, AllpassStage& second, int count, In&& in, Use&& use)
    {
        for (int j = 0; j < count;)
        {
            int run = count - j;
            run = run < first.length - first.position ? run : first.length - first.position;
            run = run < second.length - second.position ? run : second.length - second.position;
            float* const slots1 = first.buffer.data() + first.position;
            float* const slots2 = second.buffer.data() + second.position;
            const float g1 = first.gain, g2 = second.gain;
            // No slot of a run is read after it is written, and what in reads and use writes lie outside the
            // buffers, so the loop has no dependence from one sample to the next: it may run several at once.
#pragma GCC ivdep
            for (int k = 0; k < run; ++k)
            {
                const float y1 = slots1[k];
                const float v1 = in (j + k) + g1 * y1;
                slots1[k] = v1;
                const float out1 = y1 - g1 * v1;
                const float y2 = slots2[k];
                const float v2 = out1 + g2 * y2;
                slots2[k] = v2;
                use (j + k, y2 - g2 * v2);
            }
            j += run;
            first.position += run;
            if (first.position >= first.length)
                first.position = 0;
            second.position += run;
            if (second.position >= second.length)
                second.position = 0;
        }
    }
};
