#pragma once

namespace kw
{

// Shifts a rotary range (radians, clockwise from twelve o'clock as JUCE measures them) by whole turns until its
// start is in 0..2pi, keeping its span; end is first raised to start when smaller. Returns false and leaves
// both untouched when either angle, or the span, is not finite. Never loops, however large the angles.
bool normaliseRotaryAngles (float& startRadians, float& endRadians);

} // namespace kw
