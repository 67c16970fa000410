#pragma once

// What both editor tests ask of the gui extension first: the platform's own window API, embedded only (JUCE cannot
// float a plug-in's window), preferred, and the other platform's API refused.

#include "ClapTestHost.h"

#include <gtest/gtest.h>

namespace claptest
{
inline void expectOnlyEmbeddedIn (const clap_plugin_gui_t& gui,
                                  const clap_plugin_t* plugin,
                                  const char* platformApi,
                                  const char* otherApi)
{
    EXPECT_TRUE (gui.is_api_supported (plugin, platformApi, false));
    EXPECT_FALSE (gui.is_api_supported (plugin, platformApi, true));
    EXPECT_FALSE (gui.is_api_supported (plugin, otherApi, false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui.get_preferred_api (plugin, &api, &floating));
    EXPECT_STREQ (api, platformApi);
    EXPECT_FALSE (floating);
}
} // namespace claptest
