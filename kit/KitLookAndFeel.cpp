/*
 * Gives the kit's standard widgets their palette colours and draws knobs, buttons and toggles.
 * Each of these is drawn from the skin's pictures when a skin with that art is set, and with
 * vector shapes in palette colours otherwise. Every picture path returns false or falls through
 * when nothing was drawn, so the vector drawing below it always stays reachable. Popup menus are
 * attached to the enclosing plugin editor, and combo-box lists that fit inside it open from the
 * top.
 */
#include "kit/KitLookAndFeel.h"

#include "kit/ArtEntry.h"
#include "kit/ArtStore.h"
#include "kit/ButtonFrames.h"
#include "kit/Fonts.h"
#include "kit/GlyphText.h"
#include "kit/Palette.h"
#include "kit/Skin.h"

#include <algorithm>

namespace kw
{
namespace
{
bool isPresent (const ArtEntry* entry)
{
    // An entry with a zero maxScale counts as missing art.
    return entry != nullptr && entry->maxScale > 0;
}

juce::Rectangle<float> shrunkBy (juce::Rectangle<float> r, float dx, float dy)
{
    // Sizes never go negative. For example, shrinking a width of 10 by 6 on each side gives width
    // 0, with x moved by 6.
    return {r.getX() + dx, r.getY() + dy, std::max (r.getWidth() - 2.0f * dx, 0.0f),
            std::max (r.getHeight() - 2.0f * dy, 0.0f)};
}
} // namespace

LookAndFeel::LookAndFeel()
{
    // These colour IDs drive the stock JUCE drawing for any widget that this class does not draw
    // itself.
    setColour (juce::ResizableWindow::backgroundColourId, palette::background);
    setColour (juce::Slider::rotarySliderFillColourId, palette::accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, palette::accentDark);
    setColour (juce::Slider::thumbColourId, palette::text);
    setColour (juce::Slider::textBoxTextColourId, palette::text);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, palette::text);
    setColour (juce::TextButton::buttonColourId, palette::panel);
    setColour (juce::TextButton::buttonOnColourId, palette::accent);
    setColour (juce::TextButton::textColourOffId, palette::text);
    setColour (juce::TextButton::textColourOnId, palette::background);
    setColour (juce::ToggleButton::textColourId, palette::text);
    setColour (juce::ToggleButton::tickColourId, palette::accent);
    setColour (juce::ComboBox::backgroundColourId, palette::panel);
    setColour (juce::ComboBox::textColourId, palette::text);
    setColour (juce::ComboBox::outlineColourId, palette::outline);
    setColour (juce::PopupMenu::backgroundColourId, palette::panel);
    setColour (juce::PopupMenu::textColourId, palette::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accent);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::background);
}

LookAndFeel::~LookAndFeel() = default;

