/*
 * Checks how kw::ArtStore turns a resource source into picture entries, keyed by art name and
 * density, and a face description built from JSON documents. Each test fills a
 * testart::SharedResourceSet, builds the store from set.source(), then inspects entries, find()
 * results and description.documents. The store is expected to keep raw bytes at construction,
 * decode a variant only when its image is asked for, and report the freed byte count from
 * purgeAll().
 */
#include "TestArt.h"

#include <kit/ArtStore.h>

#include <gtest/gtest.h>

namespace
{
std::string json (const char* text)
{
    return text;
}
} // namespace

TEST (ArtStore, SortsPicturesByArtNameAndDecodesNothing)
{
    testart::SharedResourceSet set;
    // Names carry the art name, an optional underscore, a density such as 2x and a type suffix, so
    // panel_2x_png and panel2x_png both name panel at density 2.
    set.add ("store_art_json", json (R"({"x": 1})"))
        .add ("knob1x_png", testart::pngOf (4, 4, juce::Colours::red))
        .add ("knob3x_png", testart::pngOf (12, 12, juce::Colours::red))
        .add ("panel_2x_png", testart::pngOf (8, 8, juce::Colours::red))
        .add ("panel2x_png", testart::pngOf (10, 8, juce::Colours::red)) // same art name and density: replaces
        .add ("missingbytes2x_png", "")                                  // the lookup gives no bytes for it
        .add ("notes_txt", "a text resource")                            // neither a picture nor a document
        .add ("charset_json", json (R"({"glyphs": {"order": "AB"}})"));
    const kw::ArtStore store (set.source());

    // Exactly knob and panel: missingbytes has empty bytes, and notes_txt and charset_json are not
    // pictures.
    ASSERT_EQ (store.entries.size(), 2u);
    auto* knob = store.find ("knob");
    ASSERT_NE (knob, nullptr);
    // maxScale is the highest density added for the art name, 3 for knob because of knob3x_png.
    EXPECT_EQ (knob->maxScale, 3);
    // Densities 1 and 3 hold bytes and density 2 holds none; variant 3's image is still invalid
    // because construction keeps the bytes undecoded.
    EXPECT_NE (knob->variants[1].data, nullptr);
    EXPECT_EQ (knob->variants[2].data, nullptr);
    EXPECT_FALSE (knob->variants[3].image.isValid());
    EXPECT_EQ (store.find ("panel")->maxScale, 2);
    // imageAt(2) decodes on demand, and width 10 shows that panel2x_png, added after panel_2x_png,
    // replaced it.
    EXPECT_EQ (store.find ("panel")->imageAt (2).getWidth(), 10);

    EXPECT_EQ (store.find ("Knob"), nullptr); // case counts
    EXPECT_EQ (store.find ("missingbytes"), nullptr);
    EXPECT_EQ (store.find ("charset"), nullptr);
    EXPECT_TRUE (store.description.documents.empty()) << "only documents named common and art are read";
}

TEST (ArtStore, ReadsCommonDocumentsBeforeArtDocumentsWhateverTheirOrder)
{
    testart::SharedResourceSet set;
    set.add ("art_json", json (R"({"frames": {"lamp": 5}, "from": "art"})"))
        .add ("Art_json", json (R"({"frames": {"lamp": 7}})"))    // capital A: never read
        .add ("art_2x_json", json (R"({"frames": {"lamp": 9}})")) // a density suffix still names "art"
        .add ("common_json", json (R"({"frames": {"lamp": 3, "toggle": 2}, "from": "common"})"))
        .add ("common_1x_json", json (R"([1, 2, 3])"))
        .add ("common_JSON", json (R"(not json at all)"));
    const kw::ArtStore store (set.source());

    // common_json, then art_json and art_2x_json; the array, the broken text and "Art" are dropped.
    ASSERT_EQ (store.description.documents.size(), 3u);
    EXPECT_EQ (store.description.documents[0]["from"].toString(), "common");
    // Later documents override key by key: lamp ends as 9 from art_2x_json, read last, while
    // toggle stays 2 because only common_json sets it.
    EXPECT_EQ (store.description.frames ("lamp", 0), 9);
    EXPECT_EQ (store.description.frames ("toggle", 0), 2);
    // JSON resources never make picture entries, so this store holds none.
    EXPECT_TRUE (store.entries.empty());
}

TEST (ArtStore, PictureBytesThatDoNotDecodeMakeAnEntryThatDrawsNothing)
{
    testart::SharedResourceSet set;
    set.add ("broken1x_png", "not a png at all");
    kw::ArtStore store (set.source());

    auto* broken = store.find ("broken");
    ASSERT_NE (broken, nullptr);
    juce::Image target (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (target);
    // The entry exists, so find succeeds, but draw returns false because its bytes do not decode.
    EXPECT_FALSE (broken->draw (g, {0, 0, 4, 4}, 1.0f, juce::RectanglePlacement::stretchToFit));
}

TEST (ArtStore, UnusableSourcesGiveAnEmptyStore)
{
    testart::SharedResourceSet set;
    set.add ("knob1x_png", testart::pngOf (4, 4, juce::Colours::red));
    auto valid = set.source();

    // Each copy breaks one field of a working source, so an empty store in the loop can only come
    // from that field.
    auto noNames = valid;
    noNames.resourceNames = nullptr;
    auto noCount = valid;
    noCount.numResources = 0;
    auto negativeCount = valid;
    negativeCount.numResources = -4;
    auto noLookup = valid;
    noLookup.getResource = nullptr;

    // kw::ArtSource{} is a source with every field left at its default.
    for (const auto& source : {noNames, noCount, negativeCount, noLookup, kw::ArtSource{}})
    {
        const kw::ArtStore store (source);
        EXPECT_TRUE (store.entries.empty());
        EXPECT_TRUE (store.description.documents.empty());
    }

    // The untouched source still yields a knob entry, which ties each empty store above to its
    // altered field.
    EXPECT_NE (kw::ArtStore (valid).find ("knob"), nullptr);
}

TEST (ArtStore, PurgeAllAddsUpEveryEntry)
{
    testart::SharedResourceSet set;
    set.add ("knob1x_png", testart::pngOf (4, 4, juce::Colours::red))
        .add ("panel1x_png", testart::pngOf (6, 2, juce::Colours::red))
        .add ("lever1x_png", testart::pngOf (3, 3, juce::Colours::red));
    kw::ArtStore store (set.source());
    // Nothing is decoded at construction, so the first purge frees no bytes.
    EXPECT_EQ (store.purgeAll(), 0);

    store.find ("knob")->imageFor (1.0f);
    store.find ("panel")->imageFor (1.0f);
    // Only knob and panel were decoded; at four bytes per pixel that is (16 + 12) × 4 = 112, lever
    // adds nothing, and the second purge finds the caches already empty.
    EXPECT_EQ (store.purgeAll(), (4 * 4 + 6 * 2) * 4);
    EXPECT_EQ (store.purgeAll(), 0);
}
