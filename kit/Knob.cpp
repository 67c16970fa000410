/*
 * Builds the parameter knob. The constructor binds the slider to the tree only when the id exists,
 * styles it, and adds a caption and a hidden value window. setSkin switches between two modes.
 * With the knob's picture, the text box goes, the rotary range comes from the skin's description
 * and the hover read-out may be used. Without it, the knob is a plain slider with a text box and
 * no read-out. valueWindowActive gates updateValueText and mouseEnter, and resized lays out the
 * caption, the slider and the window over the slider.
 */
#include "kit/Knob.h"

#include "kit/ArtEntry.h"
#include "kit/Fonts.h"
#include "kit/RotaryAngles.h"
#include "kit/Skin.h"
#include "kit/WidgetArt.h"

#include <algorithm>
#include <cmath>

namespace kw
{
namespace
{
constexpr int kTextBoxWidth = 72;  // pixels
constexpr int kTextBoxHeight = 18; // pixels
constexpr int kLabelHeight = 18;   // pixels

// JUCE's sliders take rotary angles below two turns.
const float kLargestRotaryAngle = std::nextafter (4.0f * juce::MathConstants<float>::pi, 0.0f);

// JUCE's attachment asserts on an id the tree does not hold; such a knob simply stays unbound.
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
attachIfPresent (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider)
{
    // An unknown id leaves the pointer empty, so isBound reports false.
    if (state.getParameter (parameterId) == nullptr)
        return {};

    return std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, slider);
}
} // namespace

// The initialiser passes slider, which is already constructed because it is declared before
// attachment.
Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& name)
    : attachment (attachIfPresent (state, parameterId, slider))
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // This is the plain-mode default; setSkin removes the text box when the picture is present.
    setTextBoxBelow();
    slider.setTitle (name);
    slider.setDescription (name);
    addAndMakeVisible (slider);

    label.setText (name, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (plainFont (14.0f));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    valueWindow.setTitle (name);
    valueWindow.setInterceptsMouseClicks (false, false);
    // The window is added hidden; mouseEnter shows it.
    addChildComponent (valueWindow);

    // The slider covers most of the knob, so the knob has to hear the mouse entering and leaving it too.
    slider.addMouseListener (this, true);
    // Keeps the read-out current while the value changes under the mouse, for example during a
    // drag.
    slider.onValueChange = [this] { updateValueText(); };
}

Knob::~Knob()
{
    // The callback is cleared and the listener removed before the attachment lets go, so no slider
    // change during teardown reaches this knob's code.
    slider.onValueChange = nullptr;
    slider.removeMouseListener (this);
    attachment.reset();
}

void Knob::setTextBoxBelow()
{
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, kTextBoxWidth, kTextBoxHeight);
}

void Knob::setSkin (Skin* newSkin, const juce::String& pictureName)
{
    skin = newSkin;
    // hasKnobArt reads this property, and so does the look-and-feel when drawing.
    slider.getProperties().set (kKnobArtProperty, pictureName);
    valueWindow.skin = newSkin;
    valueWindow.repaint();

    if (hasKnobArt())
    {
        // A face picture already carries the knob's caption.
        label.setVisible (pictureOf (skin, "panel") == nullptr);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        valueWindowActive = showValueOnHover;

        const auto current = slider.getRotaryParameters();
        // The current angles are the defaults, with the end raised to at least the start: a start
        // of 4 and an end of 3 are passed as 4 and 4.
        auto [start, end] = skin->description.knobAngles (
            current.startAngleRadians, std::max (current.startAngleRadians, current.endAngleRadians));

        // Non-finite angles fail here, and the slider then keeps its current range.
        if (normaliseRotaryAngles (start, end))
        {
            // Keeps the end below two turns: start 5 and end 13 give an end just under 12.566.
            end = std::min (end, kLargestRotaryAngle);

            // A zero span leaves the current range in place; true stops the knob at its ends.
            if (end > start)
                slider.setRotaryParameters (start, end, true);
        }
    }
    else
    {
        label.setVisible (true);
        setTextBoxBelow();
        valueWindowActive = false;
        // Hidden here in case the read-out was showing when the picture went away.
        valueWindow.setVisible (false);
    }

    // Caption visibility and the text box may both have changed, so the layout is redone.
    resized();
    repaint();
}

void Knob::setShowLabel (bool shouldShow)
{
    label.setVisible (shouldShow);
    resized();
}

void Knob::setShowValueOnHover (bool shouldShow)
{
    showValueOnHover = shouldShow;

    // The read-out needs both the setting and the knob picture.
    if (showValueOnHover && hasKnobArt())
    {
        valueWindowActive = true;
    }
    else
    {
        valueWindowActive = false;
        valueWindow.setVisible (false);
    }
}

void Knob::updateValueText()
{
    if (!valueWindowActive)
        return;

    valueWindow.setText (slider.getTextFromValue (slider.getValue()), {});
}

bool Knob::hasKnobArt() const
{
    if (skin == nullptr || skin->store == nullptr)
        return false;

    // A slider without the property uses the picture named "knob".
    const auto artName = slider.getProperties().getWithDefault (kKnobArtProperty, "knob").toString();
    return pictureOf (skin, artName) != nullptr;
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    // This runs for the slider too, through the nested mouse listener added in the constructor.
    if (!valueWindowActive)
        return;

    updateValueText();
    valueWindow.setVisible (true);
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    // Moving between the knob and its slider, or dragging the slider beyond the knob, keeps the read-out up.
    if (!isMouseOverOrDragging (true))
        valueWindow.setVisible (false);
}

void Knob::resized()
{
    auto r = getLocalBounds();

    if (label.isVisible())
        label.setBounds (r.removeFromTop (std::min (kLabelHeight, r.getHeight())));

    slider.setBounds (r);

    // Centred across the knob, 62% of its width, from 60% to 84% of its height.
    const auto x = (float)r.getX();
    const auto y = (float)r.getY();
    const auto w = (float)r.getWidth();
    const auto h = (float)r.getHeight();
    // Example: with r at (0, 18) and size 100x100, the window is at x 19, y 18+38+22 = 78, with
    // size 62x24, so its bottom is at 102 = 18+84.
    valueWindow.setBounds (juce::roundToInt (x + (w - 0.62f * w) * 0.5f),
                           juce::roundToInt (y + (h - 0.24f * h) * 0.5f + 0.22f * h), juce::roundToInt (0.62f * w),
                           juce::roundToInt (0.24f * h));
}
} // namespace kw
