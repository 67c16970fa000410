/*
 * Keeps every embedded resource whose parsed stem differs from the art name, building the list on
 * the first call for that name and reusing it after, and returns it with BinaryData's lookup.
 */
#include "EmbeddedArtWithout.h"

#include <BinaryData.h>
#include <kit/ResourceName.h>

#include <map>
#include <memory>
#include <vector>

namespace facetest
{
kw::ArtSource embeddedArtWithout (const std::string& artName)
{
    static std::map<std::string, std::unique_ptr<std::vector<const char*>>> lists;
    auto& names = lists[artName];

    // Later calls skip the scan and hand back the same pointer.
    if (names == nullptr)
    {
        names = std::make_unique<std::vector<const char*>>();

        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            juce::String stem, extension;
            int density = 0;
            kw::parseResourceName (BinaryData::namedResourceList[i], stem, density, extension);

            if (stem.toStdString() != artName)
                names->push_back (BinaryData::namedResourceList[i]);
        }
    }

    return {names->data(), (int)names->size(), &BinaryData::getNamedResource};
}

} // namespace facetest
