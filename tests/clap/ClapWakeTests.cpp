// A host that has stopped calling process because the plug-in was at rest is asked to call again when something
// changes that it cannot see as an event of its own, so that the change takes effect when it is made.

#include "ClapClientFixture.h"

#include <ParameterIds.h>

#include <functional>

using namespace claptest;

TEST_F (ClapClientTest, AChangeTheHostDoesNotSendWithABlockAsksAHostThatMaySleepToProcess)
{
    MemoryOStream saved;
    ASSERT_TRUE (TestHost::extension<clap_plugin_state_t> (plugin, CLAP_EXT_STATE)->save (plugin, saved.get()));

    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"an editor change", [&] { changeAsEditor (parameter (plugin, paramids::kBlend), 75.0f); }},
        {"a reset", [&] { plugin->reset (plugin); }},
        {"a flush with a value",
         [&]
         {
             InputEvents events;
             events.addParamValue (0, juceHash (paramids::kMode), 1.0);
             OutputEvents out;
             params->flush (plugin, events.get(), out.get());
         }},
        {"a state load",
         [&]
         {
             MemoryIStream in (saved.bytes);
             EXPECT_TRUE (TestHost::extension<clap_plugin_state_t> (plugin, CLAP_EXT_STATE)->load (plugin, in.get()));
         }},
    };

    InputEvents gearTwo;
    gearTwo.addParamValue (0, juceHash (paramids::kGear), 2.0);
    OutputEvents ignored;
    params->flush (plugin, gearTwo.get(), ignored.get());
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    ASSERT_TRUE (plugin->start_processing (plugin));
    std::vector<float> silence (256, 0.0f), outL, outR;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Gear 2's voice fades in over its first 20 ms; then nothing is left to sound and the host may stop calling.
        int blocks = 0;
        while (processStereo (plugin, silence, silence, outL, outR, InputEvents()) !=
               CLAP_PROCESS_CONTINUE_IF_NOT_QUIET)
            ASSERT_LT (++blocks, 100);

        const auto before = host.requestProcessCount;
        c.change();
        EXPECT_GT (host.requestProcessCount, before);
    }

    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
}
