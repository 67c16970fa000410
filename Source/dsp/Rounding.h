#pragma once

#include <cmath>
#include <cstdint>

namespace tarnwick
{
// The engine rounds sizes and delays with halves going away from zero (220.5 -> 221), unlike
// round-half-even, so that every derived length is the same on every platform and host.
inline int64_t nearest (double x)
{
    return static_cast<int64_t> (std::round (x));
}
} // namespace tarnwick
