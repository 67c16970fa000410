// The editor without a window: which children it builds on the face and without it, where it lays them out,
// what its keys do to the parameters and how many gestures reach the host.
#include "FaceTestSupport.h"

#include <ParameterIds.h>
#include <PluginEditor/FaceGeometry.h>
#include <PluginEditor/FallbackLayout.h>

#include <gtest/gtest.h>

#include <cmath>

using Probe = TarnwickEditorProbe;

namespace
{
// Members are built in the order declared and destroyed in reverse, so the JUCE GUI initialiser is
// up before the processor is made and is still up while the processor is torn down.
class EditorTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
    TarnwickProcessor processor;
};

// Returns -1 when child is not a child of parent; a higher index is a child added later, which
// JUCE paints above the lower ones.
int childIndex (juce::Component& parent, juce::Component& child)
{
    return parent.getIndexOfChildComponent (&child);
}

// On the face the gate, slider and both keys are children in rising order, so each paints over the
// one before, and the mode group is built but never added.
TEST_F (EditorTest, EmbeddedArtShowsTheFace)
{
    TarnwickEditor editor (processor);
    ASSERT_TRUE (editor.hasFaceArt());
    ASSERT_TRUE (Probe::hasFace (editor));

    auto& gate = Probe::gate (editor);
    auto& slider = Probe::slider (editor);
    const auto gateAt = childIndex (editor, gate);
    const auto sliderAt = childIndex (editor, slider);
    const auto insertAt = childIndex (editor, Probe::insertKey (editor));
    const auto sendAt = childIndex (editor, Probe::sendKey (editor));

    // With gateAt at least 0 and the three strict comparisons after it, all four indices are at
    // least 0, so all four controls are children.
    EXPECT_GE (gateAt, 0);
    EXPECT_LT (gateAt, sliderAt) << "each above the one before";
    EXPECT_LT (sliderAt, insertAt);
    EXPECT_LT (insertAt, sendAt);
    EXPECT_EQ (Probe::modeGroup (editor).getParentComponent(), nullptr);

    EXPECT_TRUE (gate.isFaceMode());
    EXPECT_EQ (gate.getBounds(), editor.designBox());
    EXPECT_EQ (&slider.getLookAndFeel(), &Probe::faceSliderLook (editor));
    EXPECT_FLOAT_EQ (Probe::faceSliderLook (editor).thumbFraction, 0.06829268f);
    EXPECT_TRUE (slider.getHelpText().endsWith ("the left and right arrow keys move it too."));
    // A click does not flip the key's own toggle state; the next test shows the state coming from
    // the mode parameter instead.
    EXPECT_FALSE (Probe::insertKey (editor).getClickingTogglesState());
}

TEST_F (EditorTest, AnyMissingFacePictureGivesTheFallback)
{
    // Each of these nine pictures is left out in turn, and the lack of any single one drops the
    // whole face.
    for (const auto* missing :
         {"tab", "keydown", "keyup", "boot", "bootweight", "lever", "knob", "knobshadow", "panel"})
    {
        SCOPED_TRACE (missing);
        TarnwickEditor editor (processor, facetest::embeddedArtWithout (missing));

        EXPECT_FALSE (editor.hasFaceArt());
        EXPECT_FALSE (Probe::hasFace (editor));
        EXPECT_EQ (Probe::gate (editor).getParentComponent(), &editor);
        EXPECT_EQ (Probe::slider (editor).getParentComponent(), &editor);
        EXPECT_EQ (Probe::modeGroup (editor).getParentComponent(), &editor);
        // In the fallback the two keys have no parent; the mode group, added to the editor, takes
        // their place.
        EXPECT_EQ (Probe::insertKey (editor).getParentComponent(), nullptr);
        EXPECT_EQ (Probe::sendKey (editor).getParentComponent(), nullptr);
        EXPECT_FALSE (Probe::gate (editor).isFaceMode());
        EXPECT_EQ (&Probe::slider (editor).getLookAndFeel(), &Probe::temperatureLook (editor));
    }
}

