/*
 * Tests kw::ValueWindow, a small read-only value display whose description joins its title with
 * the spoken text or, when that is empty, the shown text. It repaints only on a real change of
 * text, description or dimming. Without a skin it draws a dark outlined box with text kept to a
 * centred line. A bezel picture fills the window, while a panel picture removes the box.
 */
#include "TestArt.h"
#include "WidgetTestSupport.h"

#include "kit/Palette.h"
#include "kit/Skin.h"
#include "kit/ValueWindow.h"

#include <gtest/gtest.h>

namespace
{
// The expected plain box colour is the palette background darkened by 0.4.
const juce::Colour plainBox = kw::palette::background.darker (0.4f);

TEST (ValueWindow, DescribesItselfAsTitleAndSpokenValue)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::ValueWindow window ("Delay");

    struct Case
    {
        const char* text;
        const char* spoken;
        const char* expectedDescription;
    };

    // An empty spoken string falls back to the shown text; a non-empty one replaces it in the
    // description.
    for (const auto& c : {Case{"250", "", "Delay: 250"}, Case{"-3.0", "minus 3 decibels", "Delay: minus 3 decibels"}})
    {
        window.setText (c.text, c.spoken);
        EXPECT_EQ (window.getText(), c.text);
        EXPECT_EQ (window.getDescription(), c.expectedDescription);
    }

    const auto handler = window.createAccessibilityHandler();
    // The window is exposed to accessibility as static text with no press action, titled with its
    // name.
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::staticText);
    EXPECT_FALSE (handler->getActions().contains (juce::AccessibilityActionType::press));
    EXPECT_EQ (handler->getTitle(), "Delay");
}

TEST (ValueWindow, RepaintsOnlyWhenTextOrDescriptionChanges)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::ValueWindow window ("Delay");
    window.setSize (60, 20);
    // Counts the window's repaint requests from here on.
    auto& counter = widgettest::RepaintCounter::attachTo (window);

    window.setText ("250", {});
    EXPECT_EQ (counter.repaints, 1);
    window.setText ("250", {});
    EXPECT_EQ (counter.repaints, 1) << "same text and description: nothing happens";
    window.setText ("250", "a quarter second");
    EXPECT_EQ (counter.repaints, 2) << "same text, new spoken description";

    // The window starts undimmed, so setDim (false) changes nothing and asks for no repaint.
    window.setDim (false);
    EXPECT_EQ (counter.repaints, 2);
    window.setDim (true);
    EXPECT_EQ (counter.repaints, 3);
}

TEST (ValueWindow, WithoutSkinDrawsDarkBoxOutlineAndPlainTextAt62Percent)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::ValueWindow window ("Delay");
    window.setSize (100, 50);

    // An empty text draws only the box.
    auto image = widgettest::paintedImage (window);
    EXPECT_TRUE (testart::near (image.getPixelAt (50, 25), plainBox));
    EXPECT_TRUE (testart::near (image.getPixelAt (0, 25), kw::palette::outline, 8)) << "1-pixel outline on the edge";
    // No pixel within 40 levels of the text colour, so nothing is written for an empty text.
    EXPECT_FALSE (widgettest::anyPixelNear (image, kw::palette::text, 40));

    // The text line spans 62% of the height, centred: 31 pixels from y = 9.5.
    const auto area = window.textArea();
    // The line is inset 6 pixels at each side: 100 − 2 × 6 = 88. It is 50 × 0.62 = 31 tall and
    // starts (50 − 31) / 2 = 9.5 from the top.
    EXPECT_FLOAT_EQ (area.getX(), 6.0f);
    EXPECT_FLOAT_EQ (area.getWidth(), 88.0f);
    EXPECT_FLOAT_EQ (area.getY(), 9.5f);
    EXPECT_FLOAT_EQ (area.getHeight(), 31.0f);

    for (const bool dim : {false, true})
    {
        window.setDim (dim);
        window.setText ("888", {});
        image = widgettest::paintedImage (window);
        // Dimmed text uses the dim palette colour.
        const auto textColour = dim ? kw::palette::textDim : kw::palette::text;
        EXPECT_TRUE (widgettest::anyPixelNear (image, textColour)) << dim;

        // Rows 9 to 41 hold the text line (9.5 to 40.5, widened for antialiasing). Every other
        // row, within a 3-pixel margin that clears the outline, must show only the plain box.
        for (int y = 2; y < 48; ++y)
        {
            if (y >= 9 && y <= 41)
                continue;

            for (int x = 3; x < 97; ++x)
                ASSERT_TRUE (testart::near (image.getPixelAt (x, y), plainBox))
                    << "text outside its line at " << x << ", " << y;
        }
    }
}

TEST (ValueWindow, BezelPictureFillsTheWindowAndPanelPictureLeavesNoBox)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto bezelColour = juce::Colour (0xff2060a0);

    struct Case
    {
        const char* resourceName;
        juce::Colour expectedCorner;
        juce::Colour expectedCentre;
    };

    const Case cases[] = {
        {"bezel_png", bezelColour, bezelColour}, // stretched over the whole window
        {"panel_png", juce::Colours::transparentBlack, juce::Colours::transparentBlack}, // the face frames it: no box
    };

    for (const auto& c : cases)
    {
        widgettest::TestSkin art;
        // An 8 x 4 picture, far smaller than the 100 x 50 window, so a matching corner shows it
        // was stretched.
        art.resource (c.resourceName, testart::solidPng (8, 4, bezelColour));
        kw::ValueWindow window ("Delay");
        window.skin = art.build();
        window.setSize (100, 50);

        const auto image = widgettest::paintedImage (window);
        // A bezel covers the whole window, corners included, while a panel picture leaves it fully
        // transparent.
        EXPECT_TRUE (testart::near (image.getPixelAt (0, 0), c.expectedCorner)) << c.resourceName;
        EXPECT_TRUE (testart::near (image.getPixelAt (99, 49), c.expectedCorner)) << c.resourceName;
        EXPECT_TRUE (testart::near (image.getPixelAt (50, 25), c.expectedCentre)) << c.resourceName;
    }
}
} // namespace
