// The audio thread never allocates, proven on the deliverable: Tarnwick.vst3 loaded through the VST3 interfaces,
// with every heap allocation counted while its own IAudioProcessor::process runs (the host's work between blocks
// is not counted). On Windows the count is taken inside the plug-in's DLL (see AllocationCounter.h).
#include "AllocationCounter.h"
#include "Vst3SdkHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vst3test;
namespace counter = testsupport::AllocationCounter;

namespace
{
const Vst::ParamID kGear = parameterIdFor ("gear");
const Vst::ParamID kBlend = parameterIdFor ("blend");
const Vst::ParamID kMode = parameterIdFor ("mode");

// The normalised value of a gear index (0 N, 1 to 5, 6 R).
Vst::ParamValue gearValue (int gear)
{
    return gear / 6.0;
}

constexpr double kRate = 48000.0;
constexpr int32 kMaxBlock = 512;

// A session of blocks, each one's process() call counted on its own; the changes and the transport of the next
// block are set up beforehand, uncounted, as a host prepares them.
struct CountedSession
{
    explicit CountedSession (PluginInstance& p)
        : plugin (p)
    {
        for (size_t i = 0; i < input.size(); i += 37)
            input[i] = 0.5f;
    }

    void block (int32 numSamples, bool withTransport = true)
    {
        auto& data = audio.prepare (numSamples, input.data(), withTransport ? &transport : nullptr);
        counter::start();
        const auto result = plugin.processor->process (data);
        allocations += counter::stop();
        ++blocks;
        EXPECT_EQ (result, kResultOk) << "block " << blocks;

        const auto loudest = std::max_element (audio.outLeft.begin(), audio.outLeft.begin() + numSamples,
                                               [] (float a, float b) { return std::abs (a) < std::abs (b); });
        heard = heard || (loudest != audio.outLeft.begin() + numSamples && std::abs (*loudest) > 0.01f);
        transport.projectTimeSamples += numSamples;
        audio.changes.clear();
    }

    void run (int count, int32 numSamples)
    {
        for (int i = 0; i < count; ++i)
            block (numSamples);
    }

    ParameterChanges& next() { return audio.changes; }

    PluginInstance& plugin;
    StereoBlock audio{kMaxBlock};
    std::vector<float> input = std::vector<float> (kMaxBlock, 0.0f);
    Vst::ProcessContext transport = playingAt (kRate, 120.0);
    long allocations = 0;
    int blocks = 0;
    bool heard = false;
};
} // namespace

TEST (Vst3Realtime, ProcessAllocatesNothingInAnyGearThroughChangesAndBypass)
{
    auto& module = tarnwickModule();
    ASSERT_NE (module.factory, nullptr) << module.error;
    ASSERT_TRUE (counter::watch (module.library.nativeHandle())) << "the plug-in's allocations cannot be seen";

    PluginInstance plugin (*module.factory);
    ASSERT_TRUE (plugin.isValid());
    ASSERT_TRUE (plugin.startProcessing (kRate, kMaxBlock));
    const auto bypass = plugin.parameterWithFlag (Vst::ParameterInfo::kIsBypass);
    ASSERT_NE (bypass, Vst::kNoParamId);

    // Trust a zero only from a counter that sees the plug-in allocate: saving its state does (into a stream whose
    // memory is reserved, so that the host's side allocates nothing).
    MemoryStream state (1 << 20);
    counter::start();
    ASSERT_EQ (plugin.component->getState (&state), kResultOk);
    ASSERT_GT (counter::stop(), 0) << "the counter does not see the plug-in's allocations";

    CountedSession s (plugin);
    s.run (4, kMaxBlock); // Neutral

    // Into each gear in turn, mid-block, with the blend moving too.
    for (int gear = 1; gear <= 6; ++gear)
    {
        s.next().add (kGear, 100, gearValue (gear));
        s.next().add (kBlend, 300, 0.1 * gear);
        s.run (20, kMaxBlock);
    }

    // Gear changes in quick succession, several in one block: every voice slot busy, slots taken over.
    for (int round = 0; round < 3; ++round)
        for (int gear = 1; gear <= 6; ++gear)
        {
            s.next().add (kGear, 0, gearValue (gear));
            s.next().add (kGear, 40, gearValue (7 - gear));
            s.block (64);
        }

    // Send mode and a blend ramp in one block; tempo changes, sensible and not, and a host with no transport.
    s.next().add (kMode, 5, 1.0);
    s.next().add (kBlend, 0, 0.2);
    s.next().add (kBlend, 200, 0.6);
    s.next().add (kBlend, 511, 0.9);
    s.block (kMaxBlock);
    for (double bpm : {90.0, 140.0, 0.0, 500.0})
    {
        s.transport.tempo = bpm;
        s.run (3, kMaxBlock);
    }
    s.block (kMaxBlock, false);
    s.next().add (kMode, 0, 0.0);
    s.block (kMaxBlock, false);

    // Out to Neutral and back in, mid-fade.
    s.next().add (kGear, 0, gearValue (0));
    s.run (2, kMaxBlock);
    s.next().add (kGear, 0, gearValue (2));
    s.run (10, kMaxBlock);

    // Bypass on, a gear change while bypassed, bypass off.
    s.next().add (bypass, 0, 1.0);
    s.run (3, kMaxBlock);
    s.next().add (kGear, 10, gearValue (5));
    s.run (2, kMaxBlock);
    s.next().add (bypass, 0, 0.0);
    s.run (4, kMaxBlock);

    // Odd block sizes, and an empty block that only carries a change.
    for (int32 n : {1, 3, 255, 511, kMaxBlock})
        s.block (n);
    s.next().add (kGear, 0, gearValue (6));
    s.block (0);
    s.run (4, kMaxBlock);

    EXPECT_EQ (s.allocations, 0) << "over " << s.blocks << " blocks";
    EXPECT_TRUE (s.heard) << "the plug-in processed the blocks";
}
