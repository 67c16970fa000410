/*
 * Checks a skin for every named face picture, then the panel, each needing a largest density above
 * zero.
 */
#include "FaceArt.h"

#include <kit/ArtEntry.h>

namespace tarnwickui
{
bool faceArtPresent (const kw::Skin& skin)
{
    for (const auto* name : kFaceArtNames)
    {
        const auto* entry = skin.find (name);

        if (entry == nullptr || entry->maxScale <= 0)
            return false;
    }

    return skin.panel != nullptr && skin.panel->maxScale > 0;
}
} // namespace tarnwickui
