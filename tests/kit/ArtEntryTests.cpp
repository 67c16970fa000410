/*
 * Tests kw::ArtEntry, which keeps the encoded bytes of one picture for densities 1 to 3 and
 * decodes a density only when asked. The fixture builds each entry from a red PNG whose width is
 * four times its density, so the width that imageFor returns shows which density was chosen. The
 * fixture keeps the bytes because the entry holds only a pointer to them. Further tests cover the
 * search for missing densities, the shared empty image, remembered decode failures, purge, logical
 * size, and film-strip and rotated drawing.
 */
#include "TestArt.h"

#include <kit/ArtEntry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace
{
// The density of a picture shows in its width: 4, 8 and 12 pixels at @1x, @2x and @3x.
int widthOfDensity (int density)
{
    return 4 * density;
}

class ArtEntryTest : public ::testing::Test
{
protected:
    // An entry holding the given densities; the encoded bytes live as long as the fixture.
    kw::ArtEntry& entryWith (std::set<int> densities)
    {
        // Entries are held through unique_ptr so a returned reference stays valid when later calls
        // grow the vector.
        auto& entry = *entries.emplace_back (std::make_unique<kw::ArtEntry>());

        for (int density : densities)
        {
            // Each density gets a picture 4 × density wide and 2 × density tall, so @2x is 8 by 4.
            // setVariant stores the pointer, so the bytes must outlive the entry.
            const auto& png = keep (testart::pngOf (widthOfDensity (density), 2 * density, juce::Colours::red));
            entry.setVariant (density, png.data(), static_cast<int> (png.size()));
        }

        return entry;
    }

    // The string lives on the heap behind a unique_ptr, so its data pointer does not move when
    // kept grows.
    const std::string& keep (std::string bytes) { return *kept.emplace_back (std::make_unique<std::string> (bytes)); }

    // Divides the width by 4 to undo widthOfDensity, so @3x's 12 pixels give 3. An invalid image
    // gives 0, which no case expects.
    static int chosenDensity (kw::ArtEntry& entry, float physicalScale)
    {
        const auto& image = entry.imageFor (physicalScale);
        return image.isValid() ? image.getWidth() / 4 : 0;
    }

    std::vector<std::unique_ptr<std::string>> kept;
    std::vector<std::unique_ptr<kw::ArtEntry>> entries;
};
} // namespace

TEST_F (ArtEntryTest, ChoosesTheDensityForThePhysicalScale)
{
    auto& entry = entryWith ({1, 2, 3});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    // Just above a whole scale behaves differently at 1 and at 2: 1.0005 still picks @1x while
    // 2.0015 already picks @3x. Zero, negative scales and NaN fall to @1x. Infinity and 1e30 stop
    // at @3x.
    const std::pair<float, int> cases[] = {
        {1.0f, 1}, {1.0005f, 1}, {1.25f, 2},   {2.0f, 2}, {2.0015f, 3},  {2.5f, 3},      {4.0f, 3},
        {0.0f, 1}, {-1.0f, 1},   {0.0005f, 1}, {nan, 1},  {infinity, 3}, {-infinity, 1}, {1.0e30f, 3},
    };

    for (const auto& [scale, density] : cases)
    {
        SCOPED_TRACE (scale);
        EXPECT_EQ (chosenDensity (entry, scale), density);
    }
}

TEST_F (ArtEntryTest, MissingDensityIsSearchedUpwardThenDownward)
{
    struct Case
    {
        std::set<int> present;
        float scale;
        int chosen;
    };

    // The search goes up first and then down. With {1, 3} at scale 2 it finds 3. With only {1} at
    // scale 3 it has nothing above and goes down to 1. With {1, 2} at scale 3 it falls to the
    // nearest lower density, 2.
    const Case cases[] = {
        {{1, 3}, 2.0f, 3}, // sharper before blurrier
        {{1}, 3.0f, 1},    {{2}, 1.0f, 2}, {{1, 2}, 3.0f, 2}, {{3}, 1.0f, 3},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (chosenDensity (entryWith (c.present), c.scale), c.chosen);
    }
}

