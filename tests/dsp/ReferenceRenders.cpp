#include "ReferenceRenders.h"

#include "DelayEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace reference
{
namespace
{
int frameAt (double seconds)
{
    return static_cast<int> (std::lround (seconds * kSampleRate));
}

// Phrases of 1.1 s with 0.4 s pauses. The phrases differ in loudness (0 dB, -20 dB, -6 dB, -34 dB, ...) so the
// follower's presence takes every value between 0 and 1 and the echoes duck partly; each pause has breath noise
// in its first half and exact silence in its second.
std::vector<float> sungPhrases (int frames, double detune)
{
    static constexpr double kPhraseGains[] = {0.3, 0.03, 0.15, 0.006, 0.25};
    std::vector<float> x (static_cast<size_t> (frames));
    uint32_t noise = 2024u;
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / kSampleRate;
        const auto phrase = static_cast<int> (t / 1.5);
        const double inPhrase = t - 1.5 * phrase;
        noise = noise * 1664525u + 1013904223u;
        const double breath = (static_cast<double> (noise >> 8) / 16777216.0 - 0.5) * 0.006;
        double v = 0.0;
        if (inPhrase < 1.1)
        {
            const double f0 = 196.0 * detune * (1.0 + 0.012 * std::sin (2.0 * M_PI * 5.3 * t));
            for (int h = 1; h <= 6; ++h)
                v += std::sin (2.0 * M_PI * f0 * h * t) / h;
            v = v * kPhraseGains[phrase % 5] + 0.1 * breath;
        }
        else if (inPhrase < 1.3)
        {
            v = breath;
        }
        x[static_cast<size_t> (i)] = static_cast<float> (v);
    }
    return x;
}

std::vector<float> sineBurst (int frames)
{
    std::vector<float> x (static_cast<size_t> (frames), 0.0f);
    const int start = 2000, length = frameAt (0.2);
    for (int i = 0; i < length && start + i < frames; ++i)
        x[static_cast<size_t> (start + i)] =
            0.5f * static_cast<float> (std::sin (2.0 * M_PI * 440.0 * i / kSampleRate));
    return x;
}

// Hosts hand over blocks of many lengths; these cross the engine's chunks and any inner grouping at odd places.
constexpr int kBlockLengths[] = {64, 37, 128, 1, 200, 512, 90, 333, 17, 256};

Change firstSettings (int row, double bpm, float blend, bool send)
{
    Change c{0};
    c.row = row;
    c.bpm = bpm;
    c.blend = blend;
    c.sendMode = send ? 1 : 0;
    return c;
}

Change at (double seconds)
{
    return Change{frameAt (seconds)};
}

Case steadyGear (const std::string& name, int row, double tolerance)
{
    // Windows: a phrase ending (the envelope releases), the middle of a quiet phrase (partly ducked), and the end
    // of a loud one after several repeats.
    return Case{name,
                Signal::sungPhrases,
                frameAt (5.0),
                {firstSettings (row, 120.0, 60.0f, true)},
                {{frameAt (2.59), 1024}, {frameAt (3.3), 1024}, {frameAt (4.09), 1024}},
                tolerance};
}

std::vector<Case> makeCases()
{
    std::vector<Case> all;
    const char* const gearNames[] = {"gear1", "gear2", "gear3", "gear4", "gear5"};
    // Gear 5's saturating loop, its high-pass corner low for float, sits on its own rounding noise: one
    // saturation rounded one unit differently moves its output by 6e-6 of the peak a second later, and a tanh
    // that rounds unlike glibc's (MinGW-w64's, or the engine's own correctly rounded one) by 1.2e-5 (-98 dB).
    const double tolerances[] = {1e-5, 1e-5, 1e-5, 1e-5, 2e-5};
    for (int row = 0; row < 5; ++row)
        all.push_back (steadyGear (gearNames[row], row, tolerances[row]));
    // A near-tie between splice candidates may go the other way after a rounding difference.
    all.push_back (steadyGear ("gearR", 5, 1e-3));

    {
        // Gears 1 to 5 in turn, tempo follow (a small change kept, a larger one restarting), blend and mode
        // ramps, a stay in Neutral, and changes quicker than a fade, which force fades and steal slots.
        Case c{"changes", Signal::monoSungPhrases, frameAt (6.0), {firstSettings (0, 120.0, 50.0f, false)}, {}, 1e-5};
        auto change = [&c] (double seconds, auto&& set)
        {
            auto ch = at (seconds);
            set (ch);
            c.changes.push_back (ch);
        };
        change (0.5, [] (Change& ch) { ch.row = 1; });
        change (1.0, [] (Change& ch) { ch.row = 3; });
        change (1.6, [] (Change& ch) { ch.row = 4; });
        change (2.2, [] (Change& ch) { ch.row = 2; });
        change (2.8, [] (Change& ch) { ch.bpm = 121.0; });
        change (3.1, [] (Change& ch) { ch.bpm = 127.0; });
        change (3.3,
                [] (Change& ch)
                {
                    ch.blend = 80.0f;
                    ch.sendMode = 1;
                });
        change (4.0,
                [] (Change& ch)
                {
                    ch.neutralFrames = frameAt (0.3);
                    ch.row = 1;
                    ch.sendMode = 0;
                    ch.blend = 40.0f;
                });
        const int rapidRows[] = {0, 2, 4, 3, 1, 0};
        for (int k = 0; k < 6; ++k)
            change (5.0 + k * 0.00625, [&] (Change& ch) { ch.row = rapidRows[k]; }); // 300 frames apart
        c.windows = {{frameAt (1.25), 1024},
                     {frameAt (3.3) + 500, 1024},
                     {frameAt (4.55), 1024},
                     {frameAt (5.1), 1024},
                     {frameAt (5.5), 1024}};
        all.push_back (c);
    }
    {
        // Into R, tempo changes that restart it while the last pitched voice still sounds, out and back in.
        Case c{"changesR", Signal::sungPhrases, frameAt (4.5), {firstSettings (2, 120.0, 70.0f, true)}, {}, 1e-3};
        auto change = [&c] (double seconds, int row, double bpm)
        {
            auto ch = at (seconds);
            ch.row = row;
            ch.bpm = bpm;
            c.changes.push_back (ch);
        };
        change (0.5, 5, 0.0);
        change (1.5, -1, 126.0);
        change (2.0, -1, 120.0);
        change (2.5, 3, 0.0);
        change (3.0, 5, 0.0);
        c.windows = {{frameAt (1.05), 1024}, {frameAt (2.3), 1024}, {frameAt (2.8), 1024}, {frameAt (4.0), 1024}};
        all.push_back (c);
    }
    {
        // R's first three repeats of a tone, where the rise in pitch per repeat can be measured: the burst
        // starts at frame 2000 and each repeat comes one quarter note (24000 frames) after the last.
        Case c{"gearRTone", Signal::sineBurst, 2000 + 4 * 24000, {firstSettings (5, 120.0, 50.0f, true)}, {}, 1e-3};
        for (int k = 1; k <= 3; ++k)
            c.windows.push_back ({2000 + k * 24000 + 1500, 2048});
        all.push_back (c);
    }
    return all;
}

void apply (const Change& change, DelayEngine& engine)
{
    if (change.row >= 0)
        engine.gearIndex = change.row;
    if (change.bpm > 0.0)
        engine.bpm = change.bpm;
    if (change.blend >= 0.0f)
        engine.blend = change.blend;
    if (change.sendMode >= 0)
        engine.sendMode = change.sendMode == 1;
}
} // namespace

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = makeCases();
    return all;
}

