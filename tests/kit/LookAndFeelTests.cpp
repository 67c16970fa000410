/*
 * Tests for the kit's look-and-feel. Each test builds a tiny art set in memory, turns it into a
 * skin through an ArtStore, points a LookAndFeel at it, paints into an image and then probes
 * single pixels. A film-strip knob picks its frame from the slider position, rounding ties to
 * even, and is veiled when disabled. Buttons, toggles and a single rotating knob picture are
 * checked case by case. A knob with no skin falls back to vector drawing in palette colours.
 * Combo-box popup options are checked against the editor's height.
 */
#include "TestArt.h"
#include "TestProcessor.h"

#include "kit/ArtStore.h"
#include "kit/EditorBase.h"
#include "kit/KitLookAndFeel.h"
#include "kit/Palette.h"
#include "kit/Skin.h"

#include <gtest/gtest.h>

namespace
{
// Gives each strip frame its own colour so one pixel shows which frame was drawn: frame 0 is (30,
// 60, 220) and frame 4 is (230, 60, 20), so every channel stays within 0 to 255 for frames 0 to 4.
juce::Colour frameColour (int frame)
{
    return juce::Colour ((juce::uint8) (30 + 50 * frame), 60, (juce::uint8) (220 - 50 * frame));
}

TEST (KitLook, KnobFilmStripFrameRoundsHalvesToEven)
{
    // Declared first so it is destroyed last, after every image, Graphics and component in the
    // test.
    juce::ScopedJuceInitialiser_GUI gui;
    testart::ResourceSet art;
    art.add ("knob1x_png",
             testart::stripPng (10, 10,
                                {frameColour (0), frameColour (1), frameColour (2), frameColour (3), frameColour (4)}));
    // Five frames in the description, so the expected frame index is the slider position times 4.
    art.addText ("art_json", R"({ "frames": { "knob": 5 } })");

    kw::ArtStore store (art.source());
    auto skin = store.makeSkin();
    kw::LookAndFeel look;
    // The look holds a plain pointer to the local skin, which is declared earlier and so outlives
    // the look.
    look.skin = &skin;
    juce::Slider slider;

    struct Case
    {
        float sliderPos;
        bool enabled;
        int expectedFrame;
    };

    const Case cases[] = {
        {0.0f, true, 0},   {1.0f, true, 4}, {0.375f, true, 2}, // 4 x 0.375 = 1.5: halves go to the even neighbour
        {0.125f, true, 0},                                     // 0.5 goes to 0
        {0.625f, true, 2},                                     // 2.5 goes to 2
    };

    for (const auto& c : cases)
    {
        // A fresh transparent image per case, so pixels outside the knob area stay at alpha 0.
        juce::Image image (juce::Image::ARGB, 60, 60, true);
        juce::Graphics g (image);
        // The start and end angles are passed, but the expected frame here depends only on
        // sliderPos.
        look.drawRotarySlider (g, 0, 0, 60, 60, c.sliderPos, -2.5f, 2.5f, slider);
        // The centre pixel (30, 30) lies inside the inset knob area, so it shows the chosen
        // frame's colour.
        EXPECT_TRUE (testart::near (image.getPixelAt (30, 30), frameColour (c.expectedFrame))) << c.sliderPos;
        EXPECT_EQ (image.getPixelAt (3, 30).getAlpha(), 0) << "the knob area is inset by 6";
    }

    // A disabled knob with art gets a dark veil over the picture.
    slider.setEnabled (false);
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (image);
    look.drawRotarySlider (g, 0, 0, 60, 60, 1.0f, -2.5f, 2.5f, slider);
    // The expected veil is the palette background at 55 % alpha laid over frame 4's colour.
    const auto veiled = frameColour (4).overlaidWith (kw::palette::background.withAlpha (0.55f));
    EXPECT_TRUE (testart::near (image.getPixelAt (30, 30), veiled));
}

// The look's picture paths, painted on a tiny art set: a button film strip (frame 0 off, 1 on or pressed, 2 hovered
// while off when the strip has three), a toggle strip with a faint wash while hovered (not pressed) and its words
// written only when no panel picture carries them, and a single knob picture, a dark disc with a bright mark at the
// top, turned by the value from -135 to +135 degrees.
TEST (KitLook, DrawsButtonsTogglesAndKnobsFromTheirPictures)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // Distinct solid colours for each button frame (off, on, hovered) and each toggle frame (off,
    // on), so a probed pixel names the frame that was drawn.
    const juce::Colour buttonFrames[] = {juce::Colour (0xff204080u), juce::Colour (0xff30a030u),
                                         juce::Colour (0xffa03030u)};
    const juce::Colour toggleFrames[] = {juce::Colour (0xff303030u), juce::Colour (0xff6060c0u)};
    const juce::Colour disc (0xff282828u), mark (0xfff0f0f0u);
    // The hover wash is palette text at 8 % alpha laid over a frame.
    const auto wash = [] (juce::Colour c) { return c.overlaidWith (kw::palette::text.withAlpha (0.08f)); };

