#pragma once

#include <juce_core/juce_core.h>

// The gearstick's H pattern in gate units: x -1, 0, +1 for the left, middle and right column; y -1 at the top end
// of a slot, 0 on the middle bar, +1 at the bottom end. Tables are indexed by gear index (the choice index of
// "gear": 0 N, 1 to 5 the gears, 6 R).
namespace tarnwickui
{
inline constexpr int kGearCount = 7;

extern const float kGateX[kGearCount];
extern const float kGateY[kGearCount];

// Accessible titles and help texts of the print buttons over the gear labels.
extern const char* const kGearTitles[kGearCount];
extern const char* const kGearHelp[kGearCount];

// The gear index at a gate position: N within 0.02 of the middle, a gear within 0.02 of a slot's end, else -1.
int gearIndexAt (float x, float y);
} // namespace tarnwickui
