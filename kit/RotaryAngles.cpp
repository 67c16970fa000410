#include "RotaryAngles.h"

#include <cmath>

namespace kw
{

bool normaliseRotaryAngles (float& startRadians, float& endRadians)
{
    constexpr float kTwoPi = 6.2831855f;

    float start = startRadians;
    float end = endRadians;

    if (!std::isfinite (start) || !std::isfinite (end))
        return false;

    if (end < start)
        end = start;

    if (start >= 0.0f)
    {
        endRadians = end;
        return true;
    }

    if (start >= -kTwoPi)
    {
        // One turn: the same single addition to both ends as the usual "add 2pi while negative".
        start += kTwoPi;
        end += kTwoPi;
    }
    else
    {
        const float span = end - start;

        if (!std::isfinite (span))
            return false;

        start = std::fmod (start, kTwoPi); // in (-2pi, 0]

        if (start < 0.0f)
            start += kTwoPi;

        end = start + span;

        if (!std::isfinite (end))
            return false;
    }

    startRadians = start;
    endRadians = end;
    return true;
}

} // namespace kw