TEST_F (ArtEntryTest, EntryWithoutPicturesAndDensitiesOutOfRangeGiveTheSharedEmptyImage)
{
    auto& none = entryWith ({});
    // maxScale is 0 when no density has been set.
    EXPECT_EQ (none.maxScale, 0);
    // Compares addresses: an empty entry returns the one shared empty image, not a copy.
    EXPECT_EQ (&none.imageFor (1.0f), &kw::emptyArtImage());

    auto& full = entryWith ({1, 2, 3});

    // Any density outside 1 to 3 gives the shared empty image, including both ends of the int
    // range.
    for (int density : {0, 4, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ (&full.imageAt (density), &kw::emptyArtImage()) << density;

    // imageAt takes exactly the slot asked for; an empty slot stays empty.
    EXPECT_EQ (full.imageAt (2).getWidth(), widthOfDensity (2));
    // Asking imageAt for 3 when only @1x exists does not fall back to another density.
    EXPECT_FALSE (entryWith ({1}).imageAt (3).isValid());
}

TEST_F (ArtEntryTest, SetVariantIgnoresBadDensitiesAndEmptyBytes)
{
    kw::ArtEntry entry;
    const auto& png = keep (testart::pngOf (4, 2, juce::Colours::red));

    // Density 0, density 4, a null data pointer and a zero size are all refused, so maxScale is
    // still 0 afterwards.
    entry.setVariant (0, png.data(), static_cast<int> (png.size()));
    entry.setVariant (4, png.data(), static_cast<int> (png.size()));
    entry.setVariant (2, nullptr, 10);
    entry.setVariant (2, png.data(), 0);
    EXPECT_EQ (entry.maxScale, 0);

    entry.setVariant (2, png.data(), static_cast<int> (png.size()));
    entry.setVariant (1, png.data(), static_cast<int> (png.size()));
    // maxScale follows the highest density set, not the last one: 2 stays after 1 is added.
    EXPECT_EQ (entry.maxScale, 2);
}

TEST_F (ArtEntryTest, DecodesLazilyAndOnlyTheDensityAsked)
{
    auto& entry = entryWith ({1, 2, 3});

    // variants is indexed by the density itself, so slots 1 to 3 correspond to @1x to @3x.
    for (int density = 1; density <= 3; ++density)
        EXPECT_FALSE (entry.variants[size_t (density)].image.isValid());

    // A scale of exactly 2 decodes slot 2 only; slots 1 and 3 stay undecoded.
    entry.imageFor (2.0f);
    EXPECT_FALSE (entry.variants[1].image.isValid());
    EXPECT_TRUE (entry.variants[2].image.isValid());
    EXPECT_FALSE (entry.variants[3].image.isValid());
}

TEST_F (ArtEntryTest, PictureThatFailsToDecodeIsNotDecodedAgainUntilPurged)
{
    kw::ArtEntry entry;
    const auto& garbage = keep ("this is not a picture");
    const auto& png = keep (testart::pngOf (4, 2, juce::Colours::red));
    entry.setVariant (1, garbage.data(), static_cast<int> (garbage.size()));

    juce::Image target (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (target);
    // The failed decode makes each drawing call return false and leaves logicalSize at (0, 0).
    EXPECT_FALSE (entry.draw (g, {0, 0, 8, 8}, 1.0f, juce::RectanglePlacement::stretchToFit));
    EXPECT_FALSE (entry.drawFrame (g, {0, 0, 8, 8}, 1.0f, 0, 1));
    EXPECT_FALSE (entry.drawRotated (g, {0, 0, 8, 8}, 1.0f, 0.5f));
    EXPECT_EQ (entry.logicalSize(), std::make_pair (0, 0));

    // Swap readable bytes in behind the entry's back: a remembered failure means no second decode.
    entry.variants[1].data = png.data();
    entry.variants[1].size = static_cast<int> (png.size());
    EXPECT_FALSE (entry.imageFor (1.0f).isValid());

    // Nothing valid was decoded, so purge reports 0 bytes, yet it clears the remembered failure
    // and the next imageFor decodes the swapped-in PNG.
    EXPECT_EQ (entry.purge(), 0);
    EXPECT_TRUE (entry.imageFor (1.0f).isValid());
}

TEST_F (ArtEntryTest, LogicalSizeComesFromTheHighestDensityInWholeDesignPixels)
{
    kw::ArtEntry knob;
    const auto& knob1x = keep (testart::pngOf (111, 110, juce::Colours::red));
    const auto& knob3x = keep (testart::pngOf (332, 330, juce::Colours::red));
    knob.setVariant (1, knob1x.data(), static_cast<int> (knob1x.size()));
    knob.setVariant (3, knob3x.data(), static_cast<int> (knob3x.size()));
    // The size comes from @3x and is rounded down: 332 / 3 = 110.67 gives 110 and 330 / 3 gives
    // 110. The @1x picture's 111 is ignored.
    EXPECT_EQ (knob.logicalSize(), std::make_pair (110, 110));

    // From @2x's 8 by 4 picture divided by 2.
    EXPECT_EQ (entryWith ({1, 2}).logicalSize(), std::make_pair (4, 2));
    EXPECT_EQ (entryWith ({}).logicalSize(), std::make_pair (0, 0));
}

TEST_F (ArtEntryTest, PurgeReportsTheDecodedBytesAndKeepsTheEncodedOnes)
{
    auto& entry = entryWith ({1, 2, 3});
    EXPECT_EQ (entry.purge(), 0);

    entry.imageFor (2.0f); // 8 x 4
    // 8 × 4 pixels at 4 bytes each gives 128 bytes.
    EXPECT_EQ (entry.purge(), 8 * 4 * 4);
    EXPECT_FALSE (entry.variants[2].image.isValid());

    entry.imageFor (1.0f); // 4 x 2
    entry.imageFor (3.0f); // 12 x 6
    // Two slots are freed in one purge: (8 + 72) × 4 = 320 bytes. A second purge then finds
    // nothing.
    EXPECT_EQ (entry.purge(), (4 * 2 + 12 * 6) * 4);
    EXPECT_EQ (entry.purge(), 0);

    EXPECT_EQ (entry.imageFor (3.0f).getWidth(), 12); // decodes again from the kept bytes
}

class FilmStripTest : public ArtEntryTest
{
protected:
    void SetUp() override
    {
        // 100 pixels wide, 3 frames of 33: red, green, blue, then one white column that no frame reaches.
        juce::Image strip (juce::Image::ARGB, 100, 2, false);
        strip.clear ({0, 0, 33, 2}, juce::Colours::red);
        strip.clear ({33, 0, 33, 2}, juce::Colours::lime);
        strip.clear ({66, 0, 33, 2}, juce::Colours::blue);
        strip.clear ({99, 0, 1, 2}, juce::Colours::white);
        const auto& png = keep (testart::pngOf (strip));
        entry.setVariant (1, png.data(), static_cast<int> (png.size()));
    }

    // Draws one frame at its own size and returns the target, or an invalid image when nothing was drawn.
    juce::Image drawn (int frameIndex, int frameCount)
    {
        juce::Image target (juce::Image::ARGB, 33, 2, true);
        juce::Graphics g (target);
        // An invalid image stands for drawFrame returning false, which lets the callers test with
        // isValid.
        return entry.drawFrame (g, {0, 0, 33, 2}, 1.0f, frameIndex, frameCount) ? target : juce::Image();
    }

    kw::ArtEntry entry;
};

TEST_F (FilmStripTest, FrameIndexIsClampedIntoTheStrip)
{
    // Indexes below 0 clamp to the first frame and indexes past 2 clamp to the last, including
    // INT_MIN and INT_MAX.
    const std::pair<int, juce::Colour> cases[] = {
        {0, juce::Colours::red},
        {1, juce::Colours::lime},
        {2, juce::Colours::blue},
        {-1, juce::Colours::red},
        {5, juce::Colours::blue},
        {std::numeric_limits<int>::min(), juce::Colours::red},
        {std::numeric_limits<int>::max(), juce::Colours::blue},
    };

    for (const auto& [index, colour] : cases)
    {
        SCOPED_TRACE (index);
        const auto image = drawn (index, 3);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getPixelAt (0, 0), colour);
        // Column 32 is the last one a frame covers. Seeing the frame's colour there shows that no
        // frame's width was rounded up to reach column 99.
        EXPECT_EQ (image.getPixelAt (32, 1), colour); // the strip's last column (white) is never shown
    }
}

TEST_F (FilmStripTest, NothingIsDrawnForNoFramesNoAreaOrFramesNarrowerThanAPixel)
{
    // Zero or negative frame counts draw nothing. So do 101 frames, since 100 / 101 leaves each
    // frame under one pixel.
    EXPECT_FALSE (drawn (0, 0).isValid());
    EXPECT_FALSE (drawn (0, -3).isValid());
    EXPECT_FALSE (drawn (0, 101).isValid());

    kw::ArtEntry untouched;
    // A fresh entry on the same bytes starts with nothing decoded, so slot 1 can show whether
    // drawFrame decoded it.
    untouched.setVariant (1, entry.variants[1].data, entry.variants[1].size);
    juce::Image target (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (target);
    // A zero-width or negative-height area is refused before any decode happens.
    EXPECT_FALSE (untouched.drawFrame (g, {0, 0, 0, 4}, 1.0f, 0, 3));
    EXPECT_FALSE (untouched.drawFrame (g, {0, 0, 4, -1}, 1.0f, 0, 3));
    EXPECT_FALSE (untouched.variants[1].image.isValid()) << "an empty area must not decode anything";
}

TEST_F (ArtEntryTest, DrawStretchesAndDrawRotatedTurnsAboutTheAreaCentre)
{
    // The left half is red and the right half blue, so the side each colour lands on shows
    // stretching and turning.
    juce::Image picture (juce::Image::ARGB, 20, 20, false);
    picture.clear ({0, 0, 10, 20}, juce::Colours::red);
    picture.clear ({10, 0, 10, 20}, juce::Colours::blue);
    kw::ArtEntry entry;
    const auto& png = keep (testart::pngOf (picture));
    entry.setVariant (1, png.data(), static_cast<int> (png.size()));

    juce::Image target (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (target);
        EXPECT_TRUE (entry.draw (g, {0, 0, 40, 40}, 1.0f, juce::RectanglePlacement::stretchToFit));
    }
    // stretchToFit doubles the 20-pixel picture to 40, so x 5 is inside red and x 35 inside blue.
    EXPECT_EQ (target.getPixelAt (5, 20), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (35, 20), juce::Colours::blue);

    // Half a turn swaps the halves; the scale follows the area's width, so a wider area draws a bigger picture.
    target.clear (target.getBounds());
    {
        juce::Graphics g (target);
        // Half a turn about the centre (20, 20) puts blue on the left and red on the right.
        EXPECT_TRUE (entry.drawRotated (g, {0, 0, 40, 40}, 1.0f, juce::MathConstants<float>::pi));
    }
    EXPECT_EQ (target.getPixelAt (5, 20).getBlue(), 255);
    EXPECT_EQ (target.getPixelAt (35, 20).getRed(), 255);
    // Scaled to the area's 40-pixel width, the turned picture still reaches the top edge, so row 2
    // is opaque.
    EXPECT_EQ (target.getPixelAt (20, 2).getAlpha(), 255);

    juce::Graphics g (target);
    // Non-finite angles draw nothing and return false.
    for (float angle : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE (entry.drawRotated (g, {0, 0, 40, 40}, 1.0f, angle));
    // A zero-width area gives false from draw as well.
    EXPECT_FALSE (entry.draw (g, {0, 0, 0, 40}, 1.0f, juce::RectanglePlacement::stretchToFit));
}