    // A 20 x 20 knob picture with a 4 x 5 mark centred across its top, so its turn can be read
    // from where the mark lands.
    juce::Image knobPicture (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (knobPicture);
        g.fillAll (disc);
        g.setColour (mark);
        g.fillRect (8, 1, 4, 5);
    }
    juce::MemoryOutputStream knobPng;
    juce::PNGImageFormat().writeImageToStream (knobPicture, knobPng);

    enum class Part
    {
        button,
        toggle,
        knob
    };
    struct Case
    {
        const char* what;
        Part part;
        // Written into the description as the button strip's frame count; 2 leaves out the hovered
        // frame, so a hovered button falls back to frame 0.
        int buttonFrameCount;
        bool panel, on, highlighted, down;
        float value;
        juce::Point<int> probe;
        juce::Colour expected;
        bool words;
    };

    // A 60 x 30 button or toggle, probed away from its words; a 60 x 60 knob whose picture fills (6, 6, 48, 48), so
    // the mark sits 16.8 pixels from the centre (30, 30).
    // clang-format off
    const Case cases[] = {
        { "button off", Part::button, 3, false, false, false, false, 0, { 5, 5 }, buttonFrames[0], false },
        { "button off, hovered", Part::button, 3, false, false, true, false, 0, { 5, 5 }, buttonFrames[2], false },
        { "button on", Part::button, 3, false, true, false, false, 0, { 5, 5 }, buttonFrames[1], false },
        { "button on, hovered", Part::button, 3, false, true, true, false, 0, { 5, 5 }, buttonFrames[1], false },
        { "button pressed", Part::button, 3, false, false, true, true, 0, { 5, 5 }, buttonFrames[1], false },
        { "two-frame button hovered", Part::button, 2, false, false, true, false, 0, { 5, 5 }, buttonFrames[0], false },
        { "toggle off", Part::toggle, 3, true, false, false, false, 0, { 5, 3 }, toggleFrames[0], false },
        { "toggle on", Part::toggle, 3, true, true, false, false, 0, { 5, 3 }, toggleFrames[1], false },
        { "toggle hovered", Part::toggle, 3, true, false, true, false, 0, { 5, 3 }, wash (toggleFrames[0]), false },
        { "toggle hovered and pressed", Part::toggle, 3, true, false, true, true, 0, { 5, 3 }, toggleFrames[0], false },
        { "toggle without a panel", Part::toggle, 3, false, true, false, false, 0, { 5, 3 }, toggleFrames[1], true },
        { "knob at 0: mark lower left", Part::knob, 3, false, false, false, false, 0.0f, { 18, 42 }, mark, false },
        { "knob at 0: top is disc", Part::knob, 3, false, false, false, false, 0.0f, { 30, 14 }, disc, false },
        { "knob at 0.5: mark on top", Part::knob, 3, false, false, false, false, 0.5f, { 30, 14 }, mark, false },
        { "knob at 1: mark lower right", Part::knob, 3, false, false, false, false, 1.0f, { 42, 42 }, mark, false },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testart::ResourceSet art;
        art.add ("button1x_png", testart::stripPng (10, 10, {buttonFrames[0], buttonFrames[1], buttonFrames[2]}));
        art.add ("toggle1x_png", testart::stripPng (10, 10, {toggleFrames[0], toggleFrames[1]}));
        art.add ("knob1x_png", knobPng.getMemoryBlock());
        if (c.panel)
            art.add ("panel1x_png", testart::solidPng (4, 4, juce::Colours::black));
        // The description is built per case so the same three-frame button strip can be read as
        // two or three frames.
        art.addText ("art_json", "{ \"frames\": { \"button\": " + std::to_string (c.buttonFrameCount) + " } }");
        kw::ArtStore store (art.source());
        auto skin = store.makeSkin();
        kw::LookAndFeel look;
        look.skin = &skin;

        // Knobs are drawn 60 x 60, buttons and toggles 60 x 30.
        juce::Image image (juce::Image::ARGB, 60, c.part == Part::knob ? 60 : 30, true);
        juce::Graphics g (image);
        juce::TextButton button ("Go");
        juce::ToggleButton toggle ("Send");
        juce::Slider slider;
        switch (c.part)
        {
        case Part::button:
            button.setBounds (image.getBounds());
            button.setToggleState (c.on, juce::dontSendNotification);
            // hotpink is passed as the background colour, but every probe expects a picture frame
            // instead.
            look.drawButtonBackground (g, button, juce::Colours::hotpink, c.highlighted, c.down);
            break;
        case Part::toggle:
            toggle.setBounds (image.getBounds());
            toggle.setToggleState (c.on, juce::dontSendNotification);
            look.drawToggleButton (g, toggle, c.highlighted, c.down);
            break;
        case Part::knob:
            // ±2.3561945 radians is ±135 degrees. At 0 the mark turns -135 degrees from the top:
            // 16.8 × sin 135° ≈ 11.9, so it lands near (30 − 11.9, 30 + 11.9) = (18, 42). At 1 it
            // lands near (42, 42), and at 0.5 it stays near (30, 13), probed at (30, 14).
            look.drawRotarySlider (g, 0, 0, 60, 60, c.value, -2.3561945f, 2.3561945f, slider);
            break;
        }

        // On failure the actual pixel is printed with its alpha for comparison.
        EXPECT_TRUE (testart::near (image.getPixelAt (c.probe.x, c.probe.y), c.expected))
            << image.getPixelAt (c.probe.x, c.probe.y).toDisplayString (true);
        if (c.part == Part::toggle)
        {
            // The words go into the toggle less 2 pixels at the sides and 30 % of its height above and below.
            int lettered = 0;
            // With a height of 30, 30 % is 9 rows, so the word band is rows 9 to 20 and columns 2
            // to 57. Any pixel there that differs from the probed frame colour counts as
            // lettering.
            for (int y = 9; y < 21; ++y)
                for (int x = 2; x < 58; ++x)
                    lettered += testart::near (image.getPixelAt (x, y), c.expected) ? 0 : 1;
            // Lettering must appear exactly when the case expects words, which only the toggle
            // without a panel does.
            EXPECT_EQ (lettered > 0, c.words);
        }
    }
}