//==============================================================================
void LookAndFeel::drawRotarySlider (juce::Graphics& g,
                                    int x,
                                    int y,
                                    int width,
                                    int height,
                                    float sliderPos,
                                    float rotaryStartAngle,
                                    float rotaryEndAngle,
                                    juce::Slider& slider)
{
    // A 6 px margin on every side. For example, a 100x80 slider gives an 88x68 knob area and a
    // radius of 34.
    const auto knobArea = shrunkBy ({(float)x, (float)y, (float)width, (float)height}, 6.0f, 6.0f);
    const auto centre = knobArea.getCentre();
    const auto radius = std::min (knobArea.getWidth(), knobArea.getHeight()) / 2.0f;
    // The pointer angle is interpolated linearly. For example, with start -2.4, end 2.4 and
    // position 0.25 the angle is -1.2 radians.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // A drawn picture replaces the whole vector knob.
    if (drawKnobPicture (g, knobArea, sliderPos, angle, slider))
        return;

    const auto enabled = slider.isEnabled();
    // The track is 14% of the radius but at least 3 px. For example, radius 34 gives 4.76.
    const auto trackWidth = std::max (radius * 0.14f, 3.0f);
    // Half the stroke width is subtracted so the stroke's outer edge sits on the radius.
    const auto arcRadius = radius - trackWidth / 2.0f;
    const juce::PathStrokeType stroke (trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (enabled ? palette::accentDark : palette::outline);
    g.strokePath (track, stroke);

    // At position 0 the value arc would have no length, so it is skipped.
    if (sliderPos > 0.0f)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, angle, true);
        g.setColour (enabled ? palette::accent : palette::textDim);
        g.strokePath (valueArc, stroke);
    }

    // The cap sits inside the track with a gap. For example, 31.62 - 1.4 * 4.76 gives about 24.96.
    const auto capRadius = arcRadius - 1.4f * trackWidth;
    g.setColour (palette::panel);
    g.fillEllipse (centre.x - capRadius, centre.y - capRadius, 2.0f * capRadius, 2.0f * capRadius);
    g.setColour (palette::outline);
    g.drawEllipse (centre.x - capRadius, centre.y - capRadius, 2.0f * capRadius, 2.0f * capRadius, 1.5f);

    // Drawn pointing up (angle 0) about the origin, then turned and moved onto the knob's centre.
    const auto pointerWidth = std::max (capRadius * 0.12f, 3.0f);
    juce::Path pointer;
    // Negative y points up, so the pointer starts 4 px inside the cap rim and runs 45% of the cap
    // radius towards the centre.
    pointer.addRoundedRectangle (-pointerWidth / 2.0f, 4.0f - capRadius, pointerWidth, 0.45f * capRadius,
                                 pointerWidth / 2.0f);
    // Rotating before translating turns the pointer about the knob's centre; in the other order it
    // would swing about the editor origin.
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre.x, centre.y));
    g.setColour (palette::text);
    g.fillPath (pointer);
}

bool LookAndFeel::drawKnobPicture (
    juce::Graphics& g, juce::Rectangle<float> knobArea, float sliderPos, float angle, juce::Slider& slider)
{
    if (skin == nullptr || skin->store == nullptr)
        return false;

    // A slider can name its own art through the "kwKnobArt" property; otherwise "knob" is used.
    const auto artName = slider.getProperties().getWithDefault ("kwKnobArt", "knob").toString();
    auto* entry = skin->store->find (artName);

    if (!isPresent (entry))
        return false;

    const auto physicalScale = skin->physicalScale (g);
    const auto frameCount = skin->description.frames (artName, 1);
    auto drawnArea = knobArea;
    bool drawn = false;

    if (frameCount >= 2)
    {
        // The position picks a frame. For example, 64 frames at position 0.25 gives frame
        // roundToInt(15.75), which is 16.
        const auto frame = juce::roundToInt ((float)(frameCount - 1) * sliderPos);
        drawn = entry->drawFrame (g, knobArea, physicalScale, frame, frameCount);
    }
    else
    {
        // A single picture is rotated by the pointer angle inside a centred square. For example,
        // an 88x68 area gives a 68x68 square.
        const auto side = std::min (knobArea.getWidth(), knobArea.getHeight());
        drawnArea = juce::Rectangle<float> (side, side).withCentre (knobArea.getCentre());

        if (side > 0.0f)
            drawn = entry->drawRotated (g, drawnArea, physicalScale, angle);
    }

    // A disabled knob gets a translucent veil in the background colour over exactly the drawn
    // area.
    if (drawn && !slider.isEnabled())
    {
        g.setColour (palette::background.withAlpha (0.55f));
        g.fillRect (drawnArea);
    }

    return drawn;
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    // The text box uses a fixed 14 px plain font, centred, regardless of the UI scale.
    label->setFont (plainFont (14.0f));
    label->setJustificationType (juce::Justification::centred);
    return label;
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Returning the label's own font means a font set on a label is kept instead of being replaced
    // by a look-wide one.
    return label.getFont();
}

