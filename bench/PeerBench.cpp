// Tarnwick's cost beside a plain delay's, as a host sees both: the built Tarnwick.clap and the benchmark peer
// (bench/peer, a plain mono delay with a low-pass in its loop) in one process, each through our CLAP test host.
// For every gear choice a Tarnwick instance and a peer instance play the same vocal-like input in short
// alternating rounds (48 kHz, 64-sample blocks, 120 bpm); each round is timed in the thread's CPU time, and a
// gear's speed is the peer's time over Tarnwick's for the same audio: 1 is as fast as the peer, 0.5 twice its
// cost. Ratios from one run hold on a busy machine where absolute times do not; the median of the rounds is
// printed with its quartiles.
//
//     tarnwick_peer_bench [--rounds R] [--seconds S] [--gear G] [--clap PATH ...]
//
// R rounds of S seconds each (default 40 of 0.25 s). --gear plays one gear choice only (N, 1 ... 5 or R), which
// suits a profiler. Each --clap names a build of Tarnwick.clap to measure
// (default the one built beside this program); several are played in the same rounds, each against the peer, so
// that two builds (say main's and a branch's) can be compared in one run.
#include "ClapBenchHost.h"
#include "VocalSignal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace benchsupport;

namespace
{
constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 64;
constexpr int kChoices = 7; // N, 1 ... 5, R
const char* const kChoiceNames[kChoices] = {"N", "1", "2", "3", "4", "5", "R"};

// One instance and where it is in the input, which it plays in a loop.
struct Player
{
    std::unique_ptr<ClapInstance> instance;
    uint32_t channels = 0;
    size_t position = 0;

    void block (const std::vector<float>& signal,
                const claptest::InputEvents* events,
                const clapabi::clap_event_transport_t* transport)
    {
        if (position + kBlock > signal.size())
            position = 0;
        for (uint32_t c = 0; c < channels; ++c)
            std::copy_n (signal.data() + position, kBlock, instance->input (c));
        position += kBlock;
        instance->process (kBlock, events, transport);
    }

    // The thread's CPU time of count blocks, in nanoseconds.
    int64_t timedBlocks (int count, const std::vector<float>& signal, const clapabi::clap_event_transport_t* transport)
    {
        const int64_t start = threadCpuNanoseconds();
        for (int b = 0; b < count; ++b)
            block (signal, nullptr, transport);
        return threadCpuNanoseconds() - start;
    }
};

double quantile (std::vector<double> values, double q)
{
    std::sort (values.begin(), values.end());
    const double at = q * static_cast<double> (values.size() - 1);
    const auto below = static_cast<size_t> (at);
    const auto above = std::min (below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double> (below));
}
} // namespace

