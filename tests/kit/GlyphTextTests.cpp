#include "TestArt.h"

#include "kit/ArtEntry.h"
#include "kit/GlyphText.h"
#include "kit/Skin.h"

#include <gtest/gtest.h>

namespace
{
// 41 cells, as the kit's common order: digits, punctuation, a space and the capitals with one spare.
const juce::String kOrder ("0123456789.-+ ABCDEFGHIJKLMNOPQRSTUVWXYZ%");

// Cell i of the test strip is filled with a colour that names it.
juce::Colour cellColour (int cell)
{
    return juce::Colour ((juce::uint8) (40 + cell * 5), (juce::uint8) (200 - cell * 4), 90);
}

class GlyphTextTest : public ::testing::Test
{
protected:
    GlyphTextTest()
    {
        std::vector<juce::Colour> colours;
        for (int i = 0; i < kOrder.length(); ++i)
            colours.push_back (cellColour (i));

        png = testart::stripPng (20, 30, colours); // 820 x 30: cells of 20 x 30
        strip.setVariant (1, png.getData(), (int)png.getSize());

        const auto json = "{ \"glyphs\": { \"order\": \"" + kOrder + "\" } }";
        skin.description.addJson (json.toRawUTF8(), (int)json.getNumBytesAsUTF8());
        skin.glyphs = &strip;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::MemoryBlock png;
    kw::ArtEntry strip;
    kw::Skin skin;
};

TEST_F (GlyphTextTest, DrawsCellsFittedToTheHeightAndPlacedByJustification)
{
    struct Case
    {
        const char* text;
        juce::Justification justification;
        float expectedStartX;
        const char* expectedCells; // one character of the order per drawn cell; '_' for a blank cell
    };

    const Case cases[] = {
        {"12.5", juce::Justification::centred, 80.0f, "12.5"},
        {"12.5", juce::Justification::centredRight, 160.0f, "12.5"},
        {"12.5", juce::Justification::centredLeft, 0.0f, "12.5"},
        {"ab", juce::Justification::centred, 90.0f, "AB"}, // lower case draws the capitals
        {"A\xc3\xa9"
         "B",
         juce::Justification::centred, 85.0f, "A_B"}, // no cell for the accented letter: a gap
    };

    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 200, 15, true);
        juce::Graphics g (image);
        const juce::String text (juce::CharPointer_UTF8 (c.text));
        const auto used =
            kw::drawGlyphText (g, skin, text, {0.0f, 0.0f, 200.0f, 15.0f}, c.justification, 1.0f, juce::Colours::white);

        const juce::String cells (c.expectedCells);
        EXPECT_FLOAT_EQ (used, 10.0f * (float)cells.length()) << c.text;

        for (int i = 0; i < cells.length(); ++i)
        {
            const auto x = juce::roundToInt (c.expectedStartX + 10.0f * (float)i + 5.0f);
            const auto pixel = image.getPixelAt (x, 7);

            if (cells[i] == '_')
            {
                EXPECT_EQ (pixel.getAlpha(), 0) << c.text << " cell " << i;
            }
            else
            {
                EXPECT_TRUE (testart::near (pixel, cellColour (kOrder.indexOfChar (cells[i]))))
                    << c.text << " cell " << i;
            }
        }

        // Nothing left of the first cell.
        if (c.expectedStartX >= 2.0f)
        {
            EXPECT_EQ (image.getPixelAt (juce::roundToInt (c.expectedStartX) - 2, 7).getAlpha(), 0) << c.text;
        }
    }
}

TEST_F (GlyphTextTest, TextWiderThanTheAreaRunsPastBothEdges)
{
    juce::Image image (juce::Image::ARGB, 100, 15, true);
    juce::Graphics g (image);
    // Six cells of 10 in a 40-wide area at x = 30: starting at 20, ending at 80.
    const auto used =
        kw::drawGlyphText (g, skin, "123456", {30.0f, 0.0f, 40.0f, 15.0f}, juce::Justification::centred, 1.0f, {});

    EXPECT_FLOAT_EQ (used, 60.0f);
    EXPECT_TRUE (testart::near (image.getPixelAt (25, 7), cellColour (1)));
    EXPECT_TRUE (testart::near (image.getPixelAt (75, 7), cellColour (6)));
}

// Draws with the plain font: the whole area is used and only the fallback colour appears.
void expectPlainText (const kw::Skin& skin, const juce::String& text)
{
    const juce::Colour fallback (0xffee3300u);
    juce::Image image (juce::Image::ARGB, 120, 30, true);
    juce::Graphics g (image);

    EXPECT_FLOAT_EQ (
        kw::drawGlyphText (g, skin, text, {0.0f, 0.0f, 120.0f, 30.0f}, juce::Justification::centred, 1.0f, fallback),
        120.0f);

    auto inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 200)
            {
                ++inked;
                EXPECT_TRUE (testart::near (p.withAlpha ((juce::uint8)255), fallback, 8)) << x << ", " << y;
            }

    EXPECT_EQ (inked > 0, text.isNotEmpty());
}

TEST_F (GlyphTextTest, FallsBackToThePlainFont)
{
    // No strip at all, as in a face without glyph art.
    expectPlainText (kw::Skin{}, "12.5 dB");

    // An empty text takes the plain path too.
    expectPlainText (skin, {});

    // A strip narrower than the order has characters has no cells.
    const auto narrowPng = testart::solidPng (10, 30, juce::Colours::green);
    kw::ArtEntry narrow;
    narrow.setVariant (1, narrowPng.getData(), (int)narrowPng.getSize());
    kw::Skin narrowSkin;
    narrowSkin.glyphs = &narrow;
    expectPlainText (narrowSkin, "42");

    // Bytes that are not a picture.
    const char junk[] = "not a png at all";
    kw::ArtEntry broken;
    broken.setVariant (1, junk, (int)sizeof (junk));
    kw::Skin brokenSkin;
    brokenSkin.glyphs = &broken;
    expectPlainText (brokenSkin, "42");
}
} // namespace
