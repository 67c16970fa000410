/*
 * Paints only a focus ring, and only while the key itself has keyboard focus and keyboard
 * navigation is active.
 */
#include "FaceKey.h"

#include "KeyboardNavigation.h"

#include <kit/Palette.h>

namespace tarnwickui
{
void FaceKey::paintButton (juce::Graphics& g, bool, bool)
{
    if (!hasKeyboardFocus (false) || !keyboardNavigationActive (*this))
        return;

    g.setColour (kw::palette::accent.withAlpha (0.8f));
    // Inset by 2 so the 2-pixel stroke stays inside the bounds.
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (2.0f), 6.0f, 2.0f);
}
} // namespace tarnwickui