int keptSamples (const Case& c)
{
    int total = 0;
    for (const auto& w : c.windows)
        total += 2 * w.length;
    return total;
}

std::vector<float> render (const Case& c)
{
#if defined(__SSE__)
    // As in the processor, every block runs with denormals flushed to zero.
    const unsigned int savedCsr = _mm_getcsr();
    _mm_setcsr (savedCsr | 0x8040); // FTZ and DAZ
#endif
    const bool mono = c.signal == Signal::monoSungPhrases;
    std::vector<float> left, right;
    if (c.signal == Signal::sineBurst)
        left = right = sineBurst (c.frames);
    else
    {
        left = sungPhrases (c.frames, 1.0);
        right = mono ? std::vector<float> (left.size(), 0.0f) : sungPhrases (c.frames, 1.01);
    }

    auto engine = std::make_unique<DelayEngine>();
    apply (c.changes.front(), *engine);
    engine->prepare (kSampleRate, kMaxBlock);

    size_t nextChange = 1, nextBlockLength = 0;
    for (int frame = 0; frame < c.frames;)
    {
        int length = std::min (kBlockLengths[nextBlockLength++ % std::size (kBlockLengths)], c.frames - frame);
        if (nextChange < c.changes.size() && frame == c.changes[nextChange].frame)
        {
            const Change& change = c.changes[nextChange++];
            apply (change, *engine);
            if (change.neutralFrames > 0)
            {
                // Passed through while in Neutral (left silent here); the engine starts over on return.
                const int skipped = std::min (change.neutralFrames, c.frames - frame);
                std::fill_n (left.begin() + frame, skipped, 0.0f);
                std::fill_n (right.begin() + frame, skipped, 0.0f);
                frame += skipped;
                engine->reset();
                continue;
            }
        }
        if (nextChange < c.changes.size()) // a block ends where the next change comes
            length = std::min (length, c.changes[nextChange].frame - frame);
        float* channels[2] = {left.data() + frame, right.data() + frame};
        engine->process (channels, mono ? 1 : 2, length);
        frame += length;
    }

    std::vector<float> kept;
    kept.reserve (static_cast<size_t> (keptSamples (c)));
    for (const auto& w : c.windows)
    {
        kept.insert (kept.end(), left.begin() + w.start, left.begin() + w.start + w.length);
        kept.insert (kept.end(), right.begin() + w.start, right.begin() + w.start + w.length);
    }
#if defined(__SSE__)
    _mm_setcsr (savedCsr);
#endif
    return kept;
}

std::string storedPath (const Case& c, const std::string& folder)
{
    return (folder.empty() ? std::string (TARNWICK_REFERENCE_DIR) : folder) + "/" + c.name + ".f32";
}

// The files hold IEEE floats in little-endian order, which is how every platform we build for keeps them.
static_assert (sizeof (float) == 4, "the stored renders are 32-bit floats");

bool readStored (const Case& c, std::vector<float>& samples)
{
    std::ifstream file (storedPath (c), std::ios::binary);
    if (!file)
        return false;
    std::vector<char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    samples.resize (bytes.size() / sizeof (float));
    std::memcpy (samples.data(), bytes.data(), samples.size() * sizeof (float));
    return bytes.size() % sizeof (float) == 0;
}

bool writeStored (const Case& c, const std::vector<float>& samples, const std::string& folder)
{
    std::ofstream file (storedPath (c, folder), std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (samples.data()),
                static_cast<std::streamsize> (samples.size() * sizeof (float)));
    return static_cast<bool> (file);
}
} // namespace reference
