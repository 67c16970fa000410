/*
 * Splits the editor's content into the fallback layout's rectangles by carving strips off a
 * working rectangle, top to bottom. The gate column on the left and the panel on the right are cut
 * first, and the panel's rows are cut after them.
 */
#include "FallbackLayout.h"

namespace tarnwickui
{
FallbackLayout layoutFallback (juce::Rectangle<int> content, float uiScale)
{
    // Each length is scaled and rounded on its own; at uiScale 1.5, 14 becomes 21 and 20 becomes
    // 30.
    const auto scaled = [uiScale] (float designPixels) { return juce::roundToInt (designPixels * uiScale); };

    FallbackLayout l;
    auto rest = content;
    // The gate column takes 56% of the full width, and a 14-pixel gap follows it.
    auto gateColumn = rest.removeFromLeft (juce::roundToInt ((float)content.getWidth() * 0.56f));
    rest.removeFromLeft (scaled (14.0f));

    l.gearLabel = gateColumn.removeFromTop (scaled (20.0f));
    gateColumn.removeFromTop (scaled (4.0f));
    l.gate = gateColumn;
    l.panel = rest;

    auto inner = l.panel.reduced (scaled (16.0f), scaled (14.0f));
    l.blendLabel = inner.removeFromTop (scaled (20.0f));
    inner.removeFromTop (scaled (6.0f));
    l.slider = inner.removeFromTop (scaled (54.0f));
    auto scaleRow = inner.removeFromTop (scaled (16.0f));
    // A gap of 26 separates the scale row from the mode group.
    inner.removeFromTop (scaled (26.0f));
    l.modeGroup = inner.removeFromTop (scaled (40.0f));

    // For an odd width, HOT gets the extra pixel: width 301 splits into 150 and 151.
    l.coldLabel = scaleRow.removeFromLeft (scaleRow.getWidth() / 2);
    l.hotLabel = scaleRow;
    return l;
}
} // namespace tarnwickui
