/*
 * Builds the store's two const members from one ArtSource during construction. sortPictures groups
 * PNG resources by art name into ArtEntry objects holding each density's bytes. loadDocuments
 * feeds the JSON documents whose stem is common, and then those whose stem is art, into a
 * FaceDescription. Both return empty results for an unusable source, and both skip null names,
 * names parseResourceName rejects and resources with no bytes.
 */
#include "ArtStore.h"

#include "ResourceName.h"

namespace kw
{

namespace
{
// All three members are needed; if any is missing, the store stays empty.
bool isUsable (const ArtSource& source)
{
    return source.resourceNames != nullptr && source.numResources > 0 && source.getResource != nullptr;
}
} // namespace

ArtStore::ArtStore (const ArtSource& source)
    : entries (sortPictures (source))
    , description (loadDocuments (source))
{
}

FaceDescription ArtStore::loadDocuments (const ArtSource& source)
{
    FaceDescription loaded;

    if (!isUsable (source))
        return loaded;

    // The kit-wide defaults first, so the product's own document overrides them path by path.
    for (const char* wantedStem : {"common", "art"})
    {
        for (int i = 0; i < source.numResources; ++i)
        {
            const char* name = source.resourceNames[i];

            if (name == nullptr)
                continue;

            juce::String stem, extension;
            int scale = 1;

            // The parsed scale is not used here; only the stem and extension decide.
            if (!parseResourceName (name, stem, scale, extension) || extension != "json" || stem != wantedStem)
                continue;

            int size = 0;
            const char* bytes = source.getResource (name, size);

            if (bytes != nullptr && size > 0)
                loaded.addJson (bytes, size);
        }
    }

    return loaded;
}

std::map<std::string, std::unique_ptr<ArtEntry>> ArtStore::sortPictures (const ArtSource& source)
{
    std::map<std::string, std::unique_ptr<ArtEntry>> sorted;

    if (!isUsable (source))
        return sorted;

    for (int i = 0; i < source.numResources; ++i)
    {
        const char* name = source.resourceNames[i];

        if (name == nullptr)
            continue;

        juce::String stem, extension;
        int density = 1;

        if (!parseResourceName (name, stem, density, extension) || extension != "png")
            continue;

        int size = 0;
        const char* bytes = source.getResource (name, size);

        if (bytes == nullptr || size <= 0)
            continue;

        // operator[] inserts an empty slot for a new art name, which is filled just below.
        auto& entry = sorted[stem.toStdString()];

        if (entry == nullptr)
            entry = std::make_unique<ArtEntry>();

        // A later resource with the same art name and density replaces the earlier bytes.
        entry->setVariant (density, bytes, size);
    }

    return sorted;
}

ArtEntry* ArtStore::find (const juce::String& name) const
{
    const auto found = entries.find (name.toStdString());

    // maxScale stays 0 when setVariant ignored every density given to the entry, so such an entry
    // is reported as absent.
    if (found == entries.end() || found->second->maxScale <= 0)
        return nullptr;

    return found->second.get();
}

int64_t ArtStore::purgeAll()
{
    int64_t released = 0;

    for (const auto& [name, entry] : entries)
        released += entry->purge();

    return released;
}

} // namespace kw
