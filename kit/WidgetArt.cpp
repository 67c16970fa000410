/*
 * Looks up skin pictures by name and draws a read-out's back. It uses the bezel picture, or leaves
 * the back to a panel picture, or paints a plain box. It also builds the description a screen
 * reader speaks for a read-out.
 */
#include "kit/WidgetArt.h"

#include "kit/ArtEntry.h"
#include "kit/Palette.h"
#include "kit/Skin.h"

#include <algorithm>

namespace kw
{
ArtEntry* pictureOf (const Skin* skin, const juce::String& artName)
{
    if (skin == nullptr)
        return nullptr;

    auto* entry = skin->find (artName);
    // An entry whose maxScale is not positive counts as no picture at all.
    return entry != nullptr && entry->maxScale > 0 ? entry : nullptr;
}

void drawReadoutBack (
    juce::Graphics& g, const Skin* skin, const juce::Rectangle<float>& area, float physicalScale, float cornerSize)
{
    // An empty area skips the bezel, and so does an invalid image. Both cases go on to the panel
    // check.
    if (auto* bezel = pictureOf (skin, "bezel"); bezel != nullptr && area.getWidth() > 0.0f && area.getHeight() > 0.0f)
    {
        const auto& image = bezel->imageFor (physicalScale);

        if (image.isValid())
        {
            g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
            return;
        }
    }

    // Reached only when no bezel was drawn.
    if (pictureOf (skin, "panel") != nullptr)
        return;

    g.setColour (palette::background.darker (0.4f));
    g.fillRoundedRectangle (area, cornerSize);

    // Half a pixel in, so the 1-pixel line lies on whole pixels.
    const juce::Rectangle<float> outline (area.getX() + 0.5f, area.getY() + 0.5f,
                                          std::max (area.getWidth() - 1.0f, 0.0f),
                                          std::max (area.getHeight() - 1.0f, 0.0f));
    g.setColour (palette::outline);
    g.drawRoundedRectangle (outline, cornerSize, 1.0f);
}

juce::String readoutDescription (const juce::String& title, const juce::String& shown)
{
    return title + ": " + shown;
}
} // namespace kw
