#pragma once

#include <array>

// One gear's echo recipe. Rows 0 to 4 are gears 1 to 5, row 5 is R.
struct GearSettings
{
    double beats;         // delay in beats of the host tempo; 0 = not tempo-timed
    double delayMs;       // fixed delay, used when beats is 0
    float feedback;       // gain of the recirculation
    float highPassHz;     // corner of the high-pass in the loop
    float lowPassHz;      // corner of the low-pass in the loop
    float width;          // 0 = mono path; above 0 the ping-pong path with the input split unequally
    float rightOffsetMs;  // extra delay of the right output; 0 = none
    int inputDiffuse;     // 1 = the voice's input goes through the diffuser allpass
    int smear;            // 1 = the mono path's smear allpasses and side signal
    int saturate;         // 1 = soft saturation in the mono path's loop
    float duckDb;         // drop of the echoes at full singer envelope; 0 = never ducked
    float levelDb;        // the voice's output level
    float pitchSemitones; // pitch shift per pass through the loop; 0 = none
};

constexpr int kNumGearRows = 6;

// clang-format off
constexpr std::array<GearSettings, kNumGearRows> kGearSettings { {
    //  beats  delayMs  fb     HP      LP       width  rOffMs diff smear sat duckDb levelDb  semitones
    {   0.0,   110.0,  0.0f,  200.0f, 5000.0f, 0.0f,  0.0f,  0,   0,    0,  0.0f,  -14.0f,  0.0f  }, // gear 1: slap
    {   0.5,   0.0,    0.2f,  250.0f, 4500.0f, 0.25f, 0.0f,  0,   0,    0,  4.0f,  -12.0f,  0.0f  }, // gear 2: eighth ping-pong
    {   1.0,   0.0,    0.35f, 300.0f, 3500.0f, 0.0f,  12.0f, 0,   0,    0,  6.0f,  -10.0f,  0.0f  }, // gear 3: quarter, right later
    {   0.75,  0.0,    0.45f, 350.0f, 3000.0f, 1.0f,  0.0f,  1,   0,    0,  8.0f,  -9.0f,   0.0f  }, // gear 4: dotted eighth
    {   2.0,   0.0,    0.68f, 400.0f, 2000.0f, 0.0f,  0.0f,  0,   1,    1,  10.0f, -8.0f,   0.0f  }, // gear 5: half notes, dark
    {   1.0,   0.0,    0.55f, 250.0f, 4500.0f, 0.45f, 0.0f,  0,   0,    0,  8.0f,  -9.0f,   0.75f }, // R: rising quarters
} };
// clang-format on

// The row the engine uses for a requested row: out-of-range requests fall back to the nearest row, so a
// wrong index can never read outside the table.
constexpr int clampGearRow (int row)
{
    return row < 0 ? 0 : (row >= kNumGearRows ? kNumGearRows - 1 : row);
}