// Parameters are set before the editor exists: a plain mode of 1 opens on Send, and a blend of 80
// shows on the tab, the slider and the keys' toggle states.
TEST_F (EditorTest, OpensShowingTheParametersAsTheyAre)
{
    facetest::setPlainValue (processor, paramids::kMode, 1.0f);
    facetest::setPlainValue (processor, paramids::kBlend, 80.0f);

    TarnwickEditor editor (processor);
    EXPECT_TRUE (Probe::isSend (editor));
    EXPECT_FLOAT_EQ (Probe::shownBlend (editor), 80.0f);
    EXPECT_FALSE (Probe::insertKey (editor).getToggleState());
    EXPECT_TRUE (Probe::sendKey (editor).getToggleState());
    EXPECT_DOUBLE_EQ (Probe::slider (editor).getValue(), 80.0);

    // The host's changes come back the same way.
    facetest::setPlainValue (processor, paramids::kMode, 0.0f);
    // The checks run straight after each set, so the editor must already show the new values when
    // setPlainValue returns.
    facetest::setPlainValue (processor, paramids::kBlend, 12.5f);
    EXPECT_FALSE (Probe::isSend (editor));
    EXPECT_TRUE (Probe::insertKey (editor).getToggleState());
    EXPECT_FLOAT_EQ (Probe::shownBlend (editor), 12.5f);
}

TEST_F (EditorTest, FaceLayoutPlacesTheControlsOverTheirPictures)
{
    TarnwickEditor editor (processor);
    auto& slider = Probe::slider (editor);
    auto& insertKey = Probe::insertKey (editor);
    auto& sendKey = Probe::sendKey (editor);

    // At 720 by 480 the scale is 720 / 1536 = 0.46875; the slider's art area {190, 110, 615, 150}
    // rounds to x 89.06 → 89, y 51.56 → 52, w 288.28 → 288, h 70.31 → 70.
    editor.setSize (720, 480);
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (89, 52, 288, 70));
    EXPECT_EQ (insertKey.getBounds(), juce::Rectangle<int> (416, 54, 57, 72));
    EXPECT_EQ (sendKey.getBounds(), juce::Rectangle<int> (497, 54, 57, 72));

    // The design box stays 720 wide and is centred, (1000 - 720) / 2 = 140, so every control
    // shifts right by 140: the slider's x goes from 89 to 229.
    editor.setSize (1000, 480); // design box (140, 0, 720, 480)
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (229, 52, 288, 70));
    EXPECT_EQ (Probe::gate (editor).getBounds(), juce::Rectangle<int> (140, 0, 720, 480));

    // At any size the clickable areas from the face description cover the pictures painted in art space.
    for (const auto size : {juce::Point<int> (720, 480), juce::Point<int> (1440, 960), juce::Point<int> (1001, 700)})
    {
        editor.setSize (size.x, size.y);
        const auto box = editor.designBox();
        // k converts art pixels to editor pixels for the current box: 0.46875 at 720 wide and
        // 0.9375 at 1440.
        const auto k = (float)box.getWidth() / 1536.0f;
        const auto origin = box.getPosition().toFloat();
        // Each edge may differ by up to one pixel, which allows for rounding the float art area to
        // integer bounds.
        const auto near = [] (juce::Rectangle<int> placed, juce::Rectangle<float> painted)
        {
            return std::abs ((float)placed.getX() - painted.getX()) <= 1.0f &&
                   std::abs ((float)placed.getY() - painted.getY()) <= 1.0f &&
                   std::abs ((float)placed.getWidth() - painted.getWidth()) <= 1.0f &&
                   std::abs ((float)placed.getHeight() - painted.getHeight()) <= 1.0f;
        };

        SCOPED_TRACE (size.toString());
        EXPECT_TRUE (near (insertKey.getBounds(), tarnwickui::artToEditor (tarnwickui::kInsertKeyArea, k, origin)));
        EXPECT_TRUE (near (sendKey.getBounds(), tarnwickui::artToEditor (tarnwickui::kSendKeyArea, k, origin)));
        EXPECT_TRUE (near (slider.getBounds(), tarnwickui::artToEditor ({190.0f, 110.0f, 615.0f, 150.0f}, k, origin)));

        // The slider's value runs over the tab's travel: art x 232 to 763.
        const auto radius = Probe::faceSliderLook (editor).getSliderThumbRadius (slider);
        EXPECT_NEAR ((float)(slider.getX() + radius), 232.0f * k + origin.x, 1.5f);
        EXPECT_NEAR ((float)(slider.getRight() - radius), 763.0f * k + origin.x, 1.5f);
    }
}

