#pragma once

#include <juce_graphics/juce_graphics.h>

// The heater's colours: the blend slider runs from cold blue through a warm pale middle to hot red.
namespace tarnwickui
{
inline const juce::Colour kColdColour{0xff3d7fd9u};
inline const juce::Colour kHotColour{0xffe0442eu};
inline const juce::Colour kWarmMiddleColour{0xffd9c9a8u};
} // namespace tarnwickui
