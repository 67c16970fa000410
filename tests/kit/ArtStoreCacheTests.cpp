/*
 * Tests the process-wide ArtStoreCache and the Skin that an ArtStore builds. getShared hands out
 * one cache for as long as any holder keeps its shared pointer. getOrCreate returns one store per
 * resource source, told apart by the address of its name list. A skin gives quick access to the
 * well-known pictures, the JSON documents and a physical scale used to choose the density to
 * decode.
 */
#include "TestArt.h"

#include <kit/ArtStoreCache.h>

#include <gtest/gtest.h>

namespace
{
// One small face: a knob and a panel picture and one document. Every set built here uses the same bytes.
testart::SharedResourceSet& addFace (testart::SharedResourceSet& set)
{
    // Resource names end in the density and "x_png", so cacheknob1x_png and cacheknob2x_png both
    // belong to the entry found as "cacheknob".
    return set.add ("cacheknob1x_png", testart::pngOf (4, 4, juce::Colours::red))
        .add ("cacheknob2x_png", testart::pngOf (8, 8, juce::Colours::red))
        .add ("cachepanel1x_png", testart::pngOf (6, 4, juce::Colours::blue))
        .add ("art_json", R"({"layout": {"content": [0, 0, 720, 480]}})");
}
} // namespace

TEST (ArtStoreCache, HoldersShareOneCacheAndOneStoreUntilTheLastLetsGo)
{
    testart::SharedResourceSet set;
    const auto source = addFace (set).source();
    // The weak_ptr watches the cache without keeping it alive, so expired() shows when the last
    // holder is gone.
    std::weak_ptr<kw::ArtStoreCache> watcher;

    {
        auto first = kw::ArtStoreCache::getShared();
        auto* store = first->getOrCreate (source);
        ASSERT_NE (store, nullptr);
        // Decodes the @1x knob, so the next holder can see whether the decoded picture is shared.
        store->find ("cacheknob")->imageFor (1.0f); // the first editor draws its knob

        auto second = kw::ArtStoreCache::getShared();
        // While one holder is alive, getShared returns that same cache, and getOrCreate returns
        // the same store for the same source.
        EXPECT_EQ (second, first);
        EXPECT_EQ (second->getOrCreate (source), store);
        EXPECT_TRUE (second->getOrCreate (source)->find ("cacheknob")->variants[1].image.isValid())
            << "a picture drawn for one editor is already decoded for the next";

        watcher = first;
        first.reset();
        EXPECT_FALSE (watcher.expired()) << "the second holder keeps it alive";
    }

    // Both holders have left the scope, so the cache has been destroyed.
    EXPECT_TRUE (watcher.expired());

    auto later = kw::ArtStoreCache::getShared();
    // A count of 1 means the pointer comes from a fresh cache and is not shared with an earlier
    // holder.
    EXPECT_EQ (later.use_count(), 1) << "a new cache, held by nobody else";
    EXPECT_FALSE (later->getOrCreate (source)->find ("cacheknob")->variants[1].image.isValid())
        << "nothing survives the last holder";
}

TEST (ArtStoreCache, NameListsAreToldApartByAddressNotContents)
{
    testart::SharedResourceSet one, other;
    const auto sourceOne = addFace (one).source();
    const auto sourceOther = addFace (other).source();

    auto cache = kw::ArtStoreCache::getShared();
    auto* storeOne = cache->getOrCreate (sourceOne);
    auto* storeOther = cache->getOrCreate (sourceOther);
    // The two sets hold identical bytes, yet they get separate stores. Asking again with
    // one.source() finds the first store, since that source uses the same name list.
    EXPECT_NE (storeOne, storeOther);
    EXPECT_EQ (cache->getOrCreate (one.source()), storeOne);

    // A default-built source still gets a non-null store, one with no entries.
    auto* unusable = cache->getOrCreate (kw::ArtSource{});
    ASSERT_NE (unusable, nullptr);
    EXPECT_TRUE (unusable->entries.empty());
}

TEST (Skin, HoldsTheWellKnownPicturesTheDescriptionAndTheStore)
{
    testart::SharedResourceSet set;
    // The names lose their density suffix to become "knob", "panel" and "lever". Both common_json
    // and art_json become documents in the description.
    set.add ("knob1x_png", testart::pngOf (4, 4, juce::Colours::red))
        .add ("panel1x_png", testart::pngOf (6, 2, juce::Colours::red))
        .add ("lever1x_png", testart::pngOf (3, 3, juce::Colours::red))
        .add ("common_json", R"({"frames": {"lamp": 3}})")
        .add ("art_json", R"({"frames": {"button": 4}})");
    kw::ArtStore store (set.source());
    const auto skin = store.makeSkin();

    EXPECT_EQ (skin.knob, store.find ("knob"));
    EXPECT_EQ (skin.panel, store.find ("panel"));
    EXPECT_NE (skin.knob, nullptr);
    EXPECT_NE (skin.panel, nullptr);

    // Well-known pictures that the set does not provide stay null in the skin.
    for (auto* unset : {skin.toggle, skin.button, skin.lamp, skin.bezel, skin.glyphs, skin.lettering, skin.selector})
        EXPECT_EQ (unset, nullptr);

    EXPECT_EQ (skin.store, &store);
    // find also reaches pictures that have no skin slot of their own, such as the lever.
    EXPECT_EQ (skin.find ("lever"), store.find ("lever"));
    EXPECT_EQ (skin.description.documents.size(), 2u);
    // The lamp count comes from common_json, the document that defines it.
    EXPECT_EQ (skin.description.frames ("lamp", 0), 3);
    EXPECT_EQ (skin.scale, 1.0f);

    // A default Skin has no store, so find returns null for every name, the empty one included.
    const kw::Skin bare;
    for (const char* name : {"knob", "panel", "lever", ""})
        EXPECT_EQ (bare.find (name), nullptr);
}

TEST (Skin, PhysicalScaleIsTheContextScaleTimesTheUiScale)
{
    struct Case
    {
        float contextScale, uiScale, physical;
        int density;
    };

    // The physical scale is the product of the two: 1.5 × 1.25 = 1.875 picks @2x, and 2 × 1.5 = 3
    // picks @3x.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1}, {2.0f, 1.0f, 2.0f, 2},    {1.0f, 1.5f, 1.5f, 2},
        {2.0f, 1.5f, 3.0f, 3}, {1.5f, 1.25f, 1.875f, 2},
    };

    testart::SharedResourceSet set;
    set.add ("dense1x_png", testart::pngOf (4, 4, juce::Colours::red))
        .add ("dense2x_png", testart::pngOf (8, 8, juce::Colours::red))
        .add ("dense3x_png", testart::pngOf (12, 12, juce::Colours::red));
    kw::ArtStore store (set.source());
    auto skin = store.makeSkin();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.physical);
        juce::Image target (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (target);
        // physicalScale reads the context scale from the Graphics transform, and skin.scale
        // supplies the UI scale.
        g.addTransform (juce::AffineTransform::scale (c.contextScale));
        skin.scale = c.uiScale;

        const float physical = skin.physicalScale (g);
        EXPECT_FLOAT_EQ (physical, c.physical);
        // Each density's picture is 4 × density wide, so the width shows which density the
        // physical scale chose.
        EXPECT_EQ (skin.find ("dense")->imageFor (physical).getWidth(), 4 * c.density);
    }
}
