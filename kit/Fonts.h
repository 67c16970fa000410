#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kw
{
// The kit's two font makers. Heights are in logical pixels and are used as given (no rounding, no limit);
// callers that scale text pass heights already multiplied by their UI scale.
juce::Font boldFont (float height);
juce::Font plainFont (float height);
} // namespace kw
