// Whether two builds of Tarnwick.clap sound the same, sample for sample: each build named on the command line
// renders the same sessions (every gear choice held, gear changes, tempo changes, blend and mode moves, blocks of
// awkward and changing lengths, 44.1 and 48 kHz) through our CLAP test host, and one hash of every output bit is
// printed per session and build. Equal lines mean equal output.
//
//     tarnwick_render_hashes [PATH ...]      (default: the Tarnwick.clap built beside this program)
#include "ClapBenchHost.h"
#include "VocalSignal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace benchsupport;

namespace
{
constexpr uint32_t kMaxBlock = 512;

struct Session
{
    const char* name;
    int gear;          // the gear choice held (0 N, 1 ... 5, 6 R), or -1: one after another every 0.7 s
    bool tempoChanges; // the host's tempo moves every second
    bool blockSizesVary;
};

uint64_t hashOf (uint64_t hash, const float* samples, size_t count)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (samples);
    for (size_t i = 0; i < count * sizeof (float); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

uint64_t render (ClapLibrary& library, const Session& session, double rate)
{
    ClapInstance instance (library, TARNWICK_CLAP_ID, rate, kMaxBlock, 2);
    if (!instance.isRunning())
        return 0;
    const auto left = vocalSignal (rate, 9.0, 1), right = vocalSignal (rate, 9.0, 7);
    const auto gearId = claptest::juceHash ("gear"), blendId = claptest::juceHash ("blend"),
               modeId = claptest::juceHash ("mode");
    static const uint32_t kSizes[] = {64, 1, 37, 512, 113, 2, 255, 64, 311, 7, 128, 500};
    uint64_t hash = 1469598103934665603ull;
    size_t at = 0;
    int block = 0;
    while (at < left.size())
    {
        uint32_t frames = session.blockSizesVary ? kSizes[block % 12] : 64;
        frames = static_cast<uint32_t> (std::min<size_t> (frames, left.size() - at));
        std::copy_n (left.data() + at, frames, instance.input (0));
        std::copy_n (right.data() + at, frames, instance.input (1));
        const double seconds = static_cast<double> (at) / rate;
        const double bpm =
            session.tempoChanges ? (static_cast<int> (seconds) % 2 == 0 ? 120.0 : 97.0 + seconds) : 120.0;
        const auto transport = claptest::tempoTransport (bpm);
        claptest::InputEvents events;
        if (block == 0)
        {
            events.addParamValue (0, gearId, session.gear >= 0 ? session.gear : 1);
            events.addParamValue (0, blendId, 70.0);
        }
        else if (session.gear < 0)
        {
            const int step = static_cast<int> (seconds / 0.7);
            events.addParamValue (frames / 2, gearId, (step * 5 + 1) % 7);
        }
        if (block == 300)
            events.addParamValue (0, modeId, 1.0);
        if (block == 600)
            events.addParamValue (frames - 1, blendId, 35.0);
        instance.process (frames, &events, &transport);
        hash = hashOf (hash, instance.output (0), frames);
        hash = hashOf (hash, instance.output (1), frames);
        at += frames;
        ++block;
    }
    return hash;
}
} // namespace

int main (int argc, char** argv)
{
    std::vector<std::string> paths;
    for (int a = 1; a < argc; ++a)
        paths.emplace_back (argv[a]);
    if (paths.empty())
        paths.emplace_back (TARNWICK_CLAP_PATH);
    flushDenormalsOnThisThread();

    const Session sessions[] = {
        {"N", 0, false, false},
        {"1", 1, false, false},
        {"2", 2, false, false},
        {"3", 3, false, false},
        {"4", 4, false, false},
        {"5", 5, false, false},
        {"R", 6, false, false},
        {"R tempo", 6, true, false},
        {"R odd blocks", 6, true, true},
        {"5 odd blocks", 5, true, true},
        {"2 odd blocks", 2, true, true},
        {"changes", -1, false, true},
        {"changes tempo", -1, true, true},
    };
    int failures = 0;
    for (const auto& path : paths)
    {
        ClapLibrary library (path);
        if (!library.isOpen())
        {
            std::fprintf (stderr, "cannot open %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf ("%s\n", path.c_str());
        for (const double rate : {44100.0, 48000.0})
            for (const auto& session : sessions)
                std::printf ("  %5.1f kHz  %-14s %016llx\n", rate / 1000.0, session.name,
                             static_cast<unsigned long long> (render (library, session, rate)));
    }
    return failures == 0 ? 0 : 1;
}
