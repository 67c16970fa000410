/*
 * Converts the UTF-8 path to UTF-16 for LoadLibraryW, and finds entry points with GetProcAddress.
 */
#include "PluginLibrary.h"

#include <windows.h>

namespace hostsupport
{
PluginLibrary::PluginLibrary (const std::string& path)
{
    // The first call measures the length including the terminating NUL; if it returns 0 the buffer
    // stays one NUL, an empty path.
    const auto wideLength = MultiByteToWideChar (CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring widePath (static_cast<size_t> (wideLength > 0 ? wideLength : 1), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, path.c_str(), -1, widePath.data(), wideLength);

    handle = LoadLibraryW (widePath.c_str());

    if (handle == nullptr)
        openError = "LoadLibrary failed with error " + std::to_string (GetLastError());
}

void* PluginLibrary::symbol (const char* name) const
{
    if (handle == nullptr)
        return nullptr;

    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
}
} // namespace hostsupport
