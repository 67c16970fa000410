// The worst block, as a host's audio thread meets it: the built Tarnwick.clap through our CLAP test host at
// 48 kHz in 64-sample stereo blocks, each block timed in the thread's CPU time. Every scenario is played several
// times over on fresh instances with the same input and events, and each block keeps its fastest replay: what
// is left is the block's own cost, without the machine's interruptions. For each scenario it prints the mean,
// the 99th and 99.9th percentiles and the largest block in microseconds, the largest over the mean, and which
// block was the largest (counted from the first timed block). A 64-sample block lasts 1,333 us.
//
//     tarnwick_worst_block_bench [--replays K] [--seconds S] [--clap PATH] [--cycles] [SCENARIO ...]
//
// K replays of S seconds each (default 5 of 8 s) of the scenarios named (default all, names as printed); PATH
// another build of Tarnwick.clap to measure (default the one built beside this program). Reading the thread's
// clock costs about a microsecond here and wavers by a few tenths, more than all of a block in N; --cycles times
// the blocks by the processor's cycle counter instead (wall time, which the fastest of the replays makes as good).
#include "ClapBenchHost.h"
#include "VocalSignal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace benchsupport;

namespace
{
constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 64;
constexpr int kBlocksPerSecond = static_cast<int> (kRate) / static_cast<int> (kBlock);
constexpr int kChoiceR = 6; // the gear parameter's choices: 0 N, 1 ... 5, 6 R

enum class Input
{
    vocal,
    loudNoise
};

// What the host hands over before block b (counted from the first block played): a gear choice (or -1 for
// none) and the tempo.
struct BlockEvents
{
    int gear;
    double bpm;
};

struct Scenario
{
    std::string name;
    Input input;
    int instances;        // run one after another in each block, as one host thread runs several tracks
    double warmUpSeconds; // played before the timed blocks, so that the echoes are under way
    std::function<BlockEvents (int block)> events;
};

BlockEvents steady (int gear, int block)
{
    return {block == 0 ? gear : -1, 120.0};
}

// R restarted by a tempo change every second (longer than its delay), so that up to five of its voices ring at
// once.
BlockEvents fiveSoundingVoices (int block)
{
    return {block == 0 ? kChoiceR : -1, (block / kBlocksPerSecond) % 2 == 0 ? 120.0 : 126.0};
}

std::vector<Scenario> scenarios()
{
    std::vector<Scenario> all;
    const char* const names[] = {"N", "1", "2", "3", "4", "5", "R"};
    for (int g = 0; g <= kChoiceR; ++g)
        all.push_back (
            {std::string ("steady ") + names[g], Input::vocal, 1, 3.0, [g] (int b) { return steady (g, b); }});
    all.push_back ({"gear change every block", Input::vocal, 1, 3.0, [] (int b) { return BlockEvents{b % 7, 120.0}; }});
    all.push_back ({"tempo change every block, 5", Input::vocal, 1, 3.0, [] (int b) {
                        return BlockEvents{b == 0 ? 5 : -1, b % 2 == 0 ? 120.0 : 126.0};
                    }});
    all.push_back ({"tempo change every block, R", Input::vocal, 1, 3.0, [] (int b) {
                        return BlockEvents{b == 0 ? kChoiceR : -1, b % 2 == 0 ? 120.0 : 126.0};
                    }});
    all.push_back ({"R, five sounding voices", Input::loudNoise, 1, 6.0, fiveSoundingVoices});
    all.push_back ({"16 x R, five sounding voices", Input::loudNoise, 16, 6.0, fiveSoundingVoices});
    return all;
}

struct Statistics
{
    double mean = 0, p99 = 0, p999 = 0, max = 0;
    size_t worstBlock = 0;
};

Statistics statisticsOf (const std::vector<double>& micros)
{
    Statistics s;
    for (size_t b = 0; b < micros.size(); ++b)
    {
        s.mean += micros[b];
        if (micros[b] > s.max)
        {
            s.max = micros[b];
            s.worstBlock = b;
        }
    }
    s.mean /= static_cast<double> (micros.size());
    auto sorted = micros;
    std::sort (sorted.begin(), sorted.end());
    const auto at = [&] (double q)
    { return sorted[static_cast<size_t> (q * static_cast<double> (sorted.size() - 1))]; };
    s.p99 = at (0.99);
    s.p999 = at (0.999);
    return s;
}

// Plays a scenario once on fresh instances; fastest[b] keeps the fastest time of timed block b so far, in us.
bool replay (ClapLibrary& library,
             const Scenario& scenario,
             const std::vector<float>& signal,
             int timedBlocks,
             int64_t (*clock)(),
             int64_t clockOverhead,
             std::vector<double>& fastest)
{
    std::vector<std::unique_ptr<ClapInstance>> instances;
    for (int i = 0; i < scenario.instances; ++i)
    {
        instances.push_back (std::make_unique<ClapInstance> (library, TARNWICK_CLAP_ID, kRate, kBlock, 2));
        if (!instances.back()->isRunning())
            return false;
    }

    const auto gearId = claptest::juceHash ("gear");
    claptest::InputEvents toGear[kChoiceR + 1];
    for (int g = 0; g <= kChoiceR; ++g)
        toGear[g].addParamValue (0, gearId, g);
    const auto warmUp = static_cast<int> (scenario.warmUpSeconds * kBlocksPerSecond);
    double lastBpm = -1.0;
    auto transport = claptest::tempoTransport (120.0);

    for (int b = 0; b < warmUp + timedBlocks; ++b)
    {
        const auto events = scenario.events (b);
        if (events.bpm != lastBpm)
            transport = claptest::tempoTransport (lastBpm = events.bpm);
        const auto at = static_cast<size_t> (b) * kBlock % (signal.size() - kBlock);
        for (auto& instance : instances)
        {
            std::copy_n (signal.data() + at, kBlock, instance->input (0));
            std::copy_n (signal.data() + at, kBlock, instance->input (1));
        }

        const int64_t start = clock();
        for (auto& instance : instances)
            instance->process (kBlock, events.gear >= 0 ? &toGear[events.gear] : nullptr, &transport);
        const int64_t took = clock() - start - clockOverhead;

        if (b >= warmUp)
        {
            double& best = fastest[static_cast<size_t> (b - warmUp)];
            best = std::min (best, 1e-3 * static_cast<double> (std::max<int64_t> (took, 0)));
        }
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    int replays = 5;
    double seconds = 8.0;
    std::string clapPath = TARNWICK_CLAP_PATH;
    bool cycles = false;
    std::vector<std::string> chosen;
    for (int a = 1; a < argc; ++a)
    {
        if (std::strcmp (argv[a], "--replays") == 0 && a + 1 < argc)
            replays = std::atoi (argv[++a]);
        else if (std::strcmp (argv[a], "--seconds") == 0 && a + 1 < argc)
            seconds = std::atof (argv[++a]);
        else if (std::strcmp (argv[a], "--clap") == 0 && a + 1 < argc)
            clapPath = argv[++a];
        else if (std::strcmp (argv[a], "--cycles") == 0)
            cycles = true;
        else
            chosen.emplace_back (argv[a]);
    }
    if (replays < 1 || !(seconds > 0.0))
    {
        std::fprintf (stderr, "usage: tarnwick_worst_block_bench [--replays K] [--seconds S] [--clap PATH] [--cycles] "
                              "[SCENARIO ...]\n");
        return 2;
    }
    flushDenormalsOnThisThread();

    ClapLibrary library (clapPath);
    if (!library.isOpen())
    {
        std::fprintf (stderr, "cannot open %s\n", clapPath.c_str());
        return 1;
    }
    const auto vocal = vocalSignal (kRate, 30.0);
    const auto noise = loudNoise (kRate, 30.0);
    const auto timedBlocks = static_cast<int> (seconds * kBlocksPerSecond);
    const auto clock = cycles ? cycleCounterNanoseconds : threadCpuNanoseconds;
    const int64_t clockOverhead = clockOverheadNanoseconds (clock);

    std::printf ("%d replays of %d blocks (%.1f s), 48 kHz, 64-sample stereo blocks; %s in us, the clock's own "
                 "%.3f us taken off\n",
                 replays, timedBlocks, seconds, cycles ? "cycle counter" : "thread CPU time",
                 1e-3 * static_cast<double> (clockOverhead));
    std::printf ("%-30s %9s %9s %9s %9s %9s  %s\n", "scenario", "mean", "p99", "p99.9", "max", "max/mean",
                 "worst block");
    for (const auto& scenario : scenarios())
    {
        if (!chosen.empty() && std::find (chosen.begin(), chosen.end(), scenario.name) == chosen.end())
            continue;
        std::vector<double> fastest (static_cast<size_t> (timedBlocks), 1e300);
        for (int r = 0; r < replays; ++r)
            if (!replay (library, scenario, scenario.input == Input::vocal ? vocal : noise, timedBlocks, clock,
                         clockOverhead, fastest))
            {
                std::fprintf (stderr, "cannot start %s\n", TARNWICK_CLAP_ID);
                return 1;
            }
        const auto s = statisticsOf (fastest);
        std::printf ("%-30s %9.2f %9.2f %9.2f %9.2f %9.2f  %zu\n", scenario.name.c_str(), s.mean, s.p99, s.p999, s.max,
                     s.max / s.mean, s.worstBlock);
        std::fflush (stdout);
    }
    return 0;
}
