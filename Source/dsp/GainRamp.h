#pragma once

// A linear gain ramp. A new target restarts the ramp from the present gain over the full length, and the
// last step lands on the target exactly, so a finished ramp carries no rounding error.
struct GainRamp
{
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f; // change per sample while the ramp runs
    int remaining = 0; // samples left; 0 when idle
    int length = 1;    // samples, set by DelayEngine::prepare

    // Jumps straight to the gain, cancelling any running ramp.
    void setImmediately (float gain)
    {
        current = target = gain;
        step = 0.0f;
        remaining = 0;
    }

    void rampTo (float newTarget)
    {
        if (newTarget == target)
            return;
        target = newTarget;
        remaining = length;
        step = (newTarget - current) / static_cast<float> (length);
    }

    void advance()
    {
        if (remaining > 0)
        {
            current += step;
            if (--remaining == 0)
                current = target;
        }
    }
};
