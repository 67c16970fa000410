#include "kit/Fonts.h"

namespace kw
{
namespace
{
// The default typeface at a height in logical pixels (not points), with the given style flags.
// This JUCE has no FontOptions; the Font constructor with a height and style flags gives the same font.
juce::Font defaultTypefaceFont (float heightPixels, int styleFlags)
{
    return juce::Font (heightPixels, styleFlags);
}
} // namespace

juce::Font boldFont (float height)
{
    return defaultTypefaceFont (height, juce::Font::bold);
}

juce::Font plainFont (float height)
{
    return defaultTypefaceFont (height, juce::Font::plain);
}
} // namespace kw
