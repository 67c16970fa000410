#pragma once

// Stored reference renders of the engine: for each case a scripted run (signal, gear, tempo, blend, mode and
// their changes) and the stretches of its output that are kept in tests/dsp/reference. The test renders every
// case again and compares; tarnwick_write_reference_renders writes the files anew from the engine as it is
// built, for the rare change that is meant to alter the sound.

#include <string>
#include <vector>

namespace reference
{
constexpr double kSampleRate = 48000.0;
constexpr int kMaxBlock = 512;

// What a case changes at a frame. Negative values (and 0 for the tempo) leave the setting as it was.
struct Change
{
    int frame;
    int row = -1;      // engine gear row 0 ... 5
    double bpm = 0.0;  // host tempo
    float blend = -1;  // 0 ... 100
    int sendMode = -1; // 0 Insert, 1 Send
    // Neutral as the processor drives it: the engine is not called for this many frames (their output is
    // silence here) and is reset when the gear comes back.
    int neutralFrames = 0;
};

enum class Signal
{
    sungPhrases,     // stereo phrases of uneven loudness with pauses, breath and silence: the follower's workout
    monoSungPhrases, // the same on a mono input
    sineBurst,       // a 440 Hz tone for 0.2 s, then silence: R's repeats can be measured in pitch
};

struct Window
{
    int start; // frame
    int length;
};

struct Case
{
    std::string name; // also the file name, with ".f32"
    Signal signal;
    int frames;
    std::vector<Change> changes; // the first one, at frame 0, sets everything
    std::vector<Window> windows; // the kept output
    double tolerance;            // largest allowed difference, as a fraction of the stored peak
};

const std::vector<Case>& cases();

// Runs a case and returns its kept output: for each window, its left samples and then its right samples.
std::vector<float> render (const Case& c);

int keptSamples (const Case& c);

// The stored render of a case: little-endian 32-bit floats in the order render gives them, in the folder the
// build names (tests/dsp/reference).
std::string storedPath (const Case& c, const std::string& folder = {});
bool readStored (const Case& c, std::vector<float>& samples);
bool writeStored (const Case& c, const std::vector<float>& samples, const std::string& folder);
} // namespace reference
