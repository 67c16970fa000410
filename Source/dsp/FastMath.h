#pragma once

#include <cstdint>
#include <cstring>

// The engine's own e^x, ln x and tanh x in float, within a few units in the last place of the C library's, on
// every platform. They have no branches and call nothing, so loops over a block vectorise, and the result does
// not depend on the platform's maths library (MinGW-w64's exp and log run on the x87 unit, ten times slower).
// Polynomials after Cephes (S. L. Moshier), with Cody-Waite reduction by ln 2.
namespace tarnwick::fastmath
{
namespace detail
{
inline float fromBits (int32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

inline int32_t toBits (float x)
{
    int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// x rounded to the nearest integer, for |x| < 2^22, in the default rounding mode.
inline float roundToInteger (float x)
{
    constexpr float kShifter = 12582912.0f; // 1.5 * 2^23: adding it leaves no fraction bits
    return (x + kShifter) - kShifter;
}

constexpr float kLn2High = 0.693359375f; // ln 2 = kLn2High + kLn2Low; kLn2High has few bits, so k * kLn2High is exact
constexpr float kLn2Low = -2.12194440e-4f;
} // namespace detail

// e^x. Arguments are limited to -87 ... 88, so the result is a normal float (or e^-87 flushed with denormals).
inline float exp (float x)
{
    using namespace detail;
    x = x < -87.0f ? -87.0f : (x > 88.0f ? 88.0f : x);
    const float k = roundToInteger (x * 1.44269504088896341f);
    const float r = (x - k * kLn2High) - k * kLn2Low; // |r| <= ln 2 / 2
    float p = 1.9875691500e-4f;
    p = p * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    p = p * (r * r) + r + 1.0f;
    return p * fromBits ((static_cast<int32_t> (k) + 127) << 23);
}

// ln x for a positive, finite, normal x (the caller rules out the rest).
inline float log (float x)
{
    using namespace detail;
    const int32_t bits = toBits (x);
    // x = 2^e * m with m in [sqrt(1/2), sqrt(2)).
    const int32_t mantissaBits = (bits & 0x007fffff) | 0x3f800000; // m in [1, 2)
    const bool high = mantissaBits > 0x3fb504f3;                   // m > sqrt(2): take m / 2 and e + 1
    const float m = fromBits (high ? mantissaBits - 0x00800000 : mantissaBits);
    const auto e = static_cast<float> (((bits >> 23) & 0xff) - 127 + (high ? 1 : 0));

    const float f = m - 1.0f;
    const float z = f * f;
    float y = 7.0376836292e-2f;
    y = y * f - 1.1514610310e-1f;
    y = y * f + 1.1676998740e-1f;
    y = y * f - 1.2420140846e-1f;
    y = y * f + 1.4249322787e-1f;
    y = y * f - 1.6668057665e-1f;
    y = y * f + 2.0000714765e-1f;
    y = y * f - 2.4999993993e-1f;
    y = y * f + 3.3333331174e-1f;
    y = y * f * z;
    y += e * kLn2Low;
    y += -0.5f * z;
    return (f + y) + e * kLn2High;
}

// e^x in double, within about one unit in the last place, for |x| <= 700.
inline double expDouble (double x)
{
    constexpr double kShifter = 6755399441055744.0; // 1.5 * 2^52: the sum's low bits then hold k itself
    constexpr double kLn2High = 6.93147180369123816490e-01, kLn2Low = 1.90821492927058770002e-10;
    const double shifted = x * 1.44269504088896340736 + kShifter;
    const double k = shifted - kShifter;
    const double r = (x - k * kLn2High) - k * kLn2Low; // |r| <= ln 2 / 2
    // Taylor to r^12: the rest is below 2e-16 of the result.
    double p = 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    // 2^k from k's bits in the shifted sum; shifting by 52 keeps just the low bits of k + 1023.
    int64_t bits;
    std::memcpy (&bits, &shifted, sizeof (bits));
    bits = (bits + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof (scale));
    return p * scale;
}

// tanh x, worked out in double and rounded once: the correctly rounded float in all but very rare cases, and
// so the same on every platform.
inline float tanh (float x)
{
    const double y = x;
    const double magnitude = y < 0.0 ? -y : y;
    const double z = magnitude > 20.0 ? 20.0 : magnitude; // tanh 20 is 1 in double
    const double e = expDouble (2.0 * z);
    const double nearZero = (e - 1.0) / (e + 1.0);
    const double away = 1.0 - 2.0 / (e + 1.0);
    const double t = z < 0.5 ? nearZero : away;
    return static_cast<float> (y < 0.0 ? -t : t);
}
} // namespace tarnwick::fastmath
