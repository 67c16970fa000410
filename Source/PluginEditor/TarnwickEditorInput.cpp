// TarnwickEditor's keys, mouse presses and its small operations on "mode", "blend" and keyboard navigation.
#include "TarnwickEditor.h"

#include <ParameterIds.h>
#include <TarnwickProcessor.h>

namespace
{
constexpr float kBlendNudge = 5.0f; // "blend" units per arrow key

// Ctrl, Alt and Command shortcuts belong to the host.
bool isHostShortcut (const juce::KeyPress& key)
{
    // Shift is not among these, so Shift-modified keys can still reach the editor's own handling.
    const auto modifiers = key.getModifiers();
    return modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown();
}

// +1 or -1 for an arrow key that nudges "blend", 0 for any other key (Shift held included).
int nudgeDirection (const juce::KeyPress& key, bool withUpAndDown)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return 0;

    // Up and down count only for the slider's own listener. The editor itself passes them on, so
    // they can still reach the gear gate.
    if (key.isKeyCode (juce::KeyPress::rightKey) || (withUpAndDown && key.isKeyCode (juce::KeyPress::upKey)))
        return 1;

    if (key.isKeyCode (juce::KeyPress::leftKey) || (withUpAndDown && key.isKeyCode (juce::KeyPress::downKey)))
        return -1;

    return 0;
}
} // namespace

bool TarnwickEditor::keyPressed (const juce::KeyPress& key)
{
    // Any key press, even one that is passed on, switches on keyboard navigation.
    setKeyboardNavigation (true);

    // In the fallback layout the editor handles no keys itself.
    if (!hasFace || isHostShortcut (key))
        return false;

    if (const auto direction = nudgeDirection (key, false); direction != 0)
    {
        // Each press moves blend by 5 units, so 50 becomes 55 after one right-arrow press.
        nudgeBlend ((float)direction * kBlendNudge);
        return true;
    }

    // Upper-casing makes lower-case i and s work as well.
    const auto c = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());

    if (c == 'I' || c == 'S')
    {
        setSendMode (c == 'S');
        return true;
    }

    // Keys not handled above go to the gear gate, which decides whether they are consumed.
    return gearGate.keyPressed (key);
}

bool TarnwickEditor::BlendArrowKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto direction = nudgeDirection (key, true);

    if (direction == 0)
        return false;

    editor.setKeyboardNavigation (true);
    editor.nudgeBlend ((float)direction * kBlendNudge);
    return true;
}

void TarnwickEditor::mouseDown (const juce::MouseEvent&)
{
    setKeyboardNavigation (false);
}

void TarnwickEditor::setKeyboardNavigation (bool active)
{
    // Repaints only on a real change of state.
    if (keyboardNavigation == active)
        return;

    keyboardNavigation = active;
    repaint();
}

void TarnwickEditor::setSendMode (bool sendMode)
{
    // This is null in the fallback, or when "mode" is missing.
    if (modeAttachment != nullptr)
        modeAttachment->setValueAsCompleteGesture (sendMode ? 1.0f : 0.0f);
}

void TarnwickEditor::nudgeBlend (float delta)
{
    auto* blend = processorRef.parameterTree.getParameter (paramids::kBlend);

    if (blend == nullptr)
        return;

    const auto& range = blend->getNormalisableRange();
    // The normalised value is turned back into blend units before the delta is added.
    const auto present = blend->convertFrom0to1 (blend->getValue());

    blend->beginChangeGesture();
    // The result is clamped to the range, so 98 plus 5 gives 100. At 100 the same value is still
    // sent, inside its own gesture.
    const auto target = juce::jlimit (range.start, range.end, present + delta);
    blend->setValueNotifyingHost (blend->convertTo0to1 (target));
    blend->endChangeGesture();
}
