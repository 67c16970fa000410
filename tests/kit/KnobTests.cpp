/*
 * Tests for kw::Knob, a captioned rotary slider bound by ID to a parameter in the TestProcessor's
 * tree. Each test builds a knob, sometimes hands it a skin that widgettest::TestSkin assembles
 * from named pictures and JSON descriptions, and then checks binding, layout, rotary angles or the
 * hover read-out. Without its knob picture the knob stays plain, with a visible caption, an
 * editable text box below and an inactive read-out. With the picture the text box goes and the
 * read-out window shows while the mouse is over the knob.
 */
#include "TestProcessor.h"
#include "WidgetTestSupport.h"

#include "kit/Knob.h"

#include <gtest/gtest.h>

namespace
{
// The kit's common description: the knob turns from -150 to +150 degrees.
constexpr const char* kCommonDescription = R"({ "knob": { "startDegrees": -150, "endDegrees": 150 } })";

// gui is declared before processor, so JUCE's GUI support is set up before the processor is built
// and is torn down after it.
class KnobTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;

    juce::RangedAudioParameter& level() { return *processor.parameterTree.getParameter ("level"); }
    // The host speaks in normalised 0..1 values, so the plain value is converted first and tests
    // can name values in the parameter's own units.
    void setLevelFromHost (float value) { level().setValueNotifyingHost (level().convertTo0to1 (value)); }

    // The state every unskinned or wrongly skinned knob must return to: caption shown, a 72 by 18
    // editable text box below the slider, and a read-out that is neither active nor visible.
    static void expectPlainKnob (kw::Knob& knob)
    {
        auto& slider = knob.getSlider();
        EXPECT_TRUE (knob.getLabel().isVisible());
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_EQ (slider.getTextBoxWidth(), 72);
        EXPECT_EQ (slider.getTextBoxHeight(), 18);
        EXPECT_TRUE (slider.isTextBoxEditable());
        EXPECT_FALSE (knob.isValueWindowActive());
        EXPECT_FALSE (knob.getValueWindow().isVisible());
    }

    // A press event with no modifiers at the knob, handed straight to mouseEnter or mouseExit
    // instead of going through a window peer.
    static juce::MouseEvent mouseOver (kw::Knob& knob) { return widgettest::pressOn (knob, {}); }
};

TEST_F (KnobTest, UnknownParameterGivesAWorkingUnboundSliderWithCaption)
{
    kw::Knob knob (processor.parameterTree, "no-such-parameter", "Ghost");
    knob.setSize (100, 118);

    EXPECT_FALSE (knob.isBound());
    EXPECT_EQ (knob.getLabel().getText(), "Ghost");
    EXPECT_EQ (knob.getSlider().getTitle(), "Ghost");
    EXPECT_EQ (knob.getSlider().getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_TRUE (knob.getSlider().isVisible());
    expectPlainKnob (knob);

    // 7 lies above the level parameter's maximum of 1.0 checked in the next test, so reading it
    // back unchanged shows the slider kept JUCE's default range and no binding.
    knob.getSlider().setValue (7.0);
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 7.0) << "JUCE's own 0..10 range, bound to nothing";
}

TEST_F (KnobTest, SliderAndParameterFollowEachOther)
{
    kw::Knob knob (processor.parameterTree, "level", "Level");
    auto& slider = knob.getSlider();

    ASSERT_TRUE (knob.isBound());
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 1.0);

    setLevelFromHost (0.25f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.25);

    // Synchronous notification makes the slider pass the change on to the parameter before the
    // next line reads it back.
    slider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (level().convertFrom0to1 (level().getValue()), 0.75f);
}

