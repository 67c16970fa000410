#pragma once

#include <cstdint>
#include <cstring>

// The engine's own e^x, ln x and tanh x in float, within two units in the last place, the same on every
// platform. They have no branches and call nothing, so loops over a span vectorise, and the engine's sound and
// speed do not depend on the platform's maths library (MinGW-w64's float functions widen to its double ones,
// and its exp runs on the x87 unit, ten times slower than glibc's). Polynomials after Cephes (S. L. Moshier),
// with Cody-Waite reduction by ln 2. The engine is built without floating-point traps (see CMakeLists.txt),
// which lets the compiler turn their selects and clamps into vector code.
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
    // m > sqrt(2): take m / 2 and e + 1. In integer arithmetic rather than a choice between two mantissas, which
    // the vectoriser would carry through the whole polynomial twice.
    const int32_t high = mantissaBits > 0x3fb504f3 ? 1 : 0;
    const float m = fromBits (mantissaBits - (high << 23));
    const auto e = static_cast<float> (((bits >> 23) & 0xff) - 127 + high);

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

// tanh x, within two units in the last place.
inline float tanh (float x)
{
    const float z = x < 0.0f ? -x : x;
    // Near 0 an odd polynomial; further out 1 - 2 / (e^2z + 1), which rounds to 1 in float beyond z = 9.1, so z
    // is limited to 10 there.
    const float s = x * x;
    float p = -5.70498872745e-3f;
    p = p * s + 2.06390887954e-2f;
    p = p * s - 5.37397155531e-2f;
    p = p * s + 1.33314422036e-1f;
    p = p * s - 3.33332819422e-1f;
    const float near = p * s * x + x;
    const float far = 1.0f - 2.0f / (exp (2.0f * (z > 10.0f ? 10.0f : z)) + 1.0f);
    return z < 0.625f ? near : (x < 0.0f ? -far : far);
}
} // namespace tarnwick::fastmath
