// The client linked in-process, so that a test can change parameters from inside the plug-in as its editor does,
// and see how the changes reach the host.

#include "ClapClientFixture.h"

#include <ParameterIds.h>
#include <StateBlockMutator.h>
#include <StateBlockReader.h>
#include <Watchdog.h>

#include <iostream>

using namespace claptest;

TEST_F (ClapClientTest, EditorChangeWhileIdleAsksForAFlushAndArrivesThere)
{
    // The plug-in is not activated here, so the change can reach the host only through a flush
    // request.
    changeAsEditor (parameter (plugin, paramids::kBlend), 25.0f);
    EXPECT_GE (host.requestFlushCount, 1);

    OutputEvents out;
    // The flush hands out the queued gesture begin, value and gesture end of this one change.
    params->flush (plugin, InputEvents().get(), out.get());

    // A parameter's CLAP id is the hash of its string id.
    const auto id = juceHash (paramids::kBlend);
    ASSERT_EQ (out.received.size(), 3u);
    EXPECT_EQ (out.received[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (out.received[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (out.received[2].type, CLAP_EVENT_PARAM_GESTURE_END);

    for (const auto& event : out.received)
        EXPECT_EQ (event.paramId, id);

    EXPECT_NEAR (out.received[1].value, 25.0, 1e-4) << "values go out in the parameter's own range";

    // A second flush finds the queue empty.
    OutputEvents again;
    params->flush (plugin, InputEvents().get(), again.get());
    EXPECT_TRUE (again.received.empty()) << "each change goes out once";
}

TEST_F (ClapClientTest, EditorChangeWhileProcessingGoesOutWithTheNextBlock)
{
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    ASSERT_TRUE (plugin->start_processing (plugin));
    // Only requests made after processing has started are counted.
    host.requestFlushCount = 0;

    changeAsEditor (parameter (plugin, paramids::kMode), 1.0f);
    // While processing, no flush is requested; the events wait for the next process call.
    EXPECT_EQ (host.requestFlushCount, 0);

    std::vector<float> in (256, 0.0f), outL, outR;
    OutputEvents out;
    // A silent block is enough to carry the queued events out.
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
    // A host value event at sample 17 sets gear to 2.
    events.addParamValue (17, juceHash (paramids::kGear), 2.0);
    std::vector<float> in (128, 0.0f), outL, outR;
    OutputEvents out;
    processStereo (plugin, in, in, outL, outR, events, nullptr, &out);

    // Nothing goes back out, yet the parameter has taken the value.
    EXPECT_TRUE (out.received.empty());
    EXPECT_EQ (parameter (plugin, paramids::kGear).convertFrom0to1 (parameter (plugin, paramids::kGear).getValue()),
               2.0f);

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
    // No flush was requested at any point.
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
    // The seeds are states saved at gears 0, 3 and 6, each after a complete editor change.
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
        // The expected verdict comes from reading the block directly against the processor's
        // parameters.
        const bool verdict =
            tarnwickstate::readStateBlock (block.data(), block.size(), processor.getParameters()).accepted();

        MemoryIStream in (block);
        // The watchdog is armed around each load with a label that carries the block in hex.
        watchdog.begin ("CLAP load of fuzzed block " + std::to_string (i) + ": " + stateblocks::hexOf (block));
        const bool loaded = state->load (plugin, in.get());
        watchdog.end();

        // A mismatch names the block in hex so that it can be replayed.
        ASSERT_EQ (loaded, verdict) << "fuzzed block " << i << ": " << stateblocks::hexOf (block);
        ++(loaded ? accepted : refused);
    }

    std::cout << "  4000 fuzzed blocks through the CLAP client: " << accepted << " loaded, " << refused << " refused\n";
    // Both outcomes must occur, or the fuzzing never reached one of the two paths.
    EXPECT_GT (accepted, 0);
    EXPECT_GT (refused, 0);
}

// The editor is closed the way JUCE's own clients close theirs: the processor is told before the editor goes, so it
// no longer counts the editor as its own while it is being deleted. (Seen from one of the editor's own parts, which
// it deletes while it is still an editor: once it is down to a plain component, the processor cannot tell.)
TEST_F (ClapClientTest, ClosingTheEditorTellsTheProcessorFirst)
{
    // When the watched component is deleted, this records how many deletions have happened and
    // whether the processor still reported an active editor at that moment.
    struct DeletionWitness : juce::ComponentListener
    {
        explicit DeletionWitness (juce::AudioProcessor& p)
            : processor (p)
        {
        }
        void componentBeingDeleted (juce::Component&) override
        {
            ++deletions;
            stillTheProcessors = processor.getActiveEditor() != nullptr;
        }
        juce::AudioProcessor& processor;
        int deletions = 0;
        bool stillTheProcessors = false;
    };

    const auto* gui = TestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    auto& processor = TarnwickClapPlugin::from (plugin).getProcessor();
    DeletionWitness witness (processor);

    // Two rounds show that a second create and destroy behaves like the first; the deletion count
    // grows by one each round.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (gui->create (plugin, TarnwickClapPlugin::ourWindowApi(), false));
        ASSERT_NE (processor.getActiveEditor(), nullptr);
        ASSERT_GT (processor.getActiveEditor()->getNumChildComponents(), 0);
        // The watched component is the editor's first child, which is expected to be deleted
        // together with the editor.
        processor.getActiveEditor()->getChildComponent (0)->addComponentListener (&witness);
        gui->destroy (plugin);
        EXPECT_EQ (witness.deletions, round + 1);
        EXPECT_FALSE (witness.stillTheProcessors) << "the processor still held the editor being deleted";
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }
}