// With no skin the knob is drawn as vectors. The left end of its track shows the dark accent at 0
// and the full accent at 1; when disabled the same spot shows the outline and dim text colours.
TEST (KitLook, VectorKnobMarksTheValueOnlyAboveZero)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::LookAndFeel look; // no skin: plain drawing
    juce::Slider slider;

    // Start at 9 o'clock (-pi/2), end at 3 o'clock: the track's left end is at (6 + 3, 50) in a 100 x 100 slider.
    auto paintedAt = [&] (float sliderPos, int x, int y)
    {
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        look.drawRotarySlider (g, 0, 0, 100, 100, sliderPos, -juce::MathConstants<float>::halfPi,
                               juce::MathConstants<float>::halfPi, slider);
        return image.getPixelAt (x, y);
    };

    // A tolerance of 8 allows for antialiasing at the track's end.
    EXPECT_TRUE (testart::near (paintedAt (0.0f, 9, 50), kw::palette::accentDark, 8));
    EXPECT_TRUE (testart::near (paintedAt (1.0f, 9, 50), kw::palette::accent, 8));

    // Disabling switches both the unfilled track and the value arc to other palette colours.
    slider.setEnabled (false);
    EXPECT_TRUE (testart::near (paintedAt (0.0f, 9, 50), kw::palette::outline, 8));
    EXPECT_TRUE (testart::near (paintedAt (1.0f, 9, 50), kw::palette::textDim, 8));
}

// The popup options keep the selected item in view only when the list is too tall for the editor,
// and menus take the editor as their parent.
TEST (KitLook, ComboListsThatFitTheEditorOpenUnscrolledAndMenusStayInside)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;
    PlainEditor editor (processor);
    // A height of 300 is what the popup must fit in; the comment below takes 32 off it.
    editor.setSize (720, 300);

    juce::ComboBox box;
    // The box is put inside the editor so the menu has a top-level parent to find.
    editor.addAndMakeVisible (box);
    juce::Label label;
    label.setSize (100, 20);
    kw::LookAndFeel look;

    struct Case
    {
        int items;
        int expectedMustBeVisible;
    };

    // 10 x 20 + 2 x 2 + 8 = 212 fits in 300 - 32; 14 items need 292 and do not.
    for (const auto& c : {Case{10, 0}, Case{14, 3}})
    {
        // The list is rebuilt per case; ids start at 1, so id 3 is the third item.
        box.clear();
        for (int i = 1; i <= c.items; ++i)
            box.addItem ("item " + juce::String (i), i);
        box.setSelectedId (3, juce::dontSendNotification);

        const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
        // 0 means no item is forced into view, so the list opens at its top; when the list does
        // not fit, the selected id 3 must be kept visible.
        EXPECT_EQ (options.getItemThatMustBeVisible(), c.expectedMustBeVisible) << c.items;
        EXPECT_EQ (options.getInitiallySelectedItemId(), 3);
        // The menu's parent is the editor holding the box, so the menu stays inside it.
        EXPECT_EQ (look.getParentComponentForMenuOptions (options), &editor);
    }

    // A menu aimed directly at the editor also gets the editor as its parent.
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&editor)),
               &editor);
    // With no target component there is no parent to return.
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);

    editor.removeChildComponent (&box);
}
} // namespace
