/*
 * Draws a combo box's selected item as one frame of a named film-strip picture from the skin and,
 * in click-cycling mode, advances the selection on left clicks instead of opening the menu.
 * Without a drawable picture it paints as an ordinary combo box.
 */
#include "kit/Selector.h"

#include "kit/ArtEntry.h"
#include "kit/Palette.h"
#include "kit/Skin.h"
#include "kit/WidgetArt.h"

#include <algorithm>

namespace kw
{
Selector::Selector (const juce::String& name, int modeToUse)
    : mode (modeToUse)
{
    setTitle (name);
    setDescription (name);
}

Selector::~Selector() = default;

void Selector::setSkin (Skin* newSkin, const juce::String& pictureName)
{
    skin = newSkin;
    artName = pictureName;
    // The colour is chosen only here, so it reflects whether a picture existed at the time of this
    // call.
    setColour (juce::ComboBox::textColourId, hasArt() ? juce::Colours::transparentBlack : palette::text);
    repaint();
}

bool Selector::hasArt() const
{
    return skin != nullptr && skin->store != nullptr && pictureOf (skin, artName) != nullptr;
}

void Selector::mouseDown (const juce::MouseEvent& e)
{
    const auto itemCount = getNumItems();

    // Right clicks and empty boxes fall through to the normal menu. With 3 items and item 2
    // selected, (2 + 1) % 3 wraps to 0.
    if (mode == kClickCycles && !e.mods.isRightButtonDown() && itemCount > 0)
    {
        // Nothing selected (-1) steps to the first item.
        setSelectedItemIndex ((getSelectedItemIndex() + 1) % itemCount, juce::sendNotificationSync);
        return;
    }

    juce::ComboBox::mouseDown (e);
}

void Selector::paint (juce::Graphics& g)
{
    if (auto* picture = hasArt() ? pictureOf (skin, artName) : nullptr)
    {
        // An empty box still asks for one frame, so frameCount - 1 below is never negative.
        const auto frameCount = skin->description.frames (artName, std::max (getNumItems(), 1));
        const auto frame = std::max (getSelectedItemIndex(), 0);

        // Items beyond the last frame show the last frame: 5 items, item 4 selected and 3 frames
        // gives frame 2. When drawFrame fails, the plain combo box is drawn instead.
        if (picture->drawFrame (g, getLocalBounds().toFloat(), skin->physicalScale (g),
                                std::min (frame, frameCount - 1), frameCount))
            return;
    }

    juce::ComboBox::paint (g);
}
} // namespace kw
