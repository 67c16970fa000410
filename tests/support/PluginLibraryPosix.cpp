/*
 * Opens a plug-in with dlopen, binding every symbol at load and keeping them local, and finds
 * entry points with dlsym.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

namespace hostsupport
{
PluginLibrary::PluginLibrary (const std::string& path)
    : handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle == nullptr)
        if (const char* message = dlerror())
            openError = message;
}

void* PluginLibrary::symbol (const char* name) const
{
    return handle != nullptr ? dlsym (handle, name) : nullptr;
}
} // namespace hostsupport
