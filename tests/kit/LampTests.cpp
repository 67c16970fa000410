/*
 * Tests for kw::Lamp, a status light that ignores the mouse and whose integer state chooses a
 * palette colour, or a frame of a lamp_png film strip when the skin has one. Its description joins
 * its name with the text given to setState, and a repaint counter checks that a call changing
 * neither state nor text does not repaint.
 */
#include "WidgetTestSupport.h"

#include "kit/Lamp.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
// Each frame gets its own colour, so the centre pixel tells which frame was drawn. The channels
// stay within 0..255 for frames 0 to 4.
juce::Colour frameColour (int frame)
{
    return juce::Colour ((juce::uint8) (40 + 50 * frame), 90, (juce::uint8) (200 - 50 * frame));
}

TEST (Lamp, DescriptionAndRepaintsFollowStateAndText)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::Lamp lamp ("Sync");
    lamp.setSize (20, 20);
    EXPECT_EQ (lamp.getDescription(), "Sync: off");
    bool takesClicks = true, childrenTakeClicks = true;
    lamp.getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks || childrenTakeClicks);

    auto& counter = widgettest::RepaintCounter::attachTo (lamp);

    // An empty text still reads as "off" whatever the state, yet the change of state alone
    // repaints.
    lamp.setState (2, {});
    EXPECT_EQ (lamp.getState(), 2);
    EXPECT_EQ (lamp.getDescription(), "Sync: off");
    EXPECT_EQ (counter.repaints, 1) << "the state changed though the description did not";

    lamp.setState (2, {});
    EXPECT_EQ (counter.repaints, 1) << "nothing changed: nothing happens";

    lamp.setState (2, "locked");
    EXPECT_EQ (lamp.getDescription(), "Sync: locked");
    EXPECT_EQ (counter.repaints, 2);

    EXPECT_EQ (lamp.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::staticText);
}

TEST (Lamp, PlainLampShowsEachStateInItsColourWithAHaloWhenLit)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        int state;
        juce::Colour colour;
    };

    // States 0 to 2 have their own colours. Both larger and negative states fall back to the
    // accent colour.
    const Case cases[] = {
        {0, kw::palette::outline}, {1, kw::palette::warn},   {2, kw::palette::good},
        {3, kw::palette::accent},  {7, kw::palette::accent}, {-1, kw::palette::accent},
    };

    // 100 by 50: d = 50, the lamp is 38 across from x = 31, its halo reaches 7 further.
    for (const auto& c : cases)
    {
        kw::Lamp lamp ("Sync");
        lamp.setSize (100, 50);
        lamp.setState (c.state, {});
        const auto image = widgettest::paintedImage (lamp);

        EXPECT_TRUE (testart::near (image.getPixelAt (50, 25), c.colour)) << c.state;
        // The halo reaches from 31 − 7 = 24, so x = 20 lies outside everything drawn.
        EXPECT_EQ (image.getPixelAt (20, 25).getAlpha(), 0) << c.state << ": centred across the width";

        const auto inHalo = image.getPixelAt (27, 25); // left of the lamp's rim, inside the halo
        if (c.state == 0)
        {
            EXPECT_EQ (inHalo.getAlpha(), 0);
        }
        else
        {
            // When lit, the halo is the state's colour at quarter alpha. State 0 draws no halo.
            EXPECT_TRUE (testart::near (inHalo, c.colour.withAlpha (0.25f), 4)) << c.state;
        }
    }
}

TEST (Lamp, FilmStripShowsTheStatesFrame)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        const char* description; // "" for none
        int frames;              // in the picture
        int state;
        int expectedFrame; // -1: drawn plainly
    };

    // Out-of-range states, above or below, show the last frame. With no description the 30 by 10
    // strip yields three frames. 1e12 frames would make each frame too narrow, so the lamp is
    // drawn plainly in accent, the colour for state 3.
    const Case cases[] = {
        {"", 3, 1, 1},
        {"", 3, 7, 2}, // state 3 on a three-frame strip: the last frame
        {R"({ "frames": { "lamp": 4 } })", 4, 7, 3},
        {R"({ "frames": { "lamp": 4 } })", 4, -5, 3},
        {R"({ "frames": { "lamp": 1e12 } })", 4, 3, -1}, // frames too narrow to draw: the plain lamp
    };

    for (const auto& c : cases)
    {
        std::vector<juce::Colour> colours;
        for (int i = 0; i < c.frames; ++i)
            colours.push_back (frameColour (i));

        widgettest::TestSkin art;
        art.resource ("lamp_png", testart::stripPng (10, 10, colours));
        // The JSON is added only when the case gives a non-empty description.
        if (*c.description != 0)
            art.json ("art_json", c.description);

        kw::Lamp lamp ("Sync");
        lamp.skin = art.build();
        lamp.setSize (30, 30);
        lamp.setState (c.state, {});
        const auto image = widgettest::paintedImage (lamp);

        const auto expected = c.expectedFrame >= 0 ? frameColour (c.expectedFrame) : kw::palette::accent;
        EXPECT_TRUE (testart::near (image.getPixelAt (15, 15), expected)) << c.description << " state " << c.state;
    }
}
} // namespace
