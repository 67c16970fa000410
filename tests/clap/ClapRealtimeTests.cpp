// process() and params.flush() on the audio thread must never allocate. This program counts every heap allocation
// made while `armed` is set: operator new is replaced, and malloc, calloc and realloc (which JUCE's own blocks use)
// are wrapped at link time for everything linked into it, the client and JUCE included.

#include "ClapTestHost.h"

#include <ParameterIds.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" const clapabi::clap_plugin_entry_t clap_entry;

namespace
{
std::atomic<bool> armed{false};
std::atomic<long> allocations{0};

void count()
{
    if (armed.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

extern "C"
{
    void* __real_malloc (size_t);
    void* __real_calloc (size_t, size_t);
    void* __real_realloc (void*, size_t);

    void* __wrap_malloc (size_t size)
    {
        count();
        return __real_malloc (size);
    }

    void* __wrap_calloc (size_t n, size_t size)
    {
        count();
        return __real_calloc (n, size);
    }

    void* __wrap_realloc (void* p, size_t size)
    {
        count();
        return __real_realloc (p, size);
    }
}

void* operator new (std::size_t size)
{
    count();

    if (void* p = __real_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

using namespace claptest;

TEST (ClapRealtime, ProcessFlushAndResetAllocateNothing)
{
    TestHost host (clap_entry);
    const auto* plugin = host.create (TARNWICK_CLAP_ID);
    ASSERT_NE (plugin, nullptr);
    const auto* params = TestHost::extension<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS);

    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
    ASSERT_TRUE (plugin->start_processing (plugin));

    const auto gear = juceHash (paramids::kGear);
    const auto blend = juceHash (paramids::kBlend);
    const auto mode = juceHash (paramids::kMode);
    const auto transport = tempoTransport (97.0);

    // Everything the blocks need is built before arming: the host's buffers and event lists.
    std::vector<float> in (512, 0.0f), outL (512), outR (512);

    for (size_t i = 0; i < in.size(); i += 37)
        in[i] = 0.5f;

    std::vector<InputEvents> blocks (4);
    blocks[0].addParamValue (0, gear, 1.0);
    blocks[1].addParamValue (100, gear, 6.0);
    blocks[1].addParamValue (100, blend, 80.0);
    blocks[1].addTransport (300, transport);
    blocks[2].addParamValue (5, mode, 1.0);
    blocks[2].addParamValue (511, gear, 4.0);
    InputEvents flushEvents;
    flushEvents.addParamValue (0, blend, 20.0);
    OutputEvents out;
    out.received.reserve (64);

    armed = true;

    for (int round = 0; round < 3; ++round)
    {
        for (const auto& events : blocks)
            processStereo (plugin, in, in, outL, outR, events, &transport, &out);

        // The host's reset runs on the audio thread too; the next block clears the engine.
        plugin->reset (plugin);
    }

    plugin->stop_processing (plugin);
    params->flush (plugin, flushEvents.get(), out.get());
    armed = false;

    EXPECT_EQ (allocations.load(), 0);

    plugin->deactivate (plugin);
    plugin->destroy (plugin);
}
