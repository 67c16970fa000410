// The face's geometry without an editor: the tab along its travel, the fallback layout's numbers, and the choice
// between the painted face and the fallback for art sets that lack a picture.
#include "EmbeddedArtWithout.h"

#include <PluginEditor/FaceArt.h>
#include <PluginEditor/FaceGeometry.h>
#include <PluginEditor/FallbackLayout.h>

#include <kit/ArtStore.h>

#include <gtest/gtest.h>

namespace
{
// Blend 0 and 100 put the tab's left edge at art x 192 and 723, and blend 50 lands halfway, at
// (192 + 723) / 2 = 457.5; only x moves with the blend.
TEST (FaceGeometry, TabFollowsTheBlendAlongItsTravel)
{
    const struct
    {
        float blend, artScale, originX, originY;
        // Expected tab in editor pixels: the art rectangle times artScale, shifted by the origin,
        // e.g. 457.5 × 0.46875 = 214.453125 and 128 × 0.46875 + 10 = 70.
        juce::Rectangle<float> expected;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f, {192.0f, 128.0f, 70.0f, 122.0f}},
        {50.0f, 1.0f, 0.0f, 0.0f, {457.5f, 128.0f, 70.0f, 122.0f}},
        {100.0f, 1.0f, 0.0f, 0.0f, {723.0f, 128.0f, 70.0f, 122.0f}},
        {50.0f, 0.46875f, 0.0f, 0.0f, {214.453125f, 60.0f, 32.8125f, 57.1875f}},
        {50.0f, 0.46875f, 140.0f, 10.0f, {354.453125f, 70.0f, 32.8125f, 57.1875f}},
    };

    for (const auto& c : cases)
    {
        const auto tab = tarnwickui::tabArea (c.blend, c.artScale, {c.originX, c.originY});
        EXPECT_FLOAT_EQ (tab.getX(), c.expected.getX()) << c.blend << " at " << c.artScale;
        EXPECT_FLOAT_EQ (tab.getY(), c.expected.getY());
        EXPECT_FLOAT_EQ (tab.getWidth(), c.expected.getWidth());
        EXPECT_FLOAT_EQ (tab.getHeight(), c.expected.getHeight());
    }

    // With a default origin the expectation is in editor pixels at the same 0.46875 art scale the
    // tab cases use.
    EXPECT_EQ (tarnwickui::artToEditor (tarnwickui::kInsertKeyArea, 0.46875f, {}),
               juce::Rectangle<float> (416.25f, 54.375f, 57.1875f, 72.1875f));
}

TEST (FallbackLayout, SplitsTheContentIntoGateColumnAndPanel)
{
    using R = juce::Rectangle<int>;
    // In each case the gate, a gap of 14 pixels at scale 1 (28 at scale 2) and the panel span the
    // content's width: 403 + 14 + 303 = 720, 806 + 28 + 606 = 1440, 390 + 14 + 292 = 696.
    const struct
    {
        R content;
        float scale;
        tarnwickui::FallbackLayout expected;
    } cases[] = {
        {{0, 0, 720, 480},
         1.0f,
         {R (0, 0, 403, 20), R (0, 24, 403, 456), R (417, 0, 303, 480), R (433, 14, 271, 20), R (433, 40, 271, 54),
          R (433, 94, 135, 16), R (568, 94, 136, 16), R (433, 136, 271, 40)}},
        {{0, 0, 1440, 960},
         2.0f,
         {R (0, 0, 806, 40), R (0, 48, 806, 912), R (834, 0, 606, 960), R (866, 28, 542, 40), R (866, 80, 542, 108),
          R (866, 188, 271, 32), R (1137, 188, 271, 32), R (866, 272, 542, 80)}},
        // The editor base's content below the plain title bar at scale 1.
        {{12, 42, 696, 426},
         1.0f,
         {R (12, 42, 390, 20), R (12, 66, 390, 402), R (416, 42, 292, 426), R (432, 56, 260, 20), R (432, 82, 260, 54),
          R (432, 136, 130, 16), R (562, 136, 130, 16), R (432, 178, 260, 40)}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content.toString());
        const auto l = tarnwickui::layoutFallback (c.content, c.scale);
        EXPECT_EQ (l.gearLabel, c.expected.gearLabel);
        EXPECT_EQ (l.gate, c.expected.gate);
        EXPECT_EQ (l.panel, c.expected.panel);
        EXPECT_EQ (l.blendLabel, c.expected.blendLabel);
        EXPECT_EQ (l.slider, c.expected.slider);
        // Scale 2 does not simply double scale 1: the slider's width is split into cold and hot
        // halves, 271 into 135 and 136 but 542 into 271 and 271.
        EXPECT_EQ (l.coldLabel, c.expected.coldLabel);
        EXPECT_EQ (l.hotLabel, c.expected.hotLabel);
        EXPECT_EQ (l.modeGroup, c.expected.modeGroup);
    }

    // Far too small: everything shrinks to nothing rather than to negative sizes.
    const auto tiny = tarnwickui::layoutFallback ({0, 0, 30, 20}, 1.0f);
    for (const auto& r : {tiny.gearLabel, tiny.gate, tiny.panel, tiny.blendLabel, tiny.slider, tiny.coldLabel,
                          tiny.hotLabel, tiny.modeGroup})
    {
        EXPECT_GE (r.getWidth(), 0);
        EXPECT_GE (r.getHeight(), 0);
    }
}

TEST (FaceArt, EveryOneOfTheNinePicturesIsNeededForTheFace)
{
    // JUCE's GUI support stays initialised for the whole test, around every ArtStore it builds.
    juce::ScopedJuceInitialiser_GUI gui;

    // The name "nothing" is used as one no picture carries, so this store holds the full embedded
    // set and serves as the baseline.
    kw::ArtStore complete (facetest::embeddedArtWithout ("nothing"));
    EXPECT_TRUE (tarnwickui::faceArtPresent (complete.makeSkin()));

    // Each of the nine names is left out on its own, with all its densities, and any single gap
    // must make the face unavailable.
    for (const auto* missing :
         {"tab", "keydown", "keyup", "boot", "bootweight", "lever", "knob", "knobshadow", "panel"})
    {
        kw::ArtStore store (facetest::embeddedArtWithout (missing));
        EXPECT_FALSE (tarnwickui::faceArtPresent (store.makeSkin())) << missing;
    }

    // Pictures the face does not need change nothing.
    kw::ArtStore withoutLogo (facetest::embeddedArtWithout ("logo"));
    EXPECT_TRUE (tarnwickui::faceArtPresent (withoutLogo.makeSkin()));
}
} // namespace
