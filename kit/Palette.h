#pragma once

#include <juce_graphics/juce_graphics.h>

// The kit's interface colours: one definition per name for the whole program (C++17 inline variables),
// all fully opaque. Translucent shades are derived where they are used, with withAlpha.
namespace kw::palette
{
inline const juce::Colour background{0xff1f1d1bu};
inline const juce::Colour panel{0xff2a2724u};
inline const juce::Colour outline{0xff4a453fu};
inline const juce::Colour text{0xfff2e9dcu};
inline const juce::Colour textDim{0xff9a918au};
inline const juce::Colour accent{0xffff7a3du};
inline const juce::Colour accentDark{0xff8a4a2au};
inline const juce::Colour good{0xff7ed07eu};
inline const juce::Colour warn{0xffffc857u};
} // namespace kw::palette
