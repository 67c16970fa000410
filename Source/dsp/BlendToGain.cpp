/*
 * Maps a 0 to 100 blend to a linear echo gain, squared below 50 and following a decibel curve
 * above it.
 */
#include "BlendToGain.h"

#include <cmath>

float blendToGain (float blend)
{
    if (std::isnan (blend))
        return 1.0f;
    const float b = blend < 0.0f ? 0.0f : (blend > 100.0f ? 100.0f : blend);
    if (b <= 50.0f)
    {
        const float x = b / 50.0f;
        return x * x;
    }
    // Blend 75 gives 10^(3/20), about 1.41.
    return std::pow (10.0f, ((b - 50.0f) / 50.0f) * 6.0f / 20.0f);
}
