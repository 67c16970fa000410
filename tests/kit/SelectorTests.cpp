/*
 * Tests kw::Selector, a combo box that can step to the next item on a left click instead of
 * opening its menu, covering wrap-around, notification, right clicks and an empty list. Then it
 * checks binding to a choice parameter through a ComboBoxAttachment in both directions. Finally it
 * checks the skin picture, a strip whose frame follows the selected item, and the text colour set
 * with and without art.
 */
#include "TestProcessor.h"
#include "WidgetTestSupport.h"

#include "kit/Palette.h"
#include "kit/Selector.h"

#include <gtest/gtest.h>

namespace
{
// Modifier sets for a synthetic left or right mouse press built by widgettest::pressOn.
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Item ids run from 1 while indices run from 0, so item i has id i + 1.
void addItems (kw::Selector& selector, int count)
{
    for (int i = 0; i < count; ++i)
        selector.addItem ("item " + juce::String (i), i + 1);
}

TEST (Selector, ClickCyclingStepsToTheNextItemAtOnce)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        // In these cases mode 1 steps on each click and mode 0 behaves as an ordinary combo box.
        int mode;
        juce::ModifierKeys mods;
        int selectedBefore; // -1: nothing
        int expectedAfter;
        bool expectMenu;
    };

    const Case cases[] = {
        {1, leftButton, 2, 0, false},                                 // wraps round
        {1, leftButton, 0, 1, false},  {1, leftButton, -1, 0, false}, // nothing selected: the first item
        {1, rightButton, 2, 2, false},                                // a right click changes nothing and opens no menu
        {0, leftButton, 1, 1, true},                                  // an ordinary combo box opens its menu
    };

    for (const auto& c : cases)
    {
        kw::Selector selector ("Shape", c.mode);
        selector.setSize (80, 24);
        addItems (selector, 3);
        // An index of -1 leaves nothing selected.
        selector.setSelectedItemIndex (c.selectedBefore, juce::dontSendNotification);

        int changes = 0;
        selector.onChange = [&changes] { ++changes; };
        // mouseDown is called directly with no message loop running, so any change and its
        // notification must happen inside the call.
        selector.mouseDown (widgettest::pressOn (selector, c.mods));

        EXPECT_EQ (selector.getSelectedItemIndex(), c.expectedAfter) << c.mode << " from " << c.selectedBefore;
        // Exactly one notification when the index moves, none when it stays.
        EXPECT_EQ (changes, c.expectedAfter != c.selectedBefore ? 1 : 0) << "notified before the press returns";
        EXPECT_EQ (selector.isPopupActive(), c.expectMenu);
        // Closes any menu the case opened before the selector is destroyed.
        selector.hidePopup();
    }

    // With no items a click has nothing to step to, so the index stays at -1. The constructor's
    // first argument becomes the title and description but not the component name.
    kw::Selector empty ("Shape", kw::Selector::kClickCycles);
    empty.mouseDown (widgettest::pressOn (empty, leftButton));
    EXPECT_EQ (empty.getSelectedItemIndex(), -1);
    EXPECT_EQ (empty.getTitle(), "Shape");
    EXPECT_EQ (empty.getDescription(), "Shape");
    EXPECT_TRUE (empty.getName().isEmpty());
}

TEST (Selector, BoundToAChoiceParameterBothWays)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;
    auto& trio = *processor.parameterTree.getParameter ("trio");

    kw::Selector selector ("Trio", kw::Selector::kClickCycles);
    // Item ids 1 to 3 match the choices A, B and C, which the attachment pairs with parameter
    // indices 0 to 2.
    selector.addItemList (trio.getAllValueStrings(), 1);
    juce::AudioProcessorValueTreeState::ComboBoxAttachment attachment (processor.parameterTree, "trio", selector);
    EXPECT_EQ (selector.getSelectedItemIndex(), 0);

    // A host-side change of the choice to index 2, which is C.
    trio.setValueNotifyingHost (trio.convertTo0to1 (2.0f));
    EXPECT_EQ (selector.getSelectedItemIndex(), 2) << "the host's change shows";

    // A click at the last item wraps to the first and writes index 0 back to the parameter.
    selector.mouseDown (widgettest::pressOn (selector, leftButton));
    EXPECT_EQ (selector.getSelectedItemIndex(), 0);
    EXPECT_FLOAT_EQ (trio.convertFrom0to1 (trio.getValue()), 0.0f) << "the click reaches the parameter";
}

TEST (Selector, PictureShowsTheSelectedItemsFrame)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::Colour first (0xff3050c0), second (0xffc05030), third (0xff30c050);

    struct Case
    {
        const char* description; // "" for none
        int items;
        int selected;
        juce::Colour left, right; // at the selector's left and right quarter
    };

    // With no items and no frame count the strip is drawn whole, so the left and right quarters
    // show the first and third frames; otherwise a single frame fills the selector.
    const Case cases[] = {
        {"", 0, -1, first, third},                                  // no items, no count: the whole strip is one frame
        {"", 3, 1, second, second},                                 // one frame per item
        {"", 3, -1, first, first},                                  // nothing selected: frame 0
        {R"({ "frames": { "selector": 3 } })", 5, 4, third, third}, // item beyond the strip: its last frame
    };

    for (const auto& c : cases)
    {
        widgettest::TestSkin art;
        art.resource ("selector_png", testart::stripPng (10, 10, {first, second, third}));
        // Tests for a non-empty description by its first character.
        if (*c.description != 0)
            art.json ("art_json", c.description);

        kw::Selector selector ("Shape", 0);
        selector.setSize (90, 30);
        addItems (selector, c.items);
        selector.setSelectedItemIndex (c.selected, juce::dontSendNotification);
        selector.setSkin (art.build());

        // The selector picture alone is enough for the selector to report art.
        ASSERT_TRUE (selector.hasArt());
        // With art the combo's own text colour is transparent, so only the picture shows.
        EXPECT_EQ (selector.findColour (juce::ComboBox::textColourId), juce::Colours::transparentBlack);

        const auto image = widgettest::paintedImage (selector);
        EXPECT_TRUE (testart::near (image.getPixelAt (10, 15), c.left)) << c.items << " items, selected " << c.selected;
        EXPECT_TRUE (testart::near (image.getPixelAt (80, 15), c.right))
            << c.items << " items, selected " << c.selected;
    }

    widgettest::TestSkin noSelectorArt;
    kw::Selector selector ("Shape", 0);
    // A skin holding only a knob picture gives the selector no art, and its text keeps the palette
    // colour.
    selector.setSkin (noSelectorArt.picture ("knob_png").build());
    EXPECT_FALSE (selector.hasArt());
    EXPECT_EQ (selector.findColour (juce::ComboBox::textColourId), kw::palette::text);
}
} // namespace
