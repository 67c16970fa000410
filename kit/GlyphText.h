#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kw
{
struct Skin;

// The cell order used when the face description gives no "glyphs.order": ten digits, '.', '-', '+' and a space.
inline constexpr const char* kDefaultGlyphOrder = "0123456789.-+ ";

// Draws text from the skin's "glyphs" strip (one row of equal cells, in the order of "glyphs.order"), fitted to
// the area's height and placed across its width by the justification's horizontal flags. When the skin has no
// usable strip, draws the text with the kit's plain font of the area's height in fallbackColour instead.
// Returns the width used: the drawn text's width from the strip, or the area's width in the plain path.
float drawGlyphText (juce::Graphics& g,
                     const Skin& skin,
                     const juce::String& text,
                     const juce::Rectangle<float>& area,
                     juce::Justification justification,
                     float physicalScale,
                     juce::Colour fallbackColour);
} // namespace kw
