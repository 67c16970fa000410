#pragma once

#include "ArtEntry.h"
#include "ArtSource.h"
#include "FaceDescription.h"
#include "Skin.h"

#include <map>
#include <memory>
#include <string>

namespace kw
{

// The pictures and face description of one resource set. Building only sorts the resources (common.json
// documents, then art.json ones, then every PNG under its art name); nothing is decoded until first drawn.
// After the build only the entries' decoded images change. Built and used on the message thread.
class ArtStore
{
public:
    explicit ArtStore (const ArtSource& source);

    // The entry of that art name (compared exactly, case included), or null when there is none or it has no picture.
    ArtEntry* find (const juce::String& name) const;

    // Purges every entry; the total bytes of decoded pixels released.
    int64_t purgeAll();

    // A new skin for this store, with the kit's well-known pictures looked up.
    Skin makeSkin();

    // Art name to entry, ordered byte-wise. Every entry holds at least one density.
    const std::map<std::string, std::unique_ptr<ArtEntry>> entries;

    // The set's documents: every "common" JSON document, then every "art" one.
    const FaceDescription description;

private:
    static std::map<std::string, std::unique_ptr<ArtEntry>> sortPictures (const ArtSource& source);
    static FaceDescription loadDocuments (const ArtSource& source);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtStore)
};

} // namespace kw
