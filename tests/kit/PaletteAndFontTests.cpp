/*
 * Checks that every named palette colour is opaque and that a veil alpha rounds to the nearest
 * byte; also checks that the kit's bold and plain fonts keep the requested height and share one
 * typeface, differing only in style.
 */
#include "kit/Fonts.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
TEST (Palette, AllOpaqueAndTheVeilRoundsToTheNearestStep)
{
    for (auto c :
         {kw::palette::background, kw::palette::panel, kw::palette::outline, kw::palette::text, kw::palette::textDim,
          kw::palette::accent, kw::palette::accentDark, kw::palette::good, kw::palette::warn})
        EXPECT_EQ (c.getAlpha(), 0xff);

    // 0.55 × 255 = 140.25, which rounds to 140 = 0x8c; the low three bytes are the background's
    // own colour, which withAlpha leaves unchanged.
    EXPECT_EQ (kw::palette::background.withAlpha (0.55f).getARGB(), 0x8c1f1d1bu);
}

TEST (Fonts, KeepTheHeightAndDifferOnlyInStyle)
{
    juce::ScopedJuceInitialiser_GUI gui;

    // 12.5 checks that a fractional height comes back exactly.
    for (auto height : {16.0f, 12.5f})
    {
        const auto bold = kw::boldFont (height);
        const auto plain = kw::plainFont (height);

        EXPECT_FLOAT_EQ (bold.getHeight(), height);
        EXPECT_FLOAT_EQ (plain.getHeight(), height);
        EXPECT_EQ (bold.getTypefaceStyle(), "Bold");
        EXPECT_EQ (plain.getTypefaceStyle(), "Regular");
        EXPECT_EQ (bold.getTypefaceName(), plain.getTypefaceName());
    }
}
} // namespace
