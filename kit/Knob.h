#pragma once

#include "kit/ValueWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kw
{
struct Skin;

// A parameter knob: a rotary slider bound to one parameter of the tree, a caption above it and, once the skin
// holds the knob's picture, a value window that shows the current value while the mouse is over the knob.
// Without that picture it is a plain rotary slider with a text box. The look-and-feel draws the knob from the
// picture named by the slider property kKnobArtProperty. Message thread only.
class Knob : public juce::Component
{
public:
    // A parameter id the tree does not hold gives a working slider and caption bound to nothing.
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& name);
    ~Knob() override;

    // Not owned; the owner keeps the skin alive as long as the knob. pictureName names the knob's picture.
    void setSkin (Skin* newSkin, const juce::String& pictureName = "knob");
    void setShowLabel (bool shouldShow);
    void setShowValueOnHover (bool shouldShow);

    // Refreshes the value window's text from the slider while the hover read-out is in use.
    void updateValueText();
    // The skin's store holds a picture under the slider's "kwKnobArt" name.
    bool hasKnobArt() const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;

    juce::Slider& getSlider() noexcept { return slider; }
    juce::Label& getLabel() noexcept { return label; }
    ValueWindow& getValueWindow() noexcept { return valueWindow; }
    bool isValueWindowActive() const noexcept { return valueWindowActive; }
    bool isBound() const noexcept { return attachment != nullptr; }

    // The slider property naming the knob's picture; absent means "knob". Read by kw::LookAndFeel too.
    static constexpr const char* kKnobArtProperty = "kwKnobArt";

private:
    void setTextBoxBelow();

    juce::Slider slider;
    juce::Label label;
    ValueWindow valueWindow{"Value"};
    Skin* skin = nullptr;
    bool valueWindowActive = false;
    bool showValueOnHover = true;
    // Declared last so it lets go of the slider before anything else goes.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace kw
