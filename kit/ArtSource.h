#pragma once

namespace kw
{

// The embedded resources an editor draws from. Owns nothing: every member points at static data or code
// (for a product, its generated binary-data directory). The address of the name list identifies the resource
// set, so two sources with the same list share one art store.
struct ArtSource
{
    const char* const* resourceNames = nullptr;
    int numResources = 0;

    // The bytes of the named resource and their count in size, or null with size 0.
    const char* (*getResource) (const char* name, int& size) = nullptr;
};

} // namespace kw
