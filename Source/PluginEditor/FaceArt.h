#pragma once

#include <kit/Skin.h>

#include <array>

namespace tarnwickui
{
// The pictures that, with the skin's panel, make the painted face; tested in this order.
inline constexpr std::array<const char*, 8> kFaceArtNames{"tab",        "keydown", "keyup", "boot",
                                                          "bootweight", "lever",   "knob",  "knobshadow"};

// True when every face picture and the panel are present (an entry with at least one density).
bool faceArtPresent (const kw::Skin& skin);
} // namespace tarnwickui
