// process() and params.flush() on the audio thread must never allocate. Every heap allocation made on this thread
// while counting runs is counted (see AllocationCounter.h), the client's and JUCE's code linked into this program
// included.

#include "AllocationCounter.h"
#include "ClapTestHost.h"

#include <ParameterIds.h>

#include <gtest/gtest.h>

#include <atomic>

extern "C" const clapabi::clap_plugin_entry_t clap_entry;

namespace
{
namespace counter = testsupport::AllocationCounter;

std::atomic<long> allocations{0};
} // namespace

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
    std::vector<float> in (512, 0.0f), outL (512), outR (512), silence (512, 0.0f);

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

    ASSERT_TRUE (counter::watchThisProgram());
    counter::start();

    for (int round = 0; round < 3; ++round)
    {
        for (const auto& events : blocks)
            processStereo (plugin, in, in, outL, outR, events, &transport, &out);

        // The host's reset runs on the audio thread too; the next block clears the engine.
        plugin->reset (plugin);
    }

    // Silence until nothing is left to sound, blocks the plug-in rests through, a reset while at rest, and the
    // input that wakes it.
    bool rested = false;
    for (int block = 0; block < 4000 && !rested; ++block)
        rested = processStereo (plugin, silence, silence, outL, outR, blocks[3], &transport, &out) ==
                 CLAP_PROCESS_CONTINUE_IF_NOT_QUIET;
    for (int block = 0; block < 3; ++block)
        processStereo (plugin, silence, silence, outL, outR, blocks[3], &transport, &out);
    plugin->reset (plugin);
    processStereo (plugin, in, in, outL, outR, blocks[3], &transport, &out);

    plugin->stop_processing (plugin);
    params->flush (plugin, flushEvents.get(), out.get());
    allocations = counter::stop();

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (rested);

    plugin->deactivate (plugin);
    plugin->destroy (plugin);
}
