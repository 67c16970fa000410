#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kw
{
// How a component's own pixels fall on the device pixels a paint writes: a local point p lies at device position
// p * scale + phase, counted from the device pixel that holds the component's origin (whose fraction is phase).
// Pictures kept at device pixels are drawn back with drawDevicePixels, pixel for pixel.
struct DeviceGrid
{
    float scale = 0.0f;       // device pixels per local pixel; 0: unknown, nothing can be kept at device pixels
    juce::Point<float> phase; // where the origin lies within its device pixel, 0 to 1

    // The grid of a component painted into g (whose origin is the component's top-left), assuming its top-level
    // component sits on whole device pixels, as a window or a snapshot does.
    static DeviceGrid of (juce::Graphics& g, const juce::Component& c);

    bool isKnown() const noexcept { return scale > 0.0f; }
    juce::Rectangle<float> toDevice (juce::Rectangle<float> local) const noexcept;
    juce::Point<float> toLocal (juce::Point<float> device) const noexcept;
    bool operator== (const DeviceGrid& other) const noexcept { return scale == other.scale && phase == other.phase; }
    bool operator!= (const DeviceGrid& other) const noexcept { return !operator== (other); }
};

// Where a component's origin falls within a device pixel when it is painted at physicalScale device pixels per
// logical pixel, assuming its top-level component sits on whole device pixels (as a window or a snapshot does).
juce::Point<float> devicePixelPhase (const juce::Component& c, float physicalScale);

// Copies a picture of device pixels onto g (whose origin is the grid's component's), its top-left pixel on the
// grid's device pixel topLeft, without resampling: JUCE copies pixel for pixel.
void drawDevicePixels (juce::Graphics& g, const juce::Image& picture, juce::Point<int> topLeft, const DeviceGrid& grid);
} // namespace kw
