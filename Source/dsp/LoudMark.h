#pragma once

#include <cmath>
#include <cstdint>

namespace tarnwick
{
// -100 dBFS: below this a delay line's sample no longer counts as sound (the level at which a released voice ends).
constexpr float kQuietLevel = 1.0e-5f;

// Where the last sample at or above the quiet level was written into one of the engine's delay lines.
struct LoudMark
{
    static constexpr int64_t kNever = -(int64_t (1) << 61);

    int64_t until = kNever; // one past the sample index of the last loud sample; kNever when there was none

    // Notes count samples written at indices first, first + 1, ...: scans back from the last and stops at the first
    // loud one, so a span that is sounding costs one look. A sample that is not a number counts as loud.
    void note (const float* x, int64_t first, int count)
    {
        for (int j = count - 1; j >= 0; --j)
        {
            if (!(std::fabs (x[j]) < kQuietLevel))
            {
                if (first + j + 1 > until)
                    until = first + j + 1;
                return;
            }
        }
    }

    // True when nothing loud was written in the reach samples before sample index n.
    bool quietFor (int64_t n, int64_t reach) const { return n - until >= reach; }
};
} // namespace tarnwick
