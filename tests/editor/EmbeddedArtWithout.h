#pragma once

#include <kit/ArtSource.h>

#include <string>

namespace facetest
{
// The embedded resource set without the pictures of one art name (every density). Each set keeps its own name
// list for the whole run, so the shared art cache, keyed by that list's address, never mixes two sets.
kw::ArtSource embeddedArtWithout (const std::string& artName);
} // namespace facetest
