/*
 * Tests kw::ButtonGroup, a set of radio buttons bound by id to a choice parameter of
 * TestProcessor, and kw::ArtButton, which paints a film-strip frame from its skin. The fixture
 * sets parameter values through setValueNotifyingHost as a host would, the click helper drives a
 * button through its own mouse handlers, and HostView counts the gestures and value changes the
 * host sees. Each ArtButton case builds a strip picture, an ArtEntry and a Skin, then samples one
 * painted pixel to tell which frame was drawn.
 */
#include "HostView.h"
#include "TestArt.h"
#include "TestProcessor.h"

#include "kit/ArtEntry.h"
#include "kit/ButtonGroup.h"
#include "kit/KitLookAndFeel.h"
#include "kit/Skin.h"

#include <gtest/gtest.h>

namespace
{
// A mouse click as the user makes it: press and release over the button.
void click (juce::Button& button)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The point (1, 1) lies on any button that has bounds of at least 2 x 2, so a group must be
    // laid out before it is clicked.
    const juce::Point<float> centre (1.0f, 1.0f);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent down (source, centre, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &button, &button, now, centre, now, 1, false);
    // The release has no modifiers and shares the press's position and time, so the pair makes a
    // single click of count 1.
    const juce::MouseEvent up (source, centre, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, now, centre, now, 1,
                               false);
    // Calling through Component& reaches mouseDown and mouseUp as the base's public virtuals, and
    // dispatch still lands in the button's handlers.
    auto& component = static_cast<juce::Component&> (button);
    component.mouseDown (down);
    component.mouseUp (up);
}

class ButtonGroupTest : public ::testing::Test
{
protected:
    // The GUI initialiser is declared first, so it is constructed before the processor and
    // destroyed after it.
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;

    juce::RangedAudioParameter& mode() { return *processor.parameterTree.getParameter ("mode"); }
    // Converts the plain choice index to the 0..1 range and notifies listeners, the same path host
    // automation takes to reach the group.
    void setModeFromHost (float plainValue) { mode().setValueNotifyingHost (mode().convertTo0to1 (plainValue)); }
};

TEST_F (ButtonGroupTest, FollowsTheParameterFromTheStart)
{
    // The value is set before the group exists, so the group must read the current value when it
    // is built.
    setModeFromHost (1.0f);
    kw::ButtonGroup group (processor.parameterTree, "mode", "Insert or send");

    ASSERT_EQ (group.getNumButtons(), 2);
    EXPECT_EQ (group.getButton (0)->getButtonText(), "Insert");
    EXPECT_EQ (group.getButton (1)->getButtonText(), "Send");
    // The description joins the group title and the choice text with ": ".
    EXPECT_EQ (group.getButton (1)->getDescription(), "Insert or send: Send");
    EXPECT_FALSE (group.getButton (0)->getToggleState());
    EXPECT_TRUE (group.getButton (1)->getToggleState());

    // Host automation reaches the buttons.
    setModeFromHost (0.0f);
    EXPECT_TRUE (group.getButton (0)->getToggleState());
    EXPECT_FALSE (group.getButton (1)->getToggleState());

    // A value that rounds to no button lights none.
    group.updateToggleStates (5.0f);
    EXPECT_FALSE (group.getButton (0)->getToggleState());
    EXPECT_FALSE (group.getButton (1)->getToggleState());
}

TEST_F (ButtonGroupTest, ClickSendsOneGestureOnlyWhenTheValueChanges)
{
    kw::ButtonGroup group (processor.parameterTree, "mode", "Insert or send");
    group.setBounds (0, 0, 200, 40);
    HostView counter (mode());

    click (*group.getButton (0)); // already on
    // Clicking the button that is already on must neither open a gesture nor change the value.
    EXPECT_EQ (counter.gestureBegins, 0);
    EXPECT_EQ (counter.valueChanges, 0);
    EXPECT_TRUE (group.getButton (0)->getToggleState());

    click (*group.getButton (1));
    EXPECT_EQ (counter.gestureBegins, 1);
    EXPECT_EQ (counter.gestureEnds, 1);
    EXPECT_EQ (counter.valueChanges, 1);
    // The normalised value is turned back into the plain index and rounded so it can be compared
    // with the button index.
    EXPECT_EQ (juce::roundToInt (mode().convertFrom0to1 (mode().getValue())), 1);
    EXPECT_TRUE (group.getButton (1)->getToggleState());
    EXPECT_FALSE (group.getButton (0)->getToggleState());

    click (*group.getButton (0));
    EXPECT_EQ (counter.gestureBegins, 2);
    EXPECT_EQ (counter.gestureEnds, 2);
    EXPECT_EQ (juce::roundToInt (mode().convertFrom0to1 (mode().getValue())), 0);
}

TEST_F (ButtonGroupTest, RadioGroupIdsCountUpAndAnUnknownParameterTakesNone)
{
    kw::ButtonGroup first (processor.parameterTree, "mode", "Mode");
    kw::ButtonGroup unknown (processor.parameterTree, "nosuchid", "Nothing");
    kw::ButtonGroup second (processor.parameterTree, "trio", "Trio");

    EXPECT_EQ (unknown.getNumButtons(), 0);
    EXPECT_EQ (unknown.getNumChildComponents(), 0);
    EXPECT_FALSE (unknown.isBound());
    unknown.setBounds (0, 0, 100, 20); // lays out nothing, and must not fail

    const auto firstId = first.getButton (0)->getRadioGroupId();
    EXPECT_GE (firstId, 39680); // the kit's counter starts at 39680, clear of the gearstick's ids
    // All buttons of one group share a single radio group id.
    EXPECT_EQ (first.getButton (1)->getRadioGroupId(), firstId);
    // second is exactly one above first although the unknown group was built between them, so a
    // group without a parameter takes no id.
    EXPECT_EQ (second.getButton (0)->getRadioGroupId(), firstId + 1);
}

