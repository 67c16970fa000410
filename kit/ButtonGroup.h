#pragma once

#include "kit/ArtButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kw
{
struct Skin;

// A new radio-group id for each button group of the process, counting up from 39680 (the gearstick's ids count
// from 31232 on a counter of their own, so the groups of all open editors stay apart).
int nextRadioGroupId();

// One radio ArtButton per choice of a parameter, bound both ways through a juce::ParameterAttachment:
// the parameter's value lights its button, and a click on another button sets the value as one complete gesture.
// A parameter id the tree does not hold gives an empty group. Message thread only.
class ButtonGroup : public juce::Component
{
public:
    ButtonGroup (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title);
    ~ButtonGroup() override;

    // Forces a column; otherwise the buttons form a column only when the group is taller than it is wide.
    void setVertical (bool shouldBeVertical);
    void setSkin (Skin* newSkin);
    void setHelpText (const juce::String& helpText);

    // Lights the button whose index is the plain value rounded; a value that rounds to no index lights none.
    void updateToggleStates (float plainValue);

    void resized() override;

    int getNumButtons() const noexcept { return buttons.size(); }
    ArtButton* getButton (int index) const noexcept { return buttons[index]; }
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    juce::RangedAudioParameter* parameter = nullptr; // not owned
    juce::OwnedArray<ArtButton> buttons;             // button i stands for the plain value i
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool vertical = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonGroup)
};
} // namespace kw
