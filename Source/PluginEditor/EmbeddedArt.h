#pragma once

#include <kit/ArtSource.h>

namespace tarnwickui
{
// The product's embedded face: the pictures and face description compiled in from art/.
kw::ArtSource embeddedArtSource();
} // namespace tarnwickui