TEST_F (KnobTest, LayoutPutsCaptionOnTopAndReadOutInTheLowerMiddle)
{
    struct Case
    {
        bool showLabel;
        int width, height;
        juce::Rectangle<int> label, slider, valueWindow;
    };

    // The read-out is 62% of the slider's width, centred, with its top at 60% and its height at
    // 24% of the slider's height. With a caption: 0.62 × 100 = 62 at x = 19, y = 18 + 60 = 78,
    // height 24. For 40 by 10: 24.8 rounds to 25 and x = 7.6 rounds to 8.
    const Case cases[] = {
        {true, 100, 118, {0, 0, 100, 18}, {0, 18, 100, 100}, {19, 78, 62, 24}},
        {false, 100, 118, {}, {0, 0, 100, 118}, {19, 71, 62, 28}},      // 70.8 and 28.32 rounded
        {true, 40, 10, {0, 0, 40, 10}, {0, 10, 40, 0}, {8, 10, 25, 0}}, // shorter than a caption
    };

    for (const auto& c : cases)
    {
        kw::Knob knob (processor.parameterTree, "level", "Level");
        knob.setShowLabel (c.showLabel);
        knob.setSize (c.width, c.height);

        // A hidden caption's bounds are not part of the layout, so they are checked only when it
        // is shown.
        if (c.showLabel)
        {
            EXPECT_EQ (knob.getLabel().getBounds(), c.label);
        }

        EXPECT_EQ (knob.getSlider().getBounds(), c.slider) << c.width << "x" << c.height;
        EXPECT_EQ (knob.getValueWindow().getBounds(), c.valueWindow) << c.width << "x" << c.height;
    }
}

TEST_F (KnobTest, KnobPictureTakesTheAnglesFromTheFaceDescription)
{
    // 2π as a float, the upper bound for a start angle that has been brought into one turn.
    constexpr float kTwoPi = 6.2831855f;

    struct Case
    {
        const char* description;
        bool expectExact;
        float start, end;
        bool stopAtEnd;
    };

    // Before the skin the slider turns from 1 to 2 radians and does not stop at the end.
    const Case cases[] = {
        {kCommonDescription, true, 3.6651917f, 8.9011793f, true}, // 210 to 510 degrees
        {R"({ "knob": { "startDegrees": -150 } })", true, 1.0f, 2.0f,
         true}, // no end: the slider's own angles, stopping
        {R"({ "knob": { "startDegrees": 30, "endDegrees": 30 } })", true, 1.0f, 2.0f, false}, // no span: untouched
        {R"({ "knob": { "startDegrees": -1e30, "endDegrees": 1e30 } })", false, 0.0f, 0.0f,
         true}, // absurd: kept in range
    };

    // Kit degrees are shifted by a whole turn into JUCE's range: -150 + 360 = 210 and 150 + 360 =
    // 510, which keeps the end above the start.
    for (const auto& c : cases)
    {
        widgettest::TestSkin art;
        auto* skin = art.picture ("knob_png").json ("common_json", c.description).build();

        kw::Knob knob (processor.parameterTree, "level", "Level");
        // Known angles of 1 and 2 radians with no stop at the end make it visible which cases
        // leave the angles alone. stopAtEnd turning true with no end angle shows the picture sets
        // it even then.
        knob.getSlider().setRotaryParameters (1.0f, 2.0f, false);
        knob.setSkin (skin);

        const auto angles = knob.getSlider().getRotaryParameters();
        EXPECT_EQ (angles.stopAtEnd, c.stopAtEnd) << c.description;

        if (c.expectExact)
        {
            EXPECT_FLOAT_EQ (angles.startAngleRadians, c.start) << c.description;
            EXPECT_FLOAT_EQ (angles.endAngleRadians, c.end) << c.description;
        }
        else
        {
            // Absurd angles are only checked for lying in range, not for their exact values.
            EXPECT_GE (angles.startAngleRadians, 0.0f);
            EXPECT_LT (angles.startAngleRadians, kTwoPi);
            EXPECT_GT (angles.endAngleRadians, angles.startAngleRadians);
            EXPECT_LT (angles.endAngleRadians, 2.0f * kTwoPi) << "JUCE takes rotary angles below two turns";
        }
    }
}

