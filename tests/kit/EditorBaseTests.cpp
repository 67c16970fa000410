/*
 * Tests kw::EditorBase through KitEditor, a subclass on a 720 x 480 design that records the
 * content rectangle and counts purge callbacks. Each test adds solid-colour pictures and JSON to a
 * testart::ResourceSet, builds the editor from its source, sizes it, paints it with paintAt at a
 * chosen display density, and samples pixels against the picture and palette colours. The cases
 * cover which panel density is drawn, where the design box, separator and logo sit, the first
 * window size from the screens, logo hover and press states, the vignette and cache purging.
 */
#include "TestArt.h"
#include "TestProcessor.h"

#include "kit/ArtEntry.h"
#include "kit/EditorBase.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
// One colour per density, so a sampled pixel tells which variant was painted.
const juce::Colour kAt1x{0xffcc2222u}, kAt2x{0xff22cc22u}, kAt3x{0xff2222ccu};

class KitEditor : public kw::EditorBase
{
public:
    KitEditor (juce::AudioProcessor& p, const kw::ArtSource& source)
        : kw::EditorBase (p, source, 720, 480)
    {
    }
    // Builds the editor with no art source, so neither panel nor logo has a picture.
    explicit KitEditor (juce::AudioProcessor& p)
        : kw::EditorBase (p, 720, 480)
    {
    }

    // Records the rectangle passed on each layout so tests can compare it with contentRect().
    void layoutContent (juce::Rectangle<int> content) override { lastContent = content; }
    void artCachesPurged() override { ++purges; }

    juce::Rectangle<int> lastContent;
    int purges = 0;
    using kw::EditorBase::logo;
};

// Paints the editor into an image under a scaling transform, the way a display of that pixel density would.
juce::Image paintAt (kw::EditorBase& editor, float contextScale)
{
    // The image is the editor size times the density, and the transform lets the editor paint in
    // its own coordinates; paint is called directly, so child components are not drawn.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)editor.getWidth() * contextScale),
                       juce::roundToInt ((float)editor.getHeight() * contextScale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (contextScale));
    editor.paint (g);
    return image;
}

class EditorBaseTest : public ::testing::Test
{
protected:
    // The GUI initialiser precedes the processor and the art set, so it outlives both.
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;
    testart::ResourceSet art;
};

TEST_F (EditorBaseTest, PaintsThePanelPictureOfThePhysicalScale)
{
    // The pictures need not be exact multiples: the editor stretches whichever it picks over the design box.
    art.add ("panel1x_png", testart::solidPng (12, 8, kAt1x));
    art.add ("panel2x_png", testart::solidPng (24, 16, kAt2x));
    art.add ("panel3x_png", testart::solidPng (36, 24, kAt3x));
    KitEditor editor (processor, art.source());

    struct Case
    {
        int width, height;
        float contextScale;
        juce::Colour expected;
    };

    // The physical scale is the UI scale times the context scale: 900 / 720 = 1.25 gives the 2x
    // picture and 1.5 × 2 = 3 the 3x one.
    const Case cases[] = {
        {720, 480, 1.0f, kAt1x},  {720, 480, 2.0f, kAt2x},
        {720, 480, 3.0f, kAt3x},  {900, 600, 1.0f, kAt2x}, // UI scale 1.25
        {1080, 720, 2.0f, kAt3x},                          // 1.5 x 2
    };

    for (const auto& c : cases)
    {
        editor.setSize (c.width, c.height);
        const auto image = paintAt (editor, c.contextScale);
        // The centre pixel lies inside the design box in every case.
        EXPECT_TRUE (testart::near (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2), c.expected))
            << c.width << " x " << c.height << " at " << c.contextScale;
    }
}

TEST_F (EditorBaseTest, PanelFillsOnlyTheCentredDesignBox)
{
    art.add ("panel1x_png", testart::solidPng (12, 8, kAt1x));
    KitEditor editor (processor, art.source());
    editor.setSize (1000, 480); // box (140, 0, 720, 480)

    const auto image = paintAt (editor, 1.0f);
    // Columns 140 to 859 are the 720-pixel box; 139 and 860, just outside it, show the background.
    EXPECT_TRUE (testart::near (image.getPixelAt (139, 240), kw::palette::background));
    EXPECT_TRUE (testart::near (image.getPixelAt (140, 240), kAt1x));
    EXPECT_TRUE (testart::near (image.getPixelAt (859, 240), kAt1x));
    EXPECT_TRUE (testart::near (image.getPixelAt (860, 240), kw::palette::background));
}

