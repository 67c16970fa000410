/*
 * Draws the fallback heater's focus ring only while the slider holds focus and its editor reports
 * keyboard navigation.
 */
#include "SliderFocusRing.h"

#include "KeyboardNavigation.h"

#include <kit/Palette.h>

namespace tarnwickui
{
void drawSliderFocusRing (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    // Passing true also counts focus held by a child of the slider.
    if (!slider.hasKeyboardFocus (true) || !keyboardNavigationActive (slider))
        return;

    // The ring is inset one pixel on each side so the 1.5-pixel stroke stays inside, and its size
    // is kept from going negative.
    const juce::Rectangle<float> ring ((float)x + 1.0f, (float)y + 1.0f, juce::jmax ((float)width - 2.0f, 0.0f),
                                       juce::jmax ((float)height - 2.0f, 0.0f));
    g.setColour (kw::palette::accent.withAlpha (0.7f));
    g.drawRoundedRectangle (ring, 4.0f, 1.5f);
}
} // namespace tarnwickui