TEST_F (ButtonGroupTest, SharesTheExtentWithTheRemainderToTheLaterButtons)
{
    struct Case
    {
        int width, height;
        bool vertical;
        juce::Rectangle<int> expected[3];
    };

    // 100 / 3 = 33 with 1 left over, which goes to the last button (34); 62 / 3 = 20 with 2 left,
    // which go to the last two (21 each); the third case is wider than tall, yet setVertical(true)
    // makes it a column of 30 / 3 = 10.
    const Case cases[] = {
        {100, 20, false, {{0, 0, 33, 20}, {33, 0, 33, 20}, {66, 0, 34, 20}}},
        {40, 62, false, {{0, 0, 40, 20}, {0, 20, 40, 21}, {0, 41, 40, 21}}}, // taller than wide: a column
        {90, 30, true, {{0, 0, 90, 10}, {0, 10, 90, 10}, {0, 20, 90, 10}}},
    };

    kw::ButtonGroup group (processor.parameterTree, "trio", "Trio");

    for (const auto& c : cases)
    {
        group.setVertical (c.vertical);
        group.setBounds (0, 0, c.width, c.height);
        // setBounds calls resized only when the size changes, so an explicit call lays out each
        // case after setVertical.
        group.resized();

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (group.getButton (i)->getBounds(), c.expected[i])
                << c.width << " x " << c.height << " button " << i;
    }
}

//==============================================================================
const juce::Colour kOff{0xff101010u}, kOn{0xff20a020u}, kHover{0xffa02020u};

// Paints through paintButton straight into an image and returns one pixel; because each strip
// frame is one of kOff, kOn and kHover, that pixel tells which frame was used.
juce::Colour paintedCentre (kw::ArtButton& button, bool highlighted, bool down)
{
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintButton (g, highlighted, down);
    // Just inside the left edge, clear of the text drawn in the middle.
    return image.getPixelAt (2, button.getHeight() / 2);
}

TEST (ArtButton, PicksTheFilmStripFrameForItsState)
{
    juce::ScopedJuceInitialiser_GUI gui;

    struct Case
    {
        int frames;
        bool toggled, highlighted, down;
        juce::Colour expected;
    };

    const Case cases[] = {
        {3, false, false, false, kOff}, {3, false, true, false, kHover}, // hovering an off button
        {3, true, true, false, kOn},                                     // hovering an on button stays on
        {3, false, true, true, kOn},                                     // pressed counts as on
        {2, false, true, false, kOff},                                   // no hover frame with two frames
        {2, true, false, false, kOn},
    };

    for (const auto& c : cases)
    {
        // The strip's frames run off, on, hover; resize drops the hover frame in the two-frame
        // cases.
        std::vector<juce::Colour> colours{kOff, kOn, kHover};
        colours.resize ((size_t)c.frames);
        const auto png = testart::stripPng (8, 4, colours);

        kw::ArtEntry strip;
        // The PNG bytes are registered as the density 1 variant of the strip entry.
        strip.setVariant (1, png.getData(), (int)png.getSize());
        kw::Skin skin;
        skin.button = &strip;
        const auto json = "{ \"frames\": { \"button\": " + juce::String (c.frames) + " } }";
        // The frame count the button uses comes from frames.button in the skin description.
        skin.description.addJson (json.toRawUTF8(), (int)json.getNumBytesAsUTF8());

        kw::ArtButton button ("Go");
        button.skin = &skin;
        button.setBounds (0, 0, 40, 20);
        // dontSendNotification sets the state without calling click listeners.
        button.setToggleState (c.toggled, juce::dontSendNotification);

        EXPECT_TRUE (testart::near (paintedCentre (button, c.highlighted, c.down), c.expected))
            << c.frames << " frames, on " << c.toggled << ", hover " << c.highlighted << ", down " << c.down;
    }
}

TEST (ArtButton, WithoutButtonArtPaintsLikeATextButton)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::LookAndFeel look;
    // The skin's button field is left at its default, so the ArtButton has no strip to draw.
    kw::Skin skinWithoutButtonArt;

    kw::ArtButton artButton ("Send");
    juce::TextButton textButton ("Send");

    // Both buttons get the same look-and-feel and size so their paintings can match pixel for
    // pixel.
    for (juce::Button* b : {(juce::Button*)&artButton, (juce::Button*)&textButton})
    {
        b->setLookAndFeel (&look);
        b->setBounds (0, 0, 60, 24);
    }
    artButton.skin = &skinWithoutButtonArt;

    juce::Image a (juce::Image::ARGB, 60, 24, true), t (juce::Image::ARGB, 60, 24, true);
    {
        juce::Graphics ga (a), gt (t);
        artButton.paintEntireComponent (ga, false);
        textButton.paintEntireComponent (gt, false);
    }

    // Every pixel of the 60 x 24 images must match exactly, and ASSERT stops at the first
    // difference.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (a.getPixelAt (x, y).getARGB(), t.getPixelAt (x, y).getARGB()) << x << ", " << y;

    artButton.setLookAndFeel (nullptr);
    textButton.setLookAndFeel (nullptr);
}
} // namespace
