/*
 * Paints a text button from skin art: a frame of the "button" strip chosen from the pressed,
 * toggled and hover state, then the words from a "words" strip frame set through setWordsFrame, or
 * else as glyph text in a padded area. Without a skin, or when the button art's maxScale is not
 * positive, it paints as a plain juce::TextButton.
 */
#include "kit/ArtButton.h"

#include "kit/ArtEntry.h"
#include "kit/ArtStore.h"
#include "kit/ButtonFrames.h"
#include "kit/GlyphText.h"
#include "kit/Palette.h"
#include "kit/Skin.h"

#include <algorithm>

namespace kw
{
ArtButton::ArtButton (const juce::String& buttonText)
    : juce::TextButton (buttonText)
{
    // The button text also serves as the accessible title and description.
    setTitle (buttonText);
    setDescription (buttonText);
}

ArtButton::~ArtButton() = default;

void ArtButton::setWordsFrame (int frameIndex, int frameCount)
{
    // A negative index or a zero count keeps the glyph text; paintButton checks both.
    wordsFrame = frameIndex;
    wordsCount = frameCount;
    repaint();
}

void ArtButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto* buttonArt = skin != nullptr ? skin->button : nullptr;

    if (buttonArt == nullptr || buttonArt->maxScale <= 0)
    {
        juce::TextButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    const auto physicalScale = skin->physicalScale (g);
    const auto frameCount = skin->description.frames ("button", 2);
    // A toggled-on button draws its on frame even when not pressed.
    const auto drawnOn = shouldDrawButtonAsDown || getToggleState();

    buttonArt->drawFrame (g, bounds, physicalScale,
                          buttonFrameIndex (frameCount, drawnOn, shouldDrawButtonAsHighlighted), frameCount);

    auto* wordsArt = skin->find ("words");

    // The words frame is used only when one was set and the "words" art can draw.
    if (wordsFrame >= 0 && wordsCount > 0 && wordsArt != nullptr && wordsArt->maxScale > 0)
    {
        wordsArt->drawFrame (g, bounds, physicalScale, wordsFrame, wordsCount);
        return;
    }

    // For a 100 by 40 button the text area is 80 by 16 at (10, 12).
    const auto padX = 0.1f * bounds.getWidth();
    const auto padY = 0.3f * bounds.getHeight();
    const juce::Rectangle<float> textArea (bounds.getX() + padX, bounds.getY() + padY,
                                           std::max (bounds.getWidth() - 2.0f * padX, 0.0f),
                                           std::max (bounds.getHeight() - 2.0f * padY, 0.0f));

    // The plain-text colour follows the toggle state only, not the pressed state.
    drawGlyphText (g, *skin, getButtonText(), textArea, juce::Justification::centred, physicalScale,
                   getToggleState() ? palette::background : palette::text);
}
} // namespace kw
