#pragma once

#include "ParameterIds.h"

#include <array>

// Names, choices, ranges, defaults and version hints of the three parameters. The processor builds its
// layout from these, and the editor and the tests read them, so each appears in exactly one place.
namespace paramdefs
{
// "gear": a choice index, 0 Neutral (dry, no delay), 1 to 5 the gears, 6 Reverse.
inline constexpr int kGearVersionHint = 2;
inline constexpr const char* kGearName = "Gear";
inline constexpr std::array<const char*, 7> kGearChoices{"N", "1", "2", "3", "4", "5", "R"};
inline constexpr int kGearNeutral = 0;
inline constexpr int kGearReverse = 6;
inline constexpr int kGearDefaultIndex = kGearNeutral;

// "blend": 0 to 100, linear; shown with one decimal place and no unit.
inline constexpr int kBlendVersionHint = 1;
inline constexpr const char* kBlendName = "Blend";
inline constexpr float kBlendMin = 0.0f;
inline constexpr float kBlendMax = 100.0f;
inline constexpr float kBlendInterval = 0.1f;
inline constexpr float kBlendDefault = 50.0f;

// "mode": 0 Insert (the voice with its echoes), 1 Send (echoes only).
inline constexpr int kModeVersionHint = 1;
inline constexpr const char* kModeName = "Insert or send";
inline constexpr std::array<const char*, 2> kModeChoices{"Insert", "Send"};
inline constexpr int kModeInsert = 0;
inline constexpr int kModeSend = 1;
inline constexpr int kModeDefaultIndex = kModeInsert;
} // namespace paramdefs
