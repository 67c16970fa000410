/*
 * Opens a CLAP library and its test host, runs plug-in instances block by block, and supplies the
 * clocks and floating-point setting the benchmarks time them with. A ClapInstance's plugin comes
 * from its ClapLibrary's host, so the library must outlive every instance made from it. Each
 * instance builds its channel buffers, pointer tables and clap_process_t once in its constructor;
 * process then only sets the frame count, transport and events before each call. Timings take the
 * difference of two clock readings and subtract what clockOverheadNanoseconds measured for that
 * clock.
 */
#include "ClapBenchHost.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace benchsupport
{
ClapLibrary::ClapLibrary (const std::string& pathIn)
    : libraryPath (pathIn)
    , library (pathIn)
{
    // With no clap_entry symbol, host stays null and isOpen reports false.
    if (const auto* entry = static_cast<const clapabi::clap_plugin_entry_t*> (library.symbol ("clap_entry")))
        host = std::make_unique<claptest::TestHost> (*entry);
}

ClapInstance::ClapInstance (
    ClapLibrary& library, const char* pluginId, double sampleRate, uint32_t maxBlock, uint32_t channels)
    : inputs (channels, std::vector<float> (maxBlock, 0.0f))
    , outputs (channels, std::vector<float> (maxBlock, 0.0f))
{
    // Each early return leaves plugin null or running false, so callers check isRunning before
    // calling process.
    if (!library.isOpen())
        return;
    plugin = library.testHost().create (pluginId);
    if (plugin == nullptr)
        return;
    // Short-circuit: start_processing is called only if activate succeeded, with blocks of 1 to
    // maxBlock frames.
    running = plugin->activate (plugin, sampleRate, 1, maxBlock) && plugin->start_processing (plugin);

    // The inner vectors are never resized after construction, so these data() pointers stay valid
    // for the instance's life.
    for (uint32_t c = 0; c < channels; ++c)
    {
        inputPointers.push_back (inputs[c].data());
        outputPointers.push_back (outputs[c].data());
    }
    // Fields in order: 32-bit channels, no 64-bit channels, channel count, latency 0, constant
    // mask 0.
    inputBuffer = {inputPointers.data(), nullptr, channels, 0, 0};
    outputBuffer = {outputPointers.data(), nullptr, channels, 0, 0};
    // In CLAP, -1 says no steady time is available.
    data.steady_time = -1;
    data.audio_inputs = &inputBuffer;
    data.audio_outputs = &outputBuffer;
    data.audio_inputs_count = 1;
    data.audio_outputs_count = 1;
    data.out_events = ignoredEvents.get();
}

ClapInstance::~ClapInstance()
{
    if (plugin == nullptr)
        return;
    if (running)
    {
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
    }
    plugin->destroy (plugin);
}

clapabi::clap_process_status ClapInstance::process (uint32_t frames,
                                                    const claptest::InputEvents* events,
                                                    const clapabi::clap_event_transport_t* transport)
{
    data.frames_count = frames;
    data.transport = transport;
    // A null event list becomes the empty noEvents, so the plug-in always gets a valid list.
    data.in_events = events != nullptr ? events->get() : noEvents.get();
    return plugin->process (plugin, &data);
}

int64_t threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 500 ns give 2000000500.
    return static_cast<int64_t> (now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t cycleCounterNanoseconds()
{
#if defined(__x86_64__)
    // Calibrated once per process by busy-waiting 50 ms: 150000000 ticks over 50000000 ns gives
    // 1/3 ns per tick.
    static const double nanosecondsPerTick = []
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const auto firstTick = __rdtsc();
        while (Clock::now() - start < std::chrono::milliseconds (50))
        {
        }
        const double ticks = static_cast<double> (__rdtsc() - firstTick);
        return std::chrono::duration<double, std::nano> (Clock::now() - start).count() / ticks;
    }();
    // Only differences between readings mean anything; the absolute value has no reference point.
    return static_cast<int64_t> (static_cast<double> (__rdtsc()) * nanosecondsPerTick);
#else
    return threadCpuNanoseconds();
#endif
}

int64_t clockOverheadNanoseconds (int64_t (*clock)())
{
    // Calls the clock once first, so a one-time calibration inside it does not land in the pairs
    // below.
    clock(); // calibrated
    int64_t fastest = INT64_MAX;
    for (int i = 0; i < 2000; ++i)
    {
        const int64_t a = clock();
        const int64_t b = clock();
        // The fastest of 2000 pairs, so pairs stretched by preemption or cache misses do not
        // count.
        fastest = std::min (fastest, b - a);
    }
    return fastest;
}

void flushDenormalsOnThisThread()
{
#if defined(__SSE__)
    _mm_setcsr (_mm_getcsr() | 0x8040); // FTZ and DAZ
#endif
}
} // namespace benchsupport
