#pragma once

// A plug-in binary opened the way a host opens it (dlopen on Linux, LoadLibrary on Windows), for the test hosts.
// Plain C++ with no JUCE, so that a host sees the plug-in only through its exported entry points.

#include <string>

namespace hostsupport
{
class PluginLibrary
{
public:
    // Opens the library at `path`, a path of the build machine. A Windows program under Wine reaches the build
    // tree's Unix paths on drive Z:, and is given them in that form by the build (see tests/CMakeLists.txt).
    explicit PluginLibrary (const std::string& path);

    // Keeps the library loaded: hosts keep a plug-in's library for as long as they might use it again.
    ~PluginLibrary() = default;

    bool isOpen() const { return handle != nullptr; }

    // The exported symbol, or null.
    void* symbol (const char* name) const;

    // The native handle: a dlopen() handle, or the module's HMODULE.
    void* nativeHandle() const { return handle; }

    // Why opening failed, in the platform's words.
    const std::string& error() const { return openError; }

private:
    void* handle = nullptr;
    std::string openError;

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;
};
} // namespace hostsupport
