// Opening and closing plug-in instances as hosts do, through the built deliverables: Tarnwick.vst3 through the
// VST3 SDK's interfaces (tests/vst3host/Vst3SdkHost) and Tarnwick.clap through our CLAP test host
// (tests/clap/ClapTestHost). Each iteration opens one instance and closes it again.
//
// Time is wall time and CPU the whole process's CPU time, the plug-in's own threads included, so an instance that
// waits idle (for a thread to start or stop, or for a message to be picked up) shows as Time well above CPU.
// open_ms and close_ms split the wall time between the two halves.
//
// - Alone: no other instance is open, as in a validator that makes a new instance for every test, or a session's
//   first track.
// - BesideAnother: one more instance stays open throughout, as when a session adds a track.
// - Prepared: the instance is also set up for 48 kHz and 512-sample blocks and made active, then inactive, as a
//   host does before it plays (the engine's buffers are allocated there).
//
// Run by hand: build/bench/tarnwick_instance_open_bench
#include "ClapTestHost.h"
#include "Vst3SdkHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double kRate = 48000.0;
constexpr int kMaxBlock = 512;

// Wall time of the opening and closing halves of each iteration, averaged over the iterations.
struct HalfTimes
{
    double openSeconds = 0.0;
    double closeSeconds = 0.0;

    void report (benchmark::State& state) const
    {
        using benchmark::Counter;
        state.counters["open_ms"] = Counter (openSeconds * 1000.0, Counter::kAvgIterations);
        state.counters["close_ms"] = Counter (closeSeconds * 1000.0, Counter::kAvgIterations);
    }
};

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

//==============================================================================
Steinberg::IPluginFactory* vst3Factory (benchmark::State& state)
{
    auto& module = vst3test::tarnwickModule();

    if (module.factory == nullptr)
        state.SkipWithError (module.error.c_str());

    return module.factory;
}

void openAndCloseVst3 (benchmark::State& state, bool besideAnother, bool prepared)
{
    auto* factory = vst3Factory (state);

    if (factory == nullptr)
        return;

    std::optional<vst3test::PluginInstance> other;

    if (besideAnother)
        other.emplace (*factory);

    HalfTimes times;

    for (auto _ : state)
    {
        auto start = Clock::now();
        {
            vst3test::PluginInstance instance (*factory);

            if (!instance.isValid() || (prepared && !instance.startProcessing (kRate, kMaxBlock)))
            {
                state.SkipWithError ("the VST3 instance did not open");
                break;
            }

            times.openSeconds += secondsSince (start);
            start = Clock::now();
        }
        times.closeSeconds += secondsSince (start);
    }

    times.report (state);
}

//==============================================================================
void openAndCloseClap (benchmark::State& state, bool besideAnother, bool prepared)
{
    const auto* entry = claptest::loadEntry (TARNWICK_CLAP_PATH);

    if (entry == nullptr)
    {
        state.SkipWithError ("cannot load " TARNWICK_CLAP_PATH);
        return;
    }

    claptest::TestHost host (*entry);

    if (host.factory() == nullptr)
    {
        state.SkipWithError ("the CLAP entry offers no plug-in factory");
        return;
    }

    const claptest::clap_plugin_t* other = besideAnother ? host.create (TARNWICK_CLAP_ID) : nullptr;
    HalfTimes times;

    for (auto _ : state)
    {
        auto start = Clock::now();
        const auto* plugin = host.create (TARNWICK_CLAP_ID);

        if (plugin == nullptr || (prepared && !plugin->activate (plugin, kRate, 1, kMaxBlock)))
        {
            state.SkipWithError ("the CLAP instance did not open");
            break;
        }

        times.openSeconds += secondsSince (start);
        start = Clock::now();

        if (prepared)
            plugin->deactivate (plugin);

        plugin->destroy (plugin);
        times.closeSeconds += secondsSince (start);
    }

    if (other != nullptr)
        other->destroy (other);

    times.report (state);
}

//==============================================================================
void Vst3Alone (benchmark::State& state)
{
    openAndCloseVst3 (state, false, false);
}

void Vst3BesideAnother (benchmark::State& state)
{
    openAndCloseVst3 (state, true, false);
}

void Vst3AlonePrepared (benchmark::State& state)
{
    openAndCloseVst3 (state, false, true);
}

void ClapAlone (benchmark::State& state)
{
    openAndCloseClap (state, false, false);
}

void ClapBesideAnother (benchmark::State& state)
{
    openAndCloseClap (state, true, false);
}

void ClapAlonePrepared (benchmark::State& state)
{
    openAndCloseClap (state, false, true);
}
} // namespace

// Process CPU time, so that what the plug-in's own threads do is counted; wall time decides the iterations.
#define TARNWICK_INSTANCE_BENCHMARK(name)                                                                              \
    BENCHMARK (name)->MeasureProcessCPUTime()->UseRealTime()->Unit (benchmark::kMillisecond)->MinTime (1.0)

TARNWICK_INSTANCE_BENCHMARK (Vst3Alone);
TARNWICK_INSTANCE_BENCHMARK (Vst3BesideAnother);
TARNWICK_INSTANCE_BENCHMARK (Vst3AlonePrepared);
TARNWICK_INSTANCE_BENCHMARK (ClapAlone);
TARNWICK_INSTANCE_BENCHMARK (ClapBesideAnother);
TARNWICK_INSTANCE_BENCHMARK (ClapAlonePrepared);

BENCHMARK_MAIN();
