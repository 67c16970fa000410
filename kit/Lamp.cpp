/*
 * Draws a state lamp and keeps its spoken description current. setState stores the raw state and
 * the description, signalling screen readers only on a change. paint folds the state through
 * shownStateFor into 0..3. It then uses that value as the frame index of the skin's "lamp" strip,
 * or, when there is no strip or the frame is not drawn, as the colour of a plain circle.
 */
#include "kit/Lamp.h"

#include "kit/ArtEntry.h"
#include "kit/Palette.h"
#include "kit/Skin.h"
#include "kit/WidgetArt.h"

#include <algorithm>

namespace kw
{
namespace
{
constexpr int kDefaultLampFrames = 3;

// These plain colours match shownStateFor: outline when unlit, then warn, good and accent.
juce::Colour plainColourFor (int shownState)
{
    switch (shownState)
    {
    case 0:
        return palette::outline;
    case 1:
        return palette::warn;
    case 2:
        return palette::good;
    default:
        return palette::accent;
    }
}

// An empty text is read as "off".
juce::String spokenState (const juce::String& text)
{
    return text.isNotEmpty() ? text : juce::String ("off");
}
} // namespace

Lamp::Lamp (const juce::String& name)
    : juce::Component (name)
{
    setTitle (name);
    setDescription (readoutDescription (name, spokenState ({})));
    setInterceptsMouseClicks (false, false);
}

Lamp::~Lamp() = default;

int Lamp::shownStateFor (int anyState) noexcept
{
    return anyState >= 0 && anyState <= 2 ? anyState : 3;
}

void Lamp::setState (int newState, const juce::String& text)
{
    const auto description = readoutDescription (getTitle(), spokenState (text));

    // Comparing the description too means a new text for an unchanged state still updates and
    // notifies.
    if (newState == state && description == getDescription())
        return;

    state = newState;
    setDescription (description);

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    repaint();
}

void Lamp::paint (juce::Graphics& g)
{
    const auto shown = shownStateFor (state);

    if (auto* picture = pictureOf (skin, "lamp"))
    {
        // The frame count comes from the skin's description, with 3 as the default.
        const auto frameCount = skin->description.frames ("lamp", kDefaultLampFrames);

        // A strip with fewer frames shows the higher states on its last frame: with 2 frames,
        // states 1, 2 and 3 all use frame 1. A false return falls through to plain drawing.
        if (picture->drawFrame (g, getLocalBounds().toFloat(), skin->physicalScale (g),
                                std::min (shown, frameCount - 1), frameCount))
            return;
    }

    paintPlain (g, shown);
}

void Lamp::paintPlain (juce::Graphics& g, int shownState) const
{
    const auto b = getLocalBounds().toFloat();
    const auto colour = plainColourFor (shownState);

    // A lamp 76% of the smaller side across, centred in the bounds.
    const auto d = std::min (b.getWidth(), b.getHeight());
    // Example: for 40x20 bounds, d is 20, the diameter 15.2, the left edge (40-20)/2+2.4 = 12.4
    // and the top 2.4.
    const auto diameter = std::max (d - 0.24f * d, 0.0f);
    const auto left = b.getX() + (b.getWidth() - d) * 0.5f + 0.12f * d;
    const auto top = b.getY() + (b.getHeight() - d) * 0.5f + 0.12f * d;

    g.setColour (colour);
    g.fillEllipse (left, top, diameter, diameter);

    // Only a lit lamp gets a halo.
    if (shownState != 0)
    {
        // The glow reaches 14% of the side beyond the lamp and lies over it.
        const auto reach = 0.14f * d;
        // With d at 20 the reach is 2.8 and the halo 20.8 across. It is painted after the lamp, so
        // its translucent colour lies over it.
        const auto haloSide = std::max (diameter + 2.0f * reach, 0.0f);
        g.setColour (colour.withAlpha (0.25f));
        g.fillEllipse (left - reach, top - reach, haloSide, haloSide);
    }

    g.setColour (palette::background.withAlpha (0.6f));
    // The rim is never thinner than 1 pixel.
    g.drawEllipse (left, top, diameter, diameter, std::max (1.0f, 0.06f * d));
}

std::unique_ptr<juce::AccessibilityHandler> Lamp::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText);
}
} // namespace kw
