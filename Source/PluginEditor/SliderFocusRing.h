#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwickui
{
// The fallback heater's focus ring: a rounded outline just inside the slider's drawing area, drawn only while the
// slider (or a child) has the keyboard focus and the editor is in keyboard navigation. (On the face the editor draws
// the ring round the painted well instead.)
void drawSliderFocusRing (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
} // namespace tarnwickui
