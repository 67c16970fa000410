#include "ArtStoreCache.h"

namespace kw
{

namespace
{
// Alive from the first request until the program ends or the library is unloaded.
struct SharedReference
{
    juce::SpinLock sharedLock;
    std::weak_ptr<ArtStoreCache> sharedCache;
};

SharedReference& sharedReference()
{
    static SharedReference reference;
    return reference;
}
} // namespace

std::shared_ptr<ArtStoreCache> ArtStoreCache::getShared()
{
    auto& reference = sharedReference();
    const juce::SpinLock::ScopedLockType held (reference.sharedLock);

    if (auto live = reference.sharedCache.lock())
        return live;

    // A control block of its own, so the memory goes with the last holder even while the weak reference lingers.
    std::shared_ptr<ArtStoreCache> created (new ArtStoreCache());
    reference.sharedCache = created;
    return created;
}

ArtStore* ArtStoreCache::getOrCreate (const ArtSource& source)
{
    const juce::ScopedLock held (lock);
    auto& store = stores[source.resourceNames];

    if (store == nullptr)
        store = std::make_unique<ArtStore> (source);

    return store.get();
}

} // namespace kw
