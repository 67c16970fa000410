#pragma once

// The client linked in-process: one instance in a host of our own, and the processor's parameters reached from
// inside the plug-in, so that a test can change them as the editor does.

#include "ClapTestHost.h"
#include "TarnwickClapPlugin.h"

#include <gtest/gtest.h>

#include <stdexcept>

extern "C" const clapabi::clap_plugin_entry_t clap_entry;

namespace claptest
{
inline juce::RangedAudioParameter& parameter (const clap_plugin_t* plugin, const char* stringId)
{
    for (auto* p : TarnwickClapPlugin::from (plugin).getProcessor().getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged != nullptr && ranged->paramID == stringId)
            return *ranged;

    throw std::runtime_error (stringId);
}

// What the editor does for one complete change.
inline void changeAsEditor (juce::RangedAudioParameter& p, float plainValue)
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
} // namespace claptest
