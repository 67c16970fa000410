/*
 * Paints the logo badge from the skin's "logo" picture, stretched to the bounds. It shrinks when
 * pressed, gains a faint hover ellipse and shows an accent focus ring. Without a skin or a usable
 * logo it paints nothing, not even the hover or focus marks.
 */
#include "kit/EditorBase.h"

#include "kit/ArtEntry.h"
#include "kit/Palette.h"

#include <algorithm>

namespace kw
{
EditorBase::LogoBadge::LogoBadge (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

EditorBase::LogoBadge::~LogoBadge() = default;

void EditorBase::LogoBadge::paintButton (juce::Graphics& g,
                                         bool shouldDrawButtonAsHighlighted,
                                         bool shouldDrawButtonAsDown)
{
    if (skin == nullptr)
        return;

    auto* logoArt = skin->find ("logo");

    // A logo entry with maxScale at or below 0 counts as no logo.
    if (logoArt == nullptr || logoArt->maxScale <= 0)
        return;

    auto area = getLocalBounds().toFloat();

    if (shouldDrawButtonAsDown)
    {
        // Pressed: the logo sinks by 4 % of the badge's width on every side.
        const auto inset = 0.04f * area.getWidth();
        // Example: a 50x50 badge gets an inset of 2, so the logo is drawn at (2, 2) with size
        // 46x46.
        area = {area.getX() + inset, area.getY() + inset, std::max (area.getWidth() - 2.0f * inset, 0.0f),
                std::max (area.getHeight() - 2.0f * inset, 0.0f)};
    }

    if (area.getWidth() > 0.0f && area.getHeight() > 0.0f)
    {
        // The picture is chosen for the physical scale being drawn at.
        const auto& image = logoArt->imageFor (skin->physicalScale (g));

        if (image.isValid())
            g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    }

    // Hover shading is skipped while the badge is pressed, so the two never stack.
    if (shouldDrawButtonAsHighlighted && !shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillEllipse (area);
    }

    if (hasKeyboardFocus (false))
    {
        g.setColour (palette::accent);
        // The focus ring sits 1 pixel inside the current area, and so it shrinks with the pressed
        // logo.
        g.drawEllipse (area.getX() + 1.0f, area.getY() + 1.0f, std::max (area.getWidth() - 2.0f, 0.0f),
                       std::max (area.getHeight() - 2.0f, 0.0f), 1.5f);
    }
}
} // namespace kw