int main (int argc, char** argv)
{
    int rounds = 40;
    double secondsPerRound = 0.25;
    std::vector<std::string> clapPaths;
    const char* onlyGear = nullptr;
    bool understood = true;
    for (int a = 1; a < argc; ++a)
    {
        if (a + 1 < argc && std::strcmp (argv[a], "--rounds") == 0)
            rounds = std::atoi (argv[++a]);
        else if (a + 1 < argc && std::strcmp (argv[a], "--seconds") == 0)
            secondsPerRound = std::atof (argv[++a]);
        else if (a + 1 < argc && std::strcmp (argv[a], "--gear") == 0)
            onlyGear = argv[++a];
        else if (a + 1 < argc && std::strcmp (argv[a], "--clap") == 0)
            clapPaths.emplace_back (argv[++a]);
        else
            understood = false;
    }
    const auto played = [onlyGear] (int g)
    { return onlyGear == nullptr || std::strcmp (onlyGear, kChoiceNames[g]) == 0; };
    bool anyPlayed = false;
    for (int g = 0; g < kChoices; ++g)
        anyPlayed = anyPlayed || played (g);
    if (!understood || rounds < 1 || !(secondsPerRound > 0.0) || !anyPlayed)
    {
        std::fprintf (stderr, "usage: tarnwick_peer_bench [--rounds R] [--seconds S] [--gear G] [--clap PATH ...]\n");
        return 2;
    }
    if (clapPaths.empty())
        clapPaths.emplace_back (TARNWICK_CLAP_PATH);
    flushDenormalsOnThisThread();

    ClapLibrary peer (TARNWICK_PEER_CLAP_PATH);
    std::vector<std::unique_ptr<ClapLibrary>> builds;
    for (const auto& path : clapPaths)
        builds.push_back (std::make_unique<ClapLibrary> (path));
    for (size_t b = 0; b < builds.size(); ++b)
        if (!builds[b]->isOpen() || !peer.isOpen())
        {
            std::fprintf (stderr, "cannot open %s or %s\n", clapPaths[b].c_str(), TARNWICK_PEER_CLAP_PATH);
            return 1;
        }

    const auto signal = vocalSignal (kRate, 20.0);
    const auto transport = claptest::tempoTransport (120.0);
    const auto gearId = claptest::juceHash ("gear");
    const size_t buildCount = builds.size();
    std::vector<Player> ours (buildCount * kChoices), theirs (kChoices);
    const auto ourPlayer = [&] (size_t build, int gear) -> Player& { return ours[build * kChoices + gear]; };
    for (int g = 0; g < kChoices; ++g)
    {
        if (!played (g))
            continue;
        // The peer gets exactly what it declares, one channel in and one out; Tarnwick the voice on both sides.
        theirs[g] = {std::make_unique<ClapInstance> (peer, TARNWICK_PEER_CLAP_ID, kRate, kBlock, 1), 1};
        for (size_t b = 0; b < buildCount; ++b)
            ourPlayer (b, g) = {std::make_unique<ClapInstance> (*builds[b], TARNWICK_CLAP_ID, kRate, kBlock, 2), 2};
        claptest::InputEvents toGear;
        toGear.addParamValue (0, gearId, g);
        for (auto* player : {&theirs[g], &ourPlayer (0, g)})
            if (!player->instance->isRunning())
            {
                std::fprintf (stderr, "cannot start the plug-ins\n");
                return 1;
            }
        // Four seconds first, so that every echo is under way, as in a song.
        theirs[g].block (signal, nullptr, &transport);
        theirs[g].timedBlocks (3000, signal, &transport);
        for (size_t b = 0; b < buildCount; ++b)
        {
            if (!ourPlayer (b, g).instance->isRunning())
            {
                std::fprintf (stderr, "cannot start %s\n", clapPaths[b].c_str());
                return 1;
            }
            ourPlayer (b, g).block (signal, &toGear, &transport);
            ourPlayer (b, g).timedBlocks (3000, signal, &transport);
        }
    }

    // Each round plays the peer, then each build, on the same stretch of the input.
    const int blocksPerRound = std::max (1, static_cast<int> (secondsPerRound * kRate / kBlock));
    std::vector<std::vector<double>> ratios (buildCount * kChoices), ourMicros (buildCount * kChoices),
        peerMicros (kChoices);
    for (int r = 0; r < rounds; ++r)
    {
        for (int g = 0; g < kChoices; ++g)
        {
            if (!played (g))
                continue;
            const int64_t theirTime = theirs[g].timedBlocks (blocksPerRound, signal, &transport);
            peerMicros[static_cast<size_t> (g)].push_back (1e-3 * static_cast<double> (theirTime) / blocksPerRound);
            for (size_t b = 0; b < buildCount; ++b)
            {
                const int64_t ourTime = ourPlayer (b, g).timedBlocks (blocksPerRound, signal, &transport);
                const size_t at = b * kChoices + static_cast<size_t> (g);
                ratios[at].push_back (static_cast<double> (theirTime) /
                                      static_cast<double> (std::max<int64_t> (ourTime, 1)));
                ourMicros[at].push_back (1e-3 * static_cast<double> (ourTime) / blocksPerRound);
            }
        }
    }

    std::printf ("%d rounds of %d blocks (%.2f s) each, 48 kHz, 64-sample blocks, thread CPU time\n", rounds,
                 blocksPerRound, blocksPerRound * kBlock / kRate);
    for (size_t b = 0; b < buildCount; ++b)
    {
        std::printf ("%s\n", clapPaths[b].c_str());
        std::printf ("gear  Tarnwick us/block  peer us/block  speed vs peer (median)  quartiles\n");
        for (int g = 0; g < kChoices; ++g)
        {
            if (!played (g))
                continue;
            const size_t at = b * kChoices + static_cast<size_t> (g);
            std::printf ("%-4s  %17.3f  %13.3f  %22.2f  %.2f-%.2f\n", kChoiceNames[g], quantile (ourMicros[at], 0.5),
                         quantile (peerMicros[static_cast<size_t> (g)], 0.5), quantile (ratios[at], 0.5),
                         quantile (ratios[at], 0.25), quantile (ratios[at], 0.75));
        }
    }
    return 0;
}