// At 1440 by 960 the design box is twice 720 by 480, hence the layout scale 2.0.
TEST_F (EditorTest, FallbackEditorLaysItsChildrenOutInItsContent)
{
    // With the panel picture the content is the face description's (the whole design box).
    TarnwickEditor withPanel (processor, facetest::embeddedArtWithout ("lever"));
    withPanel.setSize (1440, 960);
    const auto expected = tarnwickui::layoutFallback (withPanel.contentRect(), 2.0f);
    EXPECT_EQ (Probe::gate (withPanel).getBounds(), expected.gate);
    EXPECT_EQ (Probe::slider (withPanel).getBounds(), expected.slider);
    EXPECT_EQ (Probe::modeGroup (withPanel).getBounds(), expected.modeGroup);
    EXPECT_EQ (Probe::panelArea (withPanel), expected.panel);

    // Without it the editor base draws its title bar (60 pixels at scale 2) and the logo in it: the fallback keeps
    // below the bar, inside the base's 24-pixel margins, even though the face description's content is the whole box.
    TarnwickEditor withoutPanel (processor, facetest::embeddedArtWithout ("panel"));
    withoutPanel.setSize (1440, 960);
    // The rectangle is the base's 24-pixel margin plus the 60-pixel bar: y 24 + 60 = 84, width
    // 1440 - 2 × 24 = 1392, height 960 - 84 - 24 = 852.
    const auto belowBar = tarnwickui::layoutFallback ({24, 84, 1392, 852}, 2.0f);
    EXPECT_EQ (Probe::gate (withoutPanel).getBounds(), belowBar.gate);
    EXPECT_EQ (Probe::modeGroup (withoutPanel).getBounds(), belowBar.modeGroup);
    EXPECT_EQ (Probe::panelArea (withoutPanel), belowBar.panel);
}

// Keys on the face, pressed straight on the editor: what they change and what the host sees.
class FaceKeysTest : public EditorTest
{
protected:
    // Each test gets a new editor on the fixture's processor; resetting it in TearDown destroys it
    // before the fixture destroys the processor.
    void SetUp() override { editor = std::make_unique<TarnwickEditor> (processor); }
    void TearDown() override { editor.reset(); }

    std::unique_ptr<TarnwickEditor> editor;
};

// The gesture counts add up across steps: the first 's' brings the one gesture, shifted letters
// act as plain ones, and pressing the key of the mode already chosen sends no gesture.
TEST_F (FaceKeysTest, InsertAndSendKeysSendOneGestureOnlyWhenTheModeChanges)
{
    facetest::HostView host (facetest::parameter (processor, paramids::kMode));

    const struct
    {
        juce::KeyPress key;
        float expectedMode;
        int expectedGestures;
    } steps[] = {
        {juce::KeyPress ('s', {}, 's'), 1.0f, 1},
        {juce::KeyPress ('S', juce::ModifierKeys::shiftModifier, 'S'), 1.0f, 1}, // already Send: nothing sent
        {juce::KeyPress ('i', {}, 'i'), 0.0f, 2},
        {juce::KeyPress ('I', juce::ModifierKeys::shiftModifier, 'I'), 0.0f, 2},
    };

    for (const auto& step : steps)
    {
        EXPECT_TRUE (editor->keyPressed (step.key));
        EXPECT_FLOAT_EQ (facetest::plainValue (processor, paramids::kMode), step.expectedMode);
        EXPECT_EQ (host.gestureBegins, step.expectedGestures);
        EXPECT_EQ (host.gestureEnds, step.expectedGestures);
    }

    // Handling these keys also turns on keyboard navigation.
    EXPECT_TRUE (editor->isKeyboardNavigationActive());
}

// Each arrow moves the blend by 5 and clamps it to 0 to 100 (98 → 100, 3 → 0), and it sends
// exactly one gesture even when clamping leaves the value where it was.
TEST_F (FaceKeysTest, ArrowsNudgeTheBlendAsOneGestureEachClampedToItsRange)
{
    facetest::HostView host (facetest::parameter (processor, paramids::kBlend));

    const struct
    {
        float from;
        int keyCode;
        float to;
    } cases[] = {
        {50.0f, juce::KeyPress::rightKey, 55.0f},
        {50.0f, juce::KeyPress::leftKey, 45.0f},
        {98.0f, juce::KeyPress::rightKey, 100.0f},
        {100.0f, juce::KeyPress::rightKey, 100.0f}, // unchanged, still one gesture
        {3.0f, juce::KeyPress::leftKey, 0.0f},
    };

    for (const auto& c : cases)
    {
        facetest::setPlainValue (processor, paramids::kBlend, c.from);
        // The counts are taken after setPlainValue, so only what the key press itself sends is
        // compared.
        const auto beginsBefore = host.gestureBegins;
        const auto endsBefore = host.gestureEnds;

        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (c.keyCode)));
        EXPECT_FLOAT_EQ (facetest::plainValue (processor, paramids::kBlend), c.to) << "from " << c.from;
        EXPECT_EQ (host.gestureBegins - beginsBefore, 1);
        EXPECT_EQ (host.gestureEnds - endsBefore, 1);
        EXPECT_FLOAT_EQ (Probe::shownBlend (*editor), c.to) << "the tab follows";
    }
}

