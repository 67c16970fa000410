#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace kw
{
struct Skin;

// The kit's look: LookAndFeel_V4 in the kit's palette, drawing knobs, buttons and toggles from the skin's pictures
// where it has them and as plain vectors everywhere else. Keeps popup menus of an editor's controls inside the editor.
// Message thread only.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    // Not owned; null means plain vector drawing everywhere. The owner keeps the skin alive while the look is in use.
    Skin* skin = nullptr;

    void drawButtonBackground (juce::Graphics& g,
                               juce::Button& button,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics& g,
                           juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options& options) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    juce::Font getLabelFont (juce::Label& label) override;

    // sliderPos is the value as a proportion 0..1; angles are radians clockwise from twelve o'clock.
    void drawRotarySlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPos,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

private:
    bool drawKnobPicture (
        juce::Graphics& g, juce::Rectangle<float> knobArea, float sliderPos, float angle, juce::Slider& slider);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace kw
