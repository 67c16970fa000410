#pragma once

#include "ClapAbi.h"

class TarnwickClapPlugin;

// The C function tables a host calls: the plug-in object itself and each extension Tarnwick offers. Each entry is
// a small thunk that finds the instance behind the plug-in pointer and calls it.
clapabi::clap_plugin_t makeClapPlugin (const clapabi::clap_plugin_descriptor_t& descriptor, TarnwickClapPlugin* owner);

// The extension table for an id, or null for one we do not offer.
const void* findPluginExtension (const char* id);
