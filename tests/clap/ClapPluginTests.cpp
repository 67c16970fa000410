// Tarnwick.clap as a CLAP host sees it: loaded from the build tree and driven through the C ABI only.

#include "ClapPluginFixture.h"

#include <cctype>
#include <string>

using namespace claptest;

//==============================================================================
TEST (ClapFactory, DescribesExactlyOnePluginTarnwick)
{
    // entry() loads the library once more for each call and throws if it cannot; the entry's own
    // CLAP version must be compatible before the factory is trusted to answer.
    TestHost host (entry());
    ASSERT_TRUE (clapVersionIsCompatible (entry().clap_version));
    // An unknown factory id must come back as null, not as the plug-in factory.
    EXPECT_EQ (entry().get_factory ("clap.some-other-factory"), nullptr);

    const auto* factory = host.factory();
    ASSERT_NE (factory, nullptr);
    ASSERT_EQ (factory->get_plugin_count (factory), 1u);
    // Index 1 is one past the single plug-in, so the factory must refuse it rather than hand out a
    // descriptor.
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);

    const auto* d = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_TRUE (clapVersionIsCompatible (d->clap_version));
    EXPECT_STREQ (d->id, TARNWICK_CLAP_ID);
    EXPECT_STREQ (d->name, "Tarnwick");
    EXPECT_STREQ (d->vendor, "Plovermoor");
    EXPECT_STREQ (d->url, TARNWICK_VENDOR_URL);
    // Manual and support URLs are empty strings rather than null pointers, so hosts can read them
    // without a check.
    EXPECT_STREQ (d->manual_url, "");
    EXPECT_STREQ (d->support_url, "");
    EXPECT_STREQ (d->version, "0.1.0");
    EXPECT_STREQ (d->description, "Five delays on a gearstick. Reverse is the tape speeding up.");
    ASSERT_NE (d->features, nullptr);
    // The features list is null-terminated: one entry, "audio-effect", then the terminating null.
    EXPECT_STREQ (d->features[0], "audio-effect");
    EXPECT_EQ (d->features[1], nullptr);

    // The id is compared with its own lower-cased copy, so any upper-case letter fails: "Com.x"
    // would become "com.x" and differ.
    const std::string id = d->id;
    EXPECT_EQ (id,
               [&]
               {
                   auto lower = id;
                   for (auto& c : lower)
                       c = (char)std::tolower (c);
                   return lower;
               }());
}

TEST (ClapFactory, RefusesAnotherIdAndAMissingHost)
{
    TestHost host (entry());
    const auto* factory = host.factory();
    // Each of these calls must return null: an id that is not Tarnwick's, a null id, and a null
    // host with the right id.
    EXPECT_EQ (factory->create_plugin (factory, host.get(), "com.plovermoor.other"), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, host.get(), nullptr), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, nullptr, TARNWICK_CLAP_ID), nullptr);
}

TEST_F (ClapPluginTest, OffersTheExtensionsAnEffectNeedsAndNoOthers)
{
    for (const auto* id :
         {CLAP_EXT_AUDIO_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_LATENCY, CLAP_EXT_TAIL, CLAP_EXT_GUI})
        EXPECT_NE (plugin->get_extension (plugin, id), nullptr) << id;

    // JUCE's messages run from the host's event loop: on Linux through the host's descriptors and timers, on
    // Windows through the host thread's window messages, which need no extension.
    for (const auto* id : {CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT})
#if defined(_WIN32)
        EXPECT_EQ (plugin->get_extension (plugin, id), nullptr) << id;
#else
        // Outside Windows the timer and file-descriptor extensions must be offered.
        EXPECT_NE (plugin->get_extension (plugin, id), nullptr) << id;
#endif

    // An empty id is asked for too and must be refused like any unknown one.
    for (const auto* id : {"clap.note-ports", "clap.audio-ports-config", "clap.render", ""})
        EXPECT_EQ (plugin->get_extension (plugin, id), nullptr) << id;

    // The instance must point at the factory's own descriptor, the same address and not a copy.
    EXPECT_EQ (plugin->desc, host->factory()->get_plugin_descriptor (host->factory(), 0));
}

TEST_F (ClapPluginTest, HasOneStereoMainInputAndOutputNamedAsTheProcessorsBuses)
{
    const auto* ports = TestHost::extension<clap_plugin_audio_ports_t> (plugin, CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (ports, nullptr);

    for (const bool isInput : {true, false})
    {
        ASSERT_EQ (ports->count (plugin, isInput), 1u);
        clap_audio_port_info_t info{};
        ASSERT_TRUE (ports->get (plugin, 0, isInput, &info));
        EXPECT_STREQ (info.name, isInput ? "Input" : "Output");
        EXPECT_EQ (info.flags, CLAP_AUDIO_PORT_IS_MAIN);
        EXPECT_EQ (info.channel_count, 2u);
        EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
        // Each port names its own id as its in-place partner.
        EXPECT_EQ (info.in_place_pair, info.id);
        // Index 1 is past the only port on each side and must fail.
        EXPECT_FALSE (ports->get (plugin, 1, isInput, &info));
    }
}

TEST_F (ClapPluginTest, ActivatesAtCommonRatesWithNoLatencyAndASixtyFourSecondTail)
{
    const auto* latency = TestHost::extension<clap_plugin_latency_t> (plugin, CLAP_EXT_LATENCY);
    const auto* tail = TestHost::extension<clap_plugin_tail_t> (plugin, CLAP_EXT_TAIL);
    ASSERT_NE (latency, nullptr);
    ASSERT_NE (tail, nullptr);

    // A rate of zero is refused, which leaves the plug-in inactive so the loop below may activate
    // it.
    EXPECT_FALSE (plugin->activate (plugin, 0.0, 1, 512));

    for (const double rate : {44100.0, 48000.0})
    {
        ASSERT_TRUE (plugin->activate (plugin, rate, 1, 512)) << rate;
        EXPECT_EQ (latency->get (plugin), 0u);
        // The tail is 64 seconds in samples: 64 × 44100 = 2822400 at the first rate, 64 × 48000 =
        // 3072000 at the second.
        EXPECT_EQ (tail->get (plugin), static_cast<uint32_t> (64 * rate));

        ASSERT_TRUE (plugin->start_processing (plugin));
        std::vector<float> in (512, 0.25f), outL, outR;
        EXPECT_TRUE (keepsProcessing (processStereo (plugin, in, in, outL, outR, InputEvents())));
        // Neutral from the start: the voice passes untouched.
        EXPECT_EQ (outL, in);
        EXPECT_EQ (outR, in);
        // Stopping and deactivating closes each round, since CLAP lets a plug-in be activated only
        // while it is inactive.
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
    }
}
