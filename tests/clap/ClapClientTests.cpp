// The client linked in-process, so that a test can change parameters from inside the plug-in as its editor does,
// and see how the changes reach the host.

#include "ClapTestHost.h"
#include "TarnwickClapPlugin.h"

#include <ParameterIds.h>
#include <StateBlockMutator.h>
#include <StateBlockReader.h>
#include <Watchdog.h>

#include <gtest/gtest.h>

#include <iostream>

extern "C" const clapabi::clap_plugin_entry_t clap_entry;

using namespace claptest;

namespace
{
juce::RangedAudioParameter& parameter (const clap_plugin_t* plugin, const char* stringId)
{
    for (auto* p : TarnwickClapPlugin::from (plugin).getProcessor().getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged != nullptr && ranged->paramID == stringId)
            return *ranged;

    throw std::runtime_error (stringId);
}

// What the editor does for one complete change.
void changeAsEditor (juce::RangedAudioParameter& p, float plainValue)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    p.endChangeGesture();
}

class ClapClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = host.create (TARNWICK_CLAP_ID);
        ASSERT_NE (plugin, nullptr);
        params = TestHost::extension<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS);
    }

    void TearDown() override { plugin->destroy (plugin); }

    TestHost host{clap_entry};
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
};
} // namespace

TEST_F (ClapClientTest, EditorChangeWhileIdleAsksForAFlushAndArrivesThere)
{
    changeAsEditor (parameter (plugin, paramids::kBlend), 25.0f);
    EXPECT_GE (host.requestFlushCount, 1);

    OutputEvents out;
    params->flush (plugin, InputEvents().get(), out.get());

    const auto id = juceHash (paramids::kBlend);
    ASSERT_EQ (out.received.size(), 3u);
    EXPECT_EQ (out.received[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (out.received[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (out.received[2].type, CLAP_EVENT_PARAM_GESTURE_END);

    for (const auto& event : out.received)
        EXPECT_EQ (event.paramId, id);

    EXPECT_NEAR (out.received[1].value, 25.0, 1e-4) << "values go out in the parameter's own range";

    OutputEvents again;
    params->flush (plugin, InputEvents().get(), again.get());
    EXPECT_TRUE (again.received.empty()) << "each change goes out once";
}

TEST_F (ClapClientTest, EditorChangeWhileProcessingGoesOutWithTheNextBlock)
{
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    ASSERT_TRUE (plugin->start_processing (plugin));
    host.requestFlushCount = 0;

    changeAsEditor (parameter (plugin, paramids::kMode), 1.0f);
    EXPECT_EQ (host.requestFlushCount, 0);

    std::vector<float> in (256, 0.0f), outL, outR;
    OutputEvents out;
    processStereo (plugin, in, in, outL, outR, InputEvents(), nullptr, &out);

    ASSERT_EQ (out.received.size(), 3u);
    EXPECT_EQ (out.received[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (out.received[1].paramId, juceHash (paramids::kMode));
    EXPECT_EQ (out.received[1].value, 1.0);

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
}

TEST_F (ClapClientTest, HostChangesAreNotSentBack)
{
    ASSERT_TRUE (plugin->activate (plugin, 44100.0, 1, 128));
    ASSERT_TRUE (plugin->start_processing (plugin));

    InputEvents events;
    events.addParamValue (17, juceHash (paramids::kGear), 2.0);
    std::vector<float> in (128, 0.0f), outL, outR;
    OutputEvents out;
    processStereo (plugin, in, in, outL, outR, events, nullptr, &out);

    EXPECT_TRUE (out.received.empty());
    EXPECT_EQ (parameter (plugin, paramids::kGear).convertFrom0to1 (parameter (plugin, paramids::kGear).getValue()),
               2.0f);

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    EXPECT_EQ (host.requestFlushCount, 0);
}

TEST (ClapParameterIds, AreJucesStringHashWithTheTopBitKept)
{
    struct Case
    {
        const char* stringId;
        clapabi::clap_id id;
    };

    // JUCE's VST3 client clears the top bit of the hash; CLAP ids keep it, so "bypass" stays 0xae186ce8.
    for (const auto& c : {Case{"gear", 0x0030598fu}, Case{"blend", 0x0597a051u}, Case{"mode", 0x003339a3u},
                          Case{"bypass", 0xae186ce8u}})
        EXPECT_EQ (ClapParameters::idForStringId (c.stringId), c.id) << c.stringId;
}

TEST_F (ClapClientTest, LoadReportsExactlyTheProcessorsVerdictOnFuzzedStates)
{
    const auto* state = TestHost::extension<clap_plugin_state_t> (plugin, CLAP_EXT_STATE);
    ASSERT_NE (state, nullptr);
    auto& processor = TarnwickClapPlugin::from (plugin).getProcessor();

    std::vector<stateblocks::Bytes> seeds;
    for (const float gear : {0.0f, 3.0f, 6.0f})
    {
        changeAsEditor (parameter (plugin, paramids::kGear), gear);
        MemoryOStream saved;
        ASSERT_TRUE (state->save (plugin, saved.get()));
        seeds.push_back (saved.bytes);
    }
    seeds.push_back (stateblocks::wrapText (R"(<STATE singerLevelDb="-9"><PARAM id="gear" value="4"/></STATE>)"));

    stateblocks::Mutator mutator (seeds, 7);
    testsupport::Watchdog watchdog (std::chrono::milliseconds (5000));
    int accepted = 0, refused = 0;

    for (int i = 0; i < 4000; ++i)
    {
        const auto block = mutator.next();
        const bool verdict =
            tarnwickstate::readStateBlock (block.data(), block.size(), processor.getParameters()).accepted();

        MemoryIStream in (block);
        watchdog.begin ("CLAP load of fuzzed block " + std::to_string (i) + ": " + stateblocks::hexOf (block));
        const bool loaded = state->load (plugin, in.get());
        watchdog.end();

        ASSERT_EQ (loaded, verdict) << "fuzzed block " << i << ": " << stateblocks::hexOf (block);
        ++(loaded ? accepted : refused);
    }

    std::cout << "  4000 fuzzed blocks through the CLAP client: " << accepted << " loaded, " << refused << " refused\n";
    EXPECT_GT (accepted, 0);
    EXPECT_GT (refused, 0);
}
