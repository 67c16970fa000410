/*
 * Keeps a read-out's text and dim state, and repaints and notifies screen readers only when what
 * is shown or spoken changes. It paints the read-out back with the text centred in a band whose
 * height comes from textHeightFraction.
 */
#include "kit/ValueWindow.h"

#include "kit/GlyphText.h"
#include "kit/Palette.h"
#include "kit/Skin.h"
#include "kit/WidgetArt.h"

#include <algorithm>
#include <cmath>

namespace kw
{
ValueWindow::ValueWindow (const juce::String& name)
    : juce::Component (name)
{
    setTitle (name);
    // Clicks land on the window itself, never on its children.
    setInterceptsMouseClicks (true, false);
}

ValueWindow::~ValueWindow() = default;

void ValueWindow::setText (const juce::String& newText, const juce::String& spokenText)
{
    // The description includes the title, so a retitled window with unchanged text still updates.
    const auto description = readoutDescription (getTitle(), spokenText.isNotEmpty() ? spokenText : newText);

    if (newText == text && description == getDescription())
        return;

    text = newText;
    setDescription (description);

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    repaint();
}

void ValueWindow::setDim (bool shouldBeDim)
{
    if (shouldBeDim == dim)
        return;

    dim = shouldBeDim;
    repaint();
}

juce::Rectangle<float> ValueWindow::textArea() const
{
    const auto b = getLocalBounds().toFloat();
    // An owner's fraction that is not a number would spread NaN through every coordinate: draw no text then.
    const auto f = std::isfinite (textHeightFraction) ? textHeightFraction : 0.0f;

    // For a 100 x 40 window with fraction 0.62 the band starts at x 6 and y 7.6 and is 88 wide and
    // 24.8 high. This centres it vertically.
    return {b.getX() + 0.06f * b.getWidth(), b.getY() + (1.0f - f) * b.getHeight() * 0.5f,
            std::max (b.getWidth() - 0.12f * b.getWidth(), 0.0f), std::max (f * b.getHeight(), 0.0f)};
}

void ValueWindow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // Without a skin, the back and the text are drawn at scale 1.
    const auto physicalScale = skin != nullptr ? skin->physicalScale (g) : 1.0f;

    drawReadoutBack (g, skin, bounds, physicalScale, 4.0f);

    if (text.isEmpty())
        return;

    // Without a skin the text still goes through the glyph path, which then draws it in the plain font.
    const Skin plainSkin;
    drawGlyphText (g, skin != nullptr ? *skin : plainSkin, text, textArea(), juce::Justification::centred,
                   physicalScale, dim ? palette::textDim : palette::text);
}

std::unique_ptr<juce::AccessibilityHandler> ValueWindow::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}
} // namespace kw
