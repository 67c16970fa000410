#pragma once

// What the CLAP benchmarks share: a built CLAP library opened in our test host, instances of its plug-in run
// block by block the way a host's audio thread runs them (buffers and events made beforehand, nothing allocated
// around process), and the thread's CPU clock that times them.
#include "ClapTestHost.h"
#include "PluginLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport
{
// One CLAP library, opened once, with a host of its own.
class ClapLibrary
{
public:
    explicit ClapLibrary (const std::string& path);
    bool isOpen() const { return host != nullptr && host->factory() != nullptr; }
    const std::string& path() const { return libraryPath; }
    claptest::TestHost& testHost() { return *host; }

private:
    std::string libraryPath;
    hostsupport::PluginLibrary library;
    std::unique_ptr<claptest::TestHost> host;
};

// A plug-in instance, activated at a sample rate for blocks up to maxBlock, with its input and output channels
// (as many as the plug-in declares on its main ports).
class ClapInstance
{
public:
    ClapInstance (ClapLibrary& library, const char* pluginId, double sampleRate, uint32_t maxBlock, uint32_t channels);
    ~ClapInstance();
    bool isRunning() const { return running; }

    // The input channels for the next block; each channel holds maxBlock samples.
    float* input (uint32_t channel) { return inputs[channel].data(); }
    const float* output (uint32_t channel) const { return outputs[channel].data(); }

    // One block of frames samples with these events (null for none) and this transport (null for none).
    clapabi::clap_process_status
    process (uint32_t frames, const claptest::InputEvents* events, const clapabi::clap_event_transport_t* transport);

private:
    const clapabi::clap_plugin_t* plugin = nullptr;
    bool running = false;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
    clapabi::clap_audio_buffer_t inputBuffer{}, outputBuffer{};
    claptest::InputEvents noEvents;
    claptest::OutputEvents ignoredEvents;
    clapabi::clap_process_t data{};
};

// The calling thread's CPU time in nanoseconds: time it was scheduled, not wall time.
int64_t threadCpuNanoseconds();

// The processor's time-stamp counter in nanoseconds (wall time, read in a few nanoseconds; calibrated against the
// steady clock on first use), for stretches too short for the thread's clock to resolve; x86-64 only (elsewhere
// the thread's clock).
int64_t cycleCounterNanoseconds();

// What one reading of a clock costs (the fastest of many back-to-back pairs), to take off each timing of a short
// stretch.
int64_t clockOverheadNanoseconds (int64_t (*clock)());

// Flushes denormals to zero on this thread, as hosts do on their audio threads.
void flushDenormalsOnThisThread();
} // namespace benchsupport