TEST_F (EditorBaseTest, PlainTitleBarMakesRoomForTheLogo)
{
    art.add ("logo1x_png", testart::solidPng (4, 4, kAt1x));
    KitEditor editor (processor, art.source());
    editor.setSize (720, 480);

    EXPECT_TRUE (editor.logo.isVisible());
    // The 24-pixel badge ends at 708, 12 pixels from the right edge, and starts 3 pixels from the
    // top.
    EXPECT_EQ (editor.logoRect(), juce::Rectangle<int> (684, 3, 24, 24));
    // The content keeps a 12-pixel margin on the left, right and bottom (12 + 696 = 708, 42 + 426
    // = 468) and starts at 42, below the title.
    EXPECT_EQ (editor.contentRect(), juce::Rectangle<int> (12, 42, 696, 426));
    // layoutContent received this same rectangle when the editor was resized.
    EXPECT_EQ (editor.lastContent, editor.contentRect());

    // The separator under the title runs from 12 and stops 6 pixels short of the badge, at 678.
    const auto image = paintAt (editor, 1.0f);
    EXPECT_TRUE (testart::near (image.getPixelAt (12, 30), kw::palette::outline));
    EXPECT_TRUE (testart::near (image.getPixelAt (677, 30), kw::palette::outline));
    EXPECT_TRUE (testart::near (image.getPixelAt (678, 30), kw::palette::background));
}

TEST_F (EditorBaseTest, WithoutArtTheBadgeHidesAndTheTitleRunsFullWidth)
{
    KitEditor editor (processor);
    editor.setSize (720, 480);

    EXPECT_FALSE (editor.logo.isVisible());
    const auto image = paintAt (editor, 1.0f);
    // Without the badge the separator reaches 707, 12 pixels short of the right edge.
    EXPECT_TRUE (testart::near (image.getPixelAt (707, 30), kw::palette::outline));
    EXPECT_TRUE (testart::near (image.getPixelAt (708, 30), kw::palette::background));

    // A badge without art draws nothing, hovered, pressed or not.
    juce::Image badge (juce::Image::ARGB, 24, 24, true);
    juce::Graphics g (badge);
    editor.logo.setBounds (0, 0, 24, 24);
    editor.logo.paintButton (g, true, true);
    editor.logo.paintButton (g, true, false);
    // Neither paint leaves anything at the centre: its alpha stays 0.
    EXPECT_EQ (badge.getPixelAt (12, 12).getAlpha(), 0);
}

TEST_F (EditorBaseTest, LayoutRectanglesComeFromTheFaceDescriptionWhenThereIsAPanel)
{
    art.add ("panel1x_png", testart::solidPng (12, 8, kAt1x));
    art.add ("logo1x_png", testart::solidPng (4, 4, kAt1x));
    art.addText ("art_json", R"({ "layout": { "logo": [670, 430, 44, 44], "content": [0, 0, 720] } })");
    KitEditor editor (processor, art.source());
    editor.setSize (1080, 720);

    // At 1080 x 720 the UI scale is 1.5 and the box starts at 0, so [670, 430, 44, 44] becomes
    // (1005, 645, 66, 66).
    EXPECT_EQ (editor.logoRect(), juce::Rectangle<int> (1005, 645, 66, 66));
    // The logo component sits at logoRect; with a panel the content fallback starts at y 30, not
    // at 42 as with the plain title bar.
    EXPECT_EQ (editor.logo.getBounds(), editor.logoRect());
    // "content" has only three numbers: the fallback (12, 30, 696, 438) in design pixels, scaled by 1.5.
    EXPECT_EQ (editor.contentRect(), juce::Rectangle<int> (18, 45, 1044, 657));
}

// Stands in for the machine's screens while it lives. JUCE keeps the display list in a public array that it
// refreshes only when the system reports a change of screens, which nothing here waits for.
class ScopedScreens
{
public:
    // Binds a reference to JUCE's display list and copies its entries into machines before
    // replacing them; displays is declared before machines, so it is bound first.
    explicit ScopedScreens (const std::vector<juce::Rectangle<int>>& userAreas)
        : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()))
        , machines (displays.displays)
    {
        displays.displays.clear();
        for (const auto& area : userAreas)
        {
            juce::Displays::Display screen{};
            // Only the first area becomes the main display.
            screen.isMain = displays.displays.isEmpty();
            screen.userArea = area;
            screen.totalArea = area.withHeight (area.getHeight() + 40); // a task bar below
            screen.topLeftPhysical = area.getTopLeft();
            screen.scale = 1.0;
            screen.dpi = 96.0;
            displays.displays.add (screen);
        }
    }

    // Restores the saved list, so later tests see the machine's real screens.
    ~ScopedScreens() { displays.displays = machines; }

private:
    juce::Displays& displays;
    juce::Array<juce::Displays::Display> machines;
};