TEST_F (KnobTest, KnobPictureHidesTheTextBoxAndPanelPictureHidesTheCaption)
{
    for (const bool withPanel : {false, true})
    {
        widgettest::TestSkin art;
        art.picture ("knob_png");
        if (withPanel)
            art.picture ("panel_png");

        kw::Knob knob (processor.parameterTree, "level", "Level");
        knob.setSize (100, 118);
        knob.setSkin (art.build());

        EXPECT_TRUE (knob.hasKnobArt());
        EXPECT_TRUE (knob.isValueWindowActive());
        // The slider records which art name the knob looks for under kwKnobArt. The name is "knob"
        // when none is given.
        EXPECT_EQ (knob.getSlider().getProperties()["kwKnobArt"].toString(), "knob");
        EXPECT_EQ (knob.getSlider().getTextBoxPosition(), juce::Slider::NoTextBox);
        // A panel picture hides the caption and gives the slider the knob's full 118 pixels of
        // height.
        EXPECT_EQ (knob.getLabel().isVisible(), !withPanel);
        EXPECT_EQ (knob.getSlider().getBounds(),
                   withPanel ? juce::Rectangle<int> (0, 0, 100, 118) : juce::Rectangle<int> (0, 18, 100, 100));
    }
}

TEST_F (KnobTest, WithoutItsPictureTheKnobStaysPlain)
{
    widgettest::TestSkin art;
    auto* skin = art.picture ("knob_png").picture ("dial_png").json ("common_json", kCommonDescription).build();
    kw::Knob knob (processor.parameterTree, "level", "Level");
    knob.setSize (100, 118);

    // The property records the requested name even though no picture exists for it, so the knob
    // falls back to the plain state.
    knob.setSkin (skin, "lever"); // the store has no "lever"
    EXPECT_EQ (knob.getSlider().getProperties()["kwKnobArt"].toString(), "lever");
    expectPlainKnob (knob);
    knob.mouseEnter (mouseOver (knob));
    EXPECT_FALSE (knob.getValueWindow().isVisible()) << "the read-out never shows without the picture";

    // The same skin with the name "dial" finds dial_png, so the read-out becomes active.
    knob.setSkin (skin, "dial");
    EXPECT_TRUE (knob.isValueWindowActive());
    knob.mouseEnter (mouseOver (knob));
    ASSERT_TRUE (knob.getValueWindow().isVisible());

    // A null skin returns the knob to the plain state after it has been skinned.
    knob.setSkin (nullptr);
    expectPlainKnob (knob);
}

TEST_F (KnobTest, HoverReadOutShowsAndFollowsTheValue)
{
    widgettest::TestSkin art;
    kw::Knob knob (processor.parameterTree, "level", "Level");
    knob.setSize (100, 118);
    knob.setSkin (art.picture ("knob_png").build());
    auto& window = knob.getValueWindow();

    knob.mouseEnter (mouseOver (knob));
    ASSERT_TRUE (window.isVisible());
    EXPECT_EQ (window.getText(), knob.getSlider().getTextFromValue (0.5));
    EXPECT_EQ (window.getDescription(), "Level: " + window.getText());
    EXPECT_EQ (window.getTitle(), "Level");

    // The read-out follows a host change while it is shown, not only when it first appears.
    setLevelFromHost (0.25f);
    EXPECT_EQ (window.getText(), knob.getSlider().getTextFromValue (0.25));
    EXPECT_NE (window.getText(), knob.getSlider().getTextFromValue (0.5));

    knob.mouseExit (mouseOver (knob)); // the mouse is over nothing of the knob's
    EXPECT_FALSE (window.isVisible());

    // Turning hover off deactivates the read-out even though the knob picture is still present.
    knob.setShowValueOnHover (false);
    EXPECT_FALSE (knob.isValueWindowActive());
    knob.mouseEnter (mouseOver (knob));
    EXPECT_FALSE (window.isVisible());

    knob.setShowValueOnHover (true);
    knob.mouseEnter (mouseOver (knob));
    EXPECT_TRUE (window.isVisible());
}
} // namespace