//==============================================================================
void LookAndFeel::drawButtonBackground (juce::Graphics& g,
                                        juce::Button& button,
                                        const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted,
                                        bool shouldDrawButtonAsDown)
{
    const auto area = shrunkBy (button.getLocalBounds().toFloat(), 1.0f, 1.0f);
    // A pressed button counts as on for frame selection, even when its toggle state is off.
    const auto isOn = shouldDrawButtonAsDown || button.getToggleState();

    if (skin != nullptr && isPresent (skin->button))
    {
        // Without a frame count in the description the button strip is read as two frames.
        const auto frameCount = skin->description.frames ("button", 2);
        const auto frame = buttonFrameIndex (frameCount, isOn, shouldDrawButtonAsHighlighted);

        if (skin->button->drawFrame (g, area, skin->physicalScale (g), frame, frameCount))
            return;
    }

    // The fallback colour comes from the toggle state only; pressed darkens it and hover brightens
    // it.
    auto colour = button.getToggleState() ? palette::accent : palette::panel;

    if (shouldDrawButtonAsDown)
        colour = colour.darker (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (0.08f);

    g.setColour (colour);
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (palette::outline);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g,
                                    juce::ToggleButton& button,
                                    bool shouldDrawButtonAsHighlighted,
                                    bool shouldDrawButtonAsDown)
{
    const auto area = button.getLocalBounds().toFloat();

    if (skin != nullptr && isPresent (skin->toggle))
    {
        const auto frameCount = skin->description.frames ("toggle", 2);
        // A single-frame strip always shows frame 0, whatever the toggle state.
        const auto frame = std::min (frameCount - 1, button.getToggleState() ? 1 : 0);
        const auto physicalScale = skin->physicalScale (g);

        // The glyph label goes into the area shrunk by 2 px at each side and 30% of the height at
        // top and bottom. For example, a height of 30 leaves 12 for the text.
        if (skin->toggle->drawFrame (g, area, physicalScale, frame, frameCount))
        {
            // The hover tint is skipped while pressed, so the pressed frame shows untinted.
            if (shouldDrawButtonAsHighlighted && !shouldDrawButtonAsDown)
            {
                g.setColour (palette::text.withAlpha (0.08f));
                g.fillRoundedRectangle (area, 4.0f);
            }

            // With a panel picture the face art carries the words.
            if (!isPresent (skin->panel))
                drawGlyphText (g, *skin, button.getButtonText(), shrunkBy (area, 2.0f, 0.3f * area.getHeight()),
                               juce::Justification::centred, physicalScale, palette::text);
            return;
        }
    }

    // Without toggle art the toggle is drawn like a text button, in a filled rounded box.
    drawButtonBackground (g, button, juce::Colours::transparentBlack, shouldDrawButtonAsHighlighted,
                          shouldDrawButtonAsDown);

    // An on toggle sits on the accent fill, so its text switches to the background colour for
    // contrast.
    g.setColour (button.getToggleState() ? palette::background : palette::text);
    g.setFont (plainFont (14.0f));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
juce::Component* LookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // An explicitly given parent always wins.
    if (auto* parent = options.getParentComponent())
        return parent;

    if (auto* target = options.getTargetComponent())
    {
        // When the target is itself the editor, the menu is attached to it.
        if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (target))
            return editor;

        // Otherwise the nearest editor above the target becomes the menu's parent, so the menu
        // opens inside the editor's component.
        if (auto* editor = target->findParentComponentOfClass<juce::AudioProcessorEditor>())
            return editor;
    }

    return juce::LookAndFeel_V4::getParentComponentForMenuOptions (options);
}

juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    auto options = juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu (box, label);

    if (auto* editor = box.findParentComponentOfClass<juce::AudioProcessorEditor>())
    {
        // When the whole list fits inside the editor, open it unscrolled rather than scrolled to the selection.
        const auto listHeight =
            box.getNumItems() * std::max (1, label.getHeight()) + 2 * getPopupMenuBorderSizeWithOptions (options) + 8;

        // The height estimate is checked against the editor with 32 px to spare. For example, 10
        // items with 24 px labels and a 2 px border give 252, which fits a 300 px editor, so item
        // 0 is the one kept visible.
        if (listHeight <= editor->getHeight() - 32)
            options = options.withItemThatMustBeVisible (0);
    }

    return options;
}
} // namespace kw