// Digits pick their own index, 'n' picks 0 and 'r' picks 6, the last choice.
TEST_F (FaceKeysTest, GearKeysReachTheGearstick)
{
    const struct
    {
        juce::juce_wchar character;
        int gear;
    } cases[] = {{'3', 3}, {'r', 6}, {'n', 0}, {'5', 5}};

    for (const auto& c : cases)
    {
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (static_cast<int> (c.character), {}, c.character)));
        EXPECT_EQ (Probe::gate (*editor).getCurrentIndex(), c.gear) << (char)c.character;
    }
}

// A modifier on an arrow or letter, or a letter with no binding such as 'x', is refused. No value
// change or gesture reaches either parameter, and the gate stays at gear 0.
TEST_F (FaceKeysTest, ShortcutsAndShiftedArrowsAreNotTheFacesKeys)
{
    facetest::HostView blendHost (facetest::parameter (processor, paramids::kBlend));
    facetest::HostView modeHost (facetest::parameter (processor, paramids::kMode));

    const juce::KeyPress keys[] = {
        juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0),
        juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0),
        juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 's'),
        juce::KeyPress ('i', juce::ModifierKeys::altModifier, 'i'),
        juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 's'),
        juce::KeyPress ('3', juce::ModifierKeys::ctrlModifier, '3'),
        juce::KeyPress ('x', {}, 'x'),
    };

    for (const auto& key : keys)
        EXPECT_FALSE (editor->keyPressed (key)) << key.getTextDescription();

    EXPECT_EQ (blendHost.valueChanges + blendHost.gestureBegins, 0);
    EXPECT_EQ (modeHost.valueChanges + modeHost.gestureBegins, 0);
    EXPECT_EQ (Probe::gate (*editor).getCurrentIndex(), 0);
    EXPECT_TRUE (editor->isKeyboardNavigationActive()) << "every key that reaches the editor counts as navigation";
}

// Without the "keyup" picture there is no face, so the letter, arrow and digit keys all return
// false.
TEST_F (EditorTest, WithoutTheFaceKeysOnlySwitchOnNavigation)
{
    TarnwickEditor editor (processor, facetest::embeddedArtWithout ("keyup"));
    facetest::HostView modeHost (facetest::parameter (processor, paramids::kMode));
    facetest::HostView blendHost (facetest::parameter (processor, paramids::kBlend));

    for (const auto& key :
         {juce::KeyPress ('s', {}, 's'), juce::KeyPress (juce::KeyPress::rightKey), juce::KeyPress ('3', {}, '3')})
        EXPECT_FALSE (editor.keyPressed (key)) << key.getTextDescription();

    // setSendMode leaves the mode parameter alone here, as the zero host counts below show.
    editor.setSendMode (true); // nothing is bound to "mode" on the editor itself without the face
    EXPECT_TRUE (editor.isKeyboardNavigationActive());
    EXPECT_EQ (modeHost.valueChanges + modeHost.gestureBegins + blendHost.valueChanges + blendHost.gestureBegins, 0);
    EXPECT_EQ (Probe::gate (editor).getCurrentIndex(), 0);
}

// The first editor is gone before the mode changes, so the second must read the mode afresh and
// still find the face art.
TEST_F (EditorTest, ReopeningBuildsAFreshEditorOnTheSharedArt)
{
    auto first = std::make_unique<TarnwickEditor> (processor);
    first.reset();
    facetest::setPlainValue (processor, paramids::kMode, 1.0f);

    TarnwickEditor second (processor);
    EXPECT_TRUE (Probe::hasFace (second));
    EXPECT_TRUE (Probe::isSend (second));
}
} // namespace
