/*
 * Draws short strings such as readouts from a single-row picture strip whose cells follow the
 * order in "glyphs.order", falling back to plain text. Every glyph is scaled to the area's height,
 * and the run is placed by the horizontal justification. Characters are looked up cell by cell,
 * first as given and then upper-cased.
 */
#include "kit/GlyphText.h"

#include "kit/ArtEntry.h"
#include "kit/ArtStore.h"
#include "kit/Fonts.h"
#include "kit/Skin.h"

namespace kw
{
namespace
{
float drawPlainText (juce::Graphics& g,
                     const juce::String& text,
                     const juce::Rectangle<float>& area,
                     juce::Justification justification,
                     juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (plainFont (area.getHeight()));
    g.drawText (text, area, justification, false);
    return area.getWidth();
}
} // namespace

float drawGlyphText (juce::Graphics& g,
                     const Skin& skin,
                     const juce::String& text,
                     const juce::Rectangle<float>& area,
                     juce::Justification justification,
                     float physicalScale,
                     juce::Colour fallbackColour)
{
    auto* strip = skin.glyphs;

    // Empty text also takes the plain path, which draws nothing but still reports the area's
    // width.
    if (strip == nullptr || strip->maxScale <= 0 || text.isEmpty())
        return drawPlainText (g, text, area, justification, fallbackColour);

    // The picture chosen for the physical scale decides the strip's pixel size and so the cell
    // size.
    const auto& image = strip->imageFor (physicalScale);
    const auto orderVar = skin.description.lookup ("glyphs.order");
    const auto order = orderVar.isVoid() ? juce::String (kDefaultGlyphOrder) : orderVar.toString();

    if (!image.isValid() || order.isEmpty())
        return drawPlainText (g, text, area, justification, fallbackColour);

    // Strip pixels; cells left over at the right edge of a strip that does not divide evenly are never drawn.
    const auto cellWidth = image.getWidth() / order.length();
    const auto cellHeight = image.getHeight();

    if (cellWidth <= 0 || cellHeight <= 0)
        return drawPlainText (g, text, area, justification, fallbackColour);

    const auto drawnHeight = area.getHeight();
    // Cells keep their aspect ratio. For example, 20x32 cells in an area 16 high are drawn 10
    // wide.
    const auto drawnCellWidth = area.getHeight() / (float)cellHeight * (float)cellWidth;
    const auto totalWidth = (float)text.length() * drawnCellWidth;

    auto x = area.getX();

    // With left or no horizontal flags the run starts at the area's left edge; a centred run wider
    // than the area starts left of it.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x += (area.getWidth() - totalWidth) / 2.0f;
    else if (justification.testFlags (juce::Justification::right))
        x += area.getWidth() - totalWidth;

    // The saved state restores the caller's resampling quality when the function returns.
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        auto cell = order.indexOfChar (*p);

        // The upper-case retry lets a strip that holds only capitals also render lower-case input.
        if (cell < 0)
            cell = order.indexOfChar (juce::CharacterFunctions::toUpperCase (*p));

        if (cell >= 0)
        {
            const auto cellImage = image.getClippedImage ({cell * cellWidth, 0, cellWidth, cellHeight});
            g.drawImage (cellImage, {x, area.getY(), drawnCellWidth, drawnHeight},
                         juce::RectanglePlacement::stretchToFit);
        }

        // A character without a cell still takes its width, so the text keeps its spacing.
        x += drawnCellWidth;
    }

    return totalWidth;
}
} // namespace kw
