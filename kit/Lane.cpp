/*
 * Draws a bar read-out with markers. setValue and setMarker limit their inputs to 0..1 and
 * repaint. All geometry comes from innerArea, so barArea and markerArea follow the component's
 * size and the centred flag. paint draws the back first, then the bar, then each visible marker.
 */
#include "kit/Lane.h"

#include "kit/Palette.h"
#include "kit/Skin.h"
#include "kit/WidgetArt.h"

#include <algorithm>
#include <cmath>

namespace kw
{
namespace
{
constexpr float kIgnoredChange = 0.002f; // value units
constexpr float kMarkerWidth = 2.0f;     // pixels

float limitedToUnit (float x)
{
    // A NaN is mapped to 0 before the range limit is applied.
    return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
}
} // namespace

Lane::Lane (const juce::String& name)
    : juce::Component (name)
    , barColour (palette::accent)
{
    setTitle (name);
    setInterceptsMouseClicks (true, false);
}

Lane::~Lane() = default;

void Lane::setValue (float newValue, const juce::String& text)
{
    const auto limited = limitedToUnit (newValue);

    // A text forces an update even for a tiny change. Moving from 0.500 to 0.501 with no text is
    // ignored.
    if (std::abs (limited - value) < kIgnoredChange && text.isEmpty())
        return;

    value = limited;

    if (text.isNotEmpty())
        setDescription (readoutDescription (getTitle(), text));

    repaint();
}

void Lane::setMarker (int index, float position, juce::Colour colour, const juce::String& label)
{
    if (index < 0 || index >= kMaxMarkers)
        return;

    // Setting a marker always makes it visible.
    markers[(size_t)index] = {limitedToUnit (position), colour, label, true};
    repaint();
}

void Lane::clearMarkers()
{
    // Every slot returns to an invisible default marker.
    markers.fill (Marker{});
    repaint();
}

juce::Rectangle<float> Lane::innerArea() const
{
    const auto b = getLocalBounds().toFloat();
    // Example: for 100x20 bounds the inset is 4.4, giving an inner area of (4.4, 4.4, 91.2, 11.2).
    const auto inset = 0.22f * b.getHeight();

    return {b.getX() + inset, b.getY() + inset, std::max (b.getWidth() - 2.0f * inset, 0.0f),
            std::max (b.getHeight() - 2.0f * inset, 0.0f)};
}

juce::Rectangle<float> Lane::barArea() const
{
    const auto inner = innerArea();
    const auto width = inner.getWidth();

    if (centred)
    {
        // Example: width 100 and value 0.25 give an offset of -25, so the bar runs 25 wide
        // leftwards from the middle. A value of 0.5 gives no width.
        const auto offset = (value - 0.5f) * width;
        const auto middle = inner.getX() + width * 0.5f;
        return {std::min (middle + offset, middle), inner.getY(), std::abs (offset), inner.getHeight()};
    }

    return {inner.getX(), inner.getY(), std::max (value * width, 0.0f), inner.getHeight()};
}

juce::Rectangle<float> Lane::markerArea (int index) const
{
    const auto b = getLocalBounds().toFloat();
    const auto inner = innerArea();
    const auto& marker = getMarker (index);

    // The line is centred on its position, so a marker at 0 lies half outside the inner area. It
    // spans the full height, not just the inner area.
    return {inner.getX() + inner.getWidth() * marker.position - kMarkerWidth * 0.5f, b.getY(), kMarkerWidth,
            b.getHeight()};
}

void Lane::paint (juce::Graphics& g)
{
    // Without a skin, the back is drawn at scale 1.
    const auto physicalScale = skin != nullptr ? skin->physicalScale (g) : 1.0f;
    drawReadoutBack (g, skin, getLocalBounds().toFloat(), physicalScale, 3.0f);

    const auto inner = innerArea();

    // The back is still drawn when the lane is too small for a bar.
    if (inner.getWidth() <= 0.0f || inner.getHeight() <= 0.0f)
        return;

    g.setColour (barColour);
    g.fillRect (barArea());

    // Markers are drawn in index order, so a later marker covers an earlier one at the same place.
    for (int i = 0; i < kMaxMarkers; ++i)
    {
        if (!markers[(size_t)i].visible)
            continue;

        g.setColour (markers[(size_t)i].colour);
        g.fillRect (markerArea (i));
    }
}

std::unique_ptr<juce::AccessibilityHandler> Lane::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}
} // namespace kw
