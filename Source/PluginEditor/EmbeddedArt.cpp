/*
 * Hands the compiled-in resource list and its name lookup over as one art source.
 */
#include "EmbeddedArt.h"

#include <BinaryData.h>

namespace tarnwickui
{
kw::ArtSource embeddedArtSource()
{
    return {BinaryData::namedResourceList, BinaryData::namedResourceListSize, &BinaryData::getNamedResource};
}
} // namespace tarnwickui
