// The library's one exported symbol, clap_entry, and the plug-in factory behind it: one plug-in, Tarnwick.

#include "ClapAbi.h"
#include "TarnwickClapPlugin.h"

#include <cstring>

#ifndef TARNWICK_CLAP_ID
#error "TARNWICK_CLAP_ID must be set by the build"
#endif

#ifndef TARNWICK_VENDOR_URL
#error "TARNWICK_VENDOR_URL must be set by the build"
#endif

using namespace clapabi;

namespace
{
// The descriptor's feature list must end with a null entry.
const char* const features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};

const clap_plugin_descriptor_t descriptor{
    kClapVersion,
    TARNWICK_CLAP_ID,
    JucePlugin_Name,
    JucePlugin_Manufacturer,
    TARNWICK_VENDOR_URL,
    "",
    "",
    JucePlugin_VersionString,
    "Five delays on a gearstick. Reverse is the tape speeding up.",
    features,
};

uint32_t TARNWICK_CLAP_ABI factoryGetPluginCount (const clap_plugin_factory_t*)
{
    return 1;
}

const clap_plugin_descriptor_t* TARNWICK_CLAP_ABI factoryGetPluginDescriptor (const clap_plugin_factory_t*,
                                                                              uint32_t index)
{
    // Only index 0 exists, matching the count of 1; any other index gets null.
    return index == 0 ? &descriptor : nullptr;
}

const clap_plugin_t* TARNWICK_CLAP_ABI factoryCreatePlugin (const clap_plugin_factory_t*,
                                                            const clap_host_t* host,
                                                            const char* pluginId)
{
    // Refuses a null host or id, any id other than this descriptor's, and a host whose major
    // version is 0.
    if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, descriptor.id) != 0 ||
        !clapVersionIsCompatible (host->clap_version))
        return nullptr;

    // From here the host owns the instance; its destroy callback, pluginDestroy, deletes it.
    auto* instance = new TarnwickClapPlugin (*host, descriptor);
    return instance->clapPlugin();
}

// The initialiser is positional, so it follows the field order of clap_plugin_factory_t.
const clap_plugin_factory_t factory{factoryGetPluginCount, factoryGetPluginDescriptor, factoryCreatePlugin};

// Nothing is set up per library load, so init always succeeds and deinit does nothing.
bool TARNWICK_CLAP_ABI entryInit (const char*)
{
    return true;
}

void TARNWICK_CLAP_ABI entryDeinit() {}

const void* TARNWICK_CLAP_ABI entryGetFactory (const char* factoryId)
{
    if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &factory;

    return nullptr;
}
} // namespace

#if defined(_WIN32)
#define TARNWICK_CLAP_EXPORT __declspec(dllexport)
#else
#define TARNWICK_CLAP_EXPORT __attribute__ ((visibility ("default")))
#endif

extern "C"
{
    // A const object at namespace scope would otherwise have internal linkage; the extern
    // declaration with the export attribute makes clap_entry visible to the host under its C name.
    TARNWICK_CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;
    const clap_plugin_entry_t clap_entry{kClapVersion, entryInit, entryDeinit, entryGetFactory};
}
