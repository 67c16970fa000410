#pragma once

#include "ArtSource.h"
#include "ArtStore.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace kw
{

// The process-wide cache of art stores, one per resource set, keyed by the address of the set's name list (not
// its contents). Every open editor holds it by shared pointer; a process-wide weak reference lets the next editor
// find the live cache, and when the last holder lets go the cache, its stores and every decoded picture go too.
class ArtStoreCache
{
public:
    ArtStoreCache() = default;

    // The live cache, or a new empty one. Message thread (guarded by a spin lock all the same).
    static std::shared_ptr<ArtStoreCache> getShared();

    // The store of that resource set, built on the first request while the cache's lock is held. Never null;
    // owned by the cache.
    ArtStore* getOrCreate (const ArtSource& source);

private:
    juce::CriticalSection lock;
    std::map<const char* const*, std::unique_ptr<ArtStore>> stores;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtStoreCache)
};

} // namespace kw
