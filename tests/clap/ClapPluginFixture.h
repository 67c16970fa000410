#pragma once

// A host with one Tarnwick.clap instance (loaded from the build tree), destroyed at the end of each test, and the
// parameter ids every test uses.

#include "ClapTestHost.h"

#include <DeliverableUnderTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace claptest
{
inline const clap_plugin_entry_t& entry()
{
    const auto path = testsupport::deliverablePath ("TARNWICK_CLAP_PATH", TARNWICK_CLAP_PATH);
    const auto* loaded = loadEntry (path.c_str());

    if (loaded == nullptr)
        throw std::runtime_error ("cannot load " + path);

    return *loaded;
}

// Either answer of a block that went well: CONTINUE, or CONTINUE_IF_NOT_QUIET once the plug-in is at rest.
inline bool keepsProcessing (clap_process_status status)
{
    return status == CLAP_PROCESS_CONTINUE || status == CLAP_PROCESS_CONTINUE_IF_NOT_QUIET;
}

inline const clap_id kGearId = juceHash ("gear");
inline const clap_id kBlendId = juceHash ("blend");
inline const clap_id kModeId = juceHash ("mode");

// A host with one plug-in instance, destroyed (deactivated first if need be) at the end of each test.
class ClapPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<TestHost> (entry());
        ASSERT_NE (host->factory(), nullptr);
        plugin = host->create (TARNWICK_CLAP_ID);
        ASSERT_NE (plugin, nullptr);
        params = TestHost::extension<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS);
        state = TestHost::extension<clap_plugin_state_t> (plugin, CLAP_EXT_STATE);
        ASSERT_NE (params, nullptr);
        ASSERT_NE (state, nullptr);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
        {
            if (processing)
                plugin->stop_processing (plugin);
            if (active)
                plugin->deactivate (plugin);
            plugin->destroy (plugin);
        }
    }

    // Deactivating and activating again starts the processor afresh (prepareToPlay resets the engine).
    void reactivate()
    {
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
        active = processing = false;
        activate (activeRate, activeMaxFrames);
    }

    void activate (double rate, uint32_t maxFrames = 4096)
    {
        activeRate = rate;
        activeMaxFrames = maxFrames;
        ASSERT_TRUE (plugin->activate (plugin, rate, 1, maxFrames));
        active = true;
        ASSERT_TRUE (plugin->start_processing (plugin));
        processing = true;
    }

    // Sets values as a host does while the plug-in is not processing.
    void setOffline (std::initializer_list<std::pair<clap_id, double>> values)
    {
        InputEvents events;

        for (const auto& [id, value] : values)
            events.addParamValue (0, id, value);

        OutputEvents out;
        params->flush (plugin, events.get(), out.get());
    }

    double value (clap_id id)
    {
        double v = -1.0;
        EXPECT_TRUE (params->get_value (plugin, id, &v));
        return v;
    }

    std::string text (clap_id id, double v)
    {
        char buffer[64] = {};
        EXPECT_TRUE (params->value_to_text (plugin, id, v, buffer, sizeof (buffer)));
        return buffer;
    }

    // Runs a click (on both input channels) through the plug-in in blocks and returns the left output. The click
    // comes after the engine's first 20 ms, in which a freshly started echo voice fades its input in.
    static constexpr size_t kClickAt = 2048;

    std::vector<float> clickResponse (size_t samples, uint32_t block, const clap_event_transport_t* transport)
    {
        std::vector<float> result;
        std::vector<float> outL, outR;

        for (size_t start = 0; start < samples; start += block)
        {
            const auto n = std::min<size_t> (block, samples - start);
            std::vector<float> in (n, 0.0f);

            if (start <= kClickAt && kClickAt < start + n)
                in[kClickAt - start] = 1.0f;

            EXPECT_TRUE (keepsProcessing (processStereo (plugin, in, in, outL, outR, InputEvents(), transport)));
            result.insert (result.end(), outL.begin(), outL.end());
        }

        return result;
    }

    std::unique_ptr<TestHost> host;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    bool active = false;
    bool processing = false;
    double activeRate = 44100.0;
    uint32_t activeMaxFrames = 4096;
};

// The first sample from `from` on whose magnitude exceeds the threshold, or -1.
inline long firstAbove (const std::vector<float>& signal, size_t from, float threshold)
{
    for (size_t i = from; i < signal.size(); ++i)
        if (std::abs (signal[i]) > threshold)
            return static_cast<long> (i);

    return -1;
}
} // namespace claptest
