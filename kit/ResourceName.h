#pragma once

#include <juce_core/juce_core.h>

namespace kw
{

// Splits an embedded resource name ("boot2x_png", "knob_3x_png", "art_json") into the art name, the pixel
// density (1, 2 or 3; 1 when the name carries none) and the lower-cased extension. Returns true when the stem
// is not empty. A name with no "_" after its first character writes nothing; an empty stem still writes
// scale and extension.
bool parseResourceName (const juce::String& name, juce::String& stem, int& scale, juce::String& extension);

} // namespace kw
