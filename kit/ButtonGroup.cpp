/*
 * Builds one toggle button per value string of a parameter, all in a fresh radio group, then links
 * them to the parameter. Clicks reach the parameter through the attachment, and its changes come
 * back through updateToggleStates. resized splits the group's bounds evenly in a row or a column.
 */
#include "kit/ButtonGroup.h"

#include <algorithm>
#include <atomic>

namespace kw
{
int nextRadioGroupId()
{
    // fetch_add returns the value before the increment, so the first id handed out is 39680; the
    // atomic keeps ids distinct even across threads.
    static std::atomic<int> counter{39680};
    return counter.fetch_add (1);
}

ButtonGroup::ButtonGroup (juce::AudioProcessorValueTreeState& state,
                          const juce::String& parameterId,
                          const juce::String& title)
{
    setTitle (title);
    setDescription (title);
    setFocusContainerType (FocusContainerType::focusContainer);

    parameter = state.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    const auto choices = parameter->getAllValueStrings();
    const auto radioGroupId = nextRadioGroupId();

    for (int i = 0; i < choices.size(); ++i)
    {
        auto* button = buttons.add (std::make_unique<ArtButton> (choices[i]));
        button->setButtonText (choices[i]);
        button->setTitle (choices[i]);
        button->setDescription (title + ": " + choices[i]);
        button->setClickingTogglesState (true);
        button->setRadioGroupId (radioGroupId, juce::dontSendNotification);

        // With three buttons, the first joins on the right, the middle on both sides and the last
        // on the left; a lone button joins on neither.
        int edges = 0;
        if (i < choices.size() - 1)
            edges |= juce::Button::ConnectedOnRight;
        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;
        button->setConnectedEdges (edges);

        // A click on the button that is already on leaves the value unchanged, and the attachment then sends nothing.
        button->onClick = [this, i]
        {
            if (attachment != nullptr && buttons[i]->getToggleState())
                attachment->setValueAsCompleteGesture ((float)i);
        };

        addAndMakeVisible (button);
    }

    // Made after every button exists, because its callback lights them.
    attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [this] (float plainValue) { updateToggleStates (plainValue); }, state.undoManager);
    // Lights the button of the current value at once.
    attachment->sendInitialUpdate();
}

ButtonGroup::~ButtonGroup()
{
    // The attachment goes first, so its callback can no longer reach the buttons being cleared.
    attachment.reset();
    buttons.clear();
}

void ButtonGroup::setVertical (bool shouldBeVertical)
{
    vertical = shouldBeVertical;
    resized();
}

void ButtonGroup::setSkin (Skin* newSkin)
{
    for (auto* button : buttons)
    {
        button->skin = newSkin;
        button->repaint();
    }
}

void ButtonGroup::setHelpText (const juce::String& helpText)
{
    juce::Component::setHelpText (helpText);

    for (auto* button : buttons)
        button->setHelpText (helpText);
}

void ButtonGroup::updateToggleStates (float plainValue)
{
    // 1.6 rounds to 2; a negative value, or one past the last index, lights no button.
    const auto index = juce::roundToInt (plainValue);

    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (i == index, juce::dontSendNotification);
}

void ButtonGroup::resized()
{
    if (buttons.isEmpty())
        return;

    auto remaining = getLocalBounds();
    const auto asColumn = vertical || remaining.getHeight() > remaining.getWidth();
    const auto count = buttons.size();

    // Equal shares to within a pixel; the remainder goes to the later buttons.
    for (int i = 0; i < count; ++i)
    {
        if (asColumn)
        {
            // A height of 100 over three buttons gives 33, then 67 / 2 = 33, then 34.
            const auto share = std::min (remaining.getHeight() / (count - i), remaining.getHeight());
            buttons[i]->setBounds (remaining.removeFromTop (share));
        }
        else
        {
            const auto share = std::min (remaining.getWidth() / (count - i), remaining.getWidth());
            buttons[i]->setBounds (remaining.removeFromLeft (share));
        }
    }
}
} // namespace kw