TEST_F (EditorBaseTest, InitialSizeFitsTheScreens)
{
    struct Case
    {
        const char* what;
        std::vector<juce::Rectangle<int>> userAreas;
        int width, height;
    };
    const Case cases[] = {
        {"no screen known: 1.5", {}, 1080, 720},
        {"1920 x 1040: limited to 1.5", {{0, 0, 1920, 1040}}, 1080, 720},
        {"1366 x 728: 0.7 x 728 / 480", {{0, 0, 1366, 728}}, 764, 510},
        {"1280 x 680: never below the design", {{0, 0, 1280, 680}}, 720, 480},
        {"a larger second screen does not enlarge it", {{0, 0, 1366, 728}, {1366, 0, 1920, 1040}}, 764, 510},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // screens is declared before editor, so the editor is destroyed before the display list is
        // restored.
        const ScopedScreens screens (c.userAreas);
        KitEditor editor (processor);
        editor.setInitialSize();

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_FLOAT_EQ (editor.uiScale(), (float)c.width / 720.0f);
        EXPECT_FLOAT_EQ (editor.skin.scale, editor.uiScale());
        ASSERT_NE (editor.getConstrainer(), nullptr);
        // The constrainer keeps the editor from shrinking below the 720 x 480 design.
        EXPECT_EQ (editor.getConstrainer()->getMinimumWidth(), 720);
        EXPECT_EQ (editor.getConstrainer()->getMinimumHeight(), 480);
    }
}

TEST_F (EditorBaseTest, LogoSinksWhenPressedAndLightensOnlyWhenHovered)
{
    const juce::Colour logoColour (0xff3060c0u);
    art.add ("logo1x_png", testart::solidPng (10, 10, logoColour));
    KitEditor editor (processor, art.source());
    editor.setSize (720, 480);
    editor.logo.setBounds (0, 0, 50, 50);

    auto paintBadge = [&] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 50, 50, true);
        juce::Graphics g (image);
        editor.logo.paintButton (g, highlighted, down);
        return image;
    };

    // Pressed: inset by 4 % of 50 = 2 pixels on every side, and no hover wash even while hovered.
    const auto pressed = paintBadge (true, true);
    // Pixel 1 lies in the 2-pixel inset and stays transparent; pixel 3 is already inside the
    // picture.
    EXPECT_EQ (pressed.getPixelAt (1, 25).getAlpha(), 0);
    EXPECT_TRUE (testart::near (pressed.getPixelAt (3, 25), logoColour));
    EXPECT_TRUE (testart::near (pressed.getPixelAt (25, 25), logoColour));

    const auto resting = paintBadge (false, false);
    // At rest the picture reaches the very edge.
    EXPECT_TRUE (testart::near (resting.getPixelAt (0, 25), logoColour));

    const auto hovered = paintBadge (true, false);
    // Hovering overlays white at 8 % alpha on the picture colour.
    EXPECT_TRUE (
        testart::near (hovered.getPixelAt (25, 25), logoColour.overlaidWith (juce::Colours::white.withAlpha (0.08f))));
    EXPECT_FALSE (testart::near (hovered.getPixelAt (25, 25), logoColour));
}

TEST_F (EditorBaseTest, VignetteOnlyWhenTheWindowIsNoticeablyLargerThanTheFace)
{
    const juce::Colour tile (0xff808080u);
    art.add ("panel1x_png", testart::solidPng (12, 8, kAt1x));
    art.add ("backdrop1x_png", testart::solidPng (4, 4, tile));
    KitEditor editor (processor, art.source());

    editor.setSize (730, 480); // half-diagonals 436.9 against 431.7 x 1.02 = 440.3: no vignette
    // The corner (1, 1) lies outside the design box, where the backdrop tile shows unchanged.
    EXPECT_TRUE (testart::near (paintAt (editor, 1.0f).getPixelAt (1, 1), tile));

    editor.setSize (1400, 480);
    const auto corner = paintAt (editor, 1.0f).getPixelAt (1, 1);
    // At 1400 x 480 the corner must be darker than the tile by more than 0.05 in brightness.
    EXPECT_LT (corner.getBrightness(), tile.getBrightness() - 0.05f);
}

TEST_F (EditorBaseTest, PurgeReleasesThePicturesAndTellsTheEditor)
{
    art.add ("panel1x_png", testart::solidPng (12, 8, kAt1x));
    KitEditor editor (processor, art.source());
    editor.setSize (720, 480);
    // This paint decodes the 1x panel variant.
    paintAt (editor, 1.0f);
    ASSERT_TRUE (editor.skin.panel->variants[1].image.isValid());

    // purgeArtCaches drops the decoded image and calls artCachesPurged once.
    editor.purgeArtCaches();
    EXPECT_EQ (editor.purges, 1);
    EXPECT_FALSE (editor.skin.panel->variants[1].image.isValid());

    // The next paint decodes it again.
    EXPECT_TRUE (testart::near (paintAt (editor, 1.0f).getPixelAt (360, 240), kAt1x));
}
} // namespace
