#pragma once

#include <cstdint>

namespace tarnwick
{
// A voice's ring as its pitch reader sees it: sample k is data[k mod length], or 0 before the voice started.
struct PitchRing
{
    const float* data;
    int64_t length;
    int64_t startIndex; // never negative, so every k that passes the start test is non-negative

    double at (int64_t k) const { return k < startIndex ? 0.0 : static_cast<double> (data[k % length]); }

    // The samples k ... k + span - 1 as one contiguous run, or null when they wrap or start before the voice.
    const float* run (int64_t k, int64_t span) const
    {
        if (k < startIndex)
            return nullptr;
        const int64_t p = k % length;
        return p + span <= length ? data + p : nullptr;
    }
};

// floor(x) as an integer, for |x| < 2^63, without a call into the maths library.
inline int64_t floorToInt (double x)
{
    const auto truncated = static_cast<int64_t> (x);
    return truncated - (x < static_cast<double> (truncated) ? 1 : 0);
}
} // namespace tarnwick
