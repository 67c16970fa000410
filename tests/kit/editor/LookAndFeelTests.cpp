/*
 * Tests the kit's look-and-feel. With a skin, the knob draws a film-strip frame, picked by
 * rounding with halves going to even, inset from the edge and veiled when disabled. Without a
 * skin, it draws a vector knob whose colours depend on value and enabled state. Combo box popups
 * open unscrolled when the list fits the editor, and menus take the editor as their parent.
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
// Red rises and blue falls by 50 per frame, from (30, 60, 220) for frame 0 to (230, 60, 20) for
// frame 4. Neighbouring frames are far outside near's default tolerance of 3.
juce::Colour frameColour (int frame)
{
    return juce::Colour ((juce::uint8) (30 + 50 * frame), 60, (juce::uint8) (220 - 50 * frame));
}

TEST (KitLook, KnobFilmStripFrameRoundsHalvesToEven)
{
    juce::ScopedJuceInitialiser_GUI gui;
    testart::ResourceSet art;
    // Five 10 by 10 frames side by side. The JSON tells the store the knob strip has five frames.
    art.add ("knob1x_png", testart::stripPng (10, 10, { frameColour (0), frameColour (1), frameColour (2), frameColour (3), frameColour (4) }));
    art.addText ("art_json", R"({ "frames": { "knob": 5 } })");

    kw::ArtStore store (art.source());
    auto skin = store.makeSkin();
    kw::LookAndFeel look;
    // Pointing the look at a skin is what switches the knob from vector drawing to the film strip.
    look.skin = &skin;
    juce::Slider slider;

    struct Case
    {
        float sliderPos;
        bool enabled;
        int expectedFrame;
    };

    // Frame is sliderPos times 4, the last frame index, rounded. For example 1.0 gives 4, and
    // 0.375 gives 1.5, which rounds to 2.
    const Case cases[] = {
        { 0.0f, true, 0 },
        { 1.0f, true, 4 },
        { 0.375f, true, 2 }, // 4 x 0.375 = 1.5: halves go to the even neighbour
        { 0.125f, true, 0 }, // 0.5 goes to 0
        { 0.625f, true, 2 }, // 2.5 goes to 2
    };

    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 60, 60, true);
        juce::Graphics g (image);
        look.drawRotarySlider (g, 0, 0, 60, 60, c.sliderPos, -2.5f, 2.5f, slider);
        // The centre pixel lies well inside the stretched frame, so it carries that frame's colour
        // alone.
        EXPECT_TRUE (testart::near (image.getPixelAt (30, 30), frameColour (c.expectedFrame))) << c.sliderPos;
        EXPECT_EQ (image.getPixelAt (3, 30).getAlpha(), 0) << "the knob area is inset by 6";
    }

    // A disabled knob with art gets a dark veil over the picture.
    slider.setEnabled (false);
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (image);
    look.drawRotarySlider (g, 0, 0, 60, 60, 1.0f, -2.5f, 2.5f, slider);
    // Expected result: the background colour at 55% alpha laid over frame 4's colour.
    const auto veiled = frameColour (4).overlaidWith (kw::palette::background.withAlpha (0.55f));
    EXPECT_TRUE (testart::near (image.getPixelAt (30, 30), veiled));
}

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
        look.drawRotarySlider (g, 0, 0, 100, 100, sliderPos, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, slider);
        return image.getPixelAt (x, y);
    };

    // (9, 50) is the track's start, so the dark track shows at zero and the accent arc covers it
    // at full value.
    EXPECT_TRUE (testart::near (paintedAt (0.0f, 9, 50), kw::palette::accentDark, 8));
    EXPECT_TRUE (testart::near (paintedAt (1.0f, 9, 50), kw::palette::accent, 8));

    slider.setEnabled (false);
    // Disabled, the same point turns to the outline colour at zero and the dim text colour at full
    // value.
    EXPECT_TRUE (testart::near (paintedAt (0.0f, 9, 50), kw::palette::outline, 8));
    EXPECT_TRUE (testart::near (paintedAt (1.0f, 9, 50), kw::palette::textDim, 8));
}

class PlainEditor : public kw::EditorBase
{
public:
    // The base is given 720 by 480, and the test later resizes the editor to 720 by 300.
    explicit PlainEditor (juce::AudioProcessor& p) : kw::EditorBase (p, 720, 480) {}
};

TEST (KitLook, ComboListsThatFitTheEditorOpenUnscrolledAndMenusStayInside)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;
    PlainEditor editor (processor);
    editor.setSize (720, 300);

    juce::ComboBox box;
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
    for (const auto& c : { Case { 10, 0 }, Case { 14, 3 } })
    {
        box.clear();
        for (int i = 1; i <= c.items; ++i)
            box.addItem ("item " + juce::String (i), i);
        // With 14 items the list does not fit, so item id 3 is the one the menu must show. With 10
        // items 0 comes back, meaning no scrolling is needed.
        box.setSelectedId (3, juce::dontSendNotification);

        const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getItemThatMustBeVisible(), c.expectedMustBeVisible) << c.items;
        EXPECT_EQ (options.getInitiallySelectedItemId(), 3);
        // The box lies inside the editor, so the editor is found as the menu's parent.
        EXPECT_EQ (look.getParentComponentForMenuOptions (options), &editor);
    }

    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&editor)), &editor);
    // With no target component there is no parent to find.
    EXPECT_EQ (look.getParentComponentForMenuOptions (juce::PopupMenu::Options()), nullptr);

    editor.removeChildComponent (&box);
}
} // namespace
