/*
 * Designs Butterworth high- and low-pass coefficients: a shared helper clamps the corner and
 * computes the cookbook terms, and each maker divides by a0 so process can skip it.
 */
#include "Biquad.h"

#include <cmath>

namespace
{
struct Butterworth
{
    double cosW, alpha, a0;
};

Butterworth butterworthFor (double sampleRate, double cornerHz)
{
    const double highest = 0.45 * sampleRate;
    const double f = cornerHz > highest ? highest : (cornerHz < 10.0 ? 10.0 : cornerHz);
    const double w = 2.0 * M_PI * f / sampleRate;
    // Cookbook alpha is sin w / (2Q), and with Q = 1/sqrt 2 this reduces to sin w / sqrt 2.
    const double alpha = std::sin (w) / std::sqrt (2.0);
    return {std::cos (w), alpha, 1.0 + alpha};
}
} // namespace

void Biquad::makeHighPass (double sampleRate, double cornerHz)
{
    const auto d = butterworthFor (sampleRate, cornerHz);
    // Here b0 + b1 + b2 = 0, so the high-pass gain at DC is exactly zero.
    b0 = b2 = static_cast<float> ((1.0 + d.cosW) / 2.0 / d.a0);
    b1 = static_cast<float> (-(1.0 + d.cosW) / d.a0);
    a1 = static_cast<float> (-2.0 * d.cosW / d.a0);
    a2 = static_cast<float> ((1.0 - d.alpha) / d.a0);
    s1 = s2 = 0.0f;
}

void Biquad::makeLowPass (double sampleRate, double cornerHz)
{
    const auto d = butterworthFor (sampleRate, cornerHz);
    b0 = b2 = static_cast<float> ((1.0 - d.cosW) / 2.0 / d.a0);
    b1 = static_cast<float> ((1.0 - d.cosW) / d.a0);
    a1 = static_cast<float> (-2.0 * d.cosW / d.a0);
    a2 = static_cast<float> ((1.0 - d.alpha) / d.a0);
    s1 = s2 = 0.0f;
}
