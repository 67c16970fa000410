#pragma once

#include "kit/DevicePixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kw
{
// What a component paints that stays still, kept as a picture at the exact physical pixel size it is shown at, so
// that a repaint copies pixels instead of resampling pictures again. The picture is painted by the same code, with
// the same transform, as a direct paint would use, so it holds the same pixels; it is drawn back onto whole device
// pixels. It is painted again when the physical scale, the component's size or its offset within a device pixel
// changes, and after invalidate(). Message thread only.
class PhysicalImageCache
{
public:
    // Largest picture kept, in pixels (about 120 MB); a larger component is painted directly every time.
    static constexpr int kMaxPixels = 40 * 1024 * 1024;

    enum class Readiness
    {
        none,     // no picture can be kept for this context: paint directly
        kept,     // the picture from an earlier paint is still right
        repainted // the picture was painted just now
    };

    // Makes the still picture of `owner` ready for drawing into g (whose origin is the owner's top-left), painting
    // it with paintStill when it is out of date.
    Readiness
    prepare (juce::Graphics& g, const juce::Component& owner, const std::function<void (juce::Graphics&)>& paintStill);

    // Copies the prepared picture onto g's device pixels.
    void drawOnto (juce::Graphics& g) const;

    // prepare, then drawOnto; false, drawing nothing, when no picture can be kept for g: then the caller paints
    // directly.
    bool
    draw (juce::Graphics& g, const juce::Component& owner, const std::function<void (juce::Graphics&)>& paintStill);

    // Drops the picture: the next draw paints it again.
    void invalidate();

    // Physical pixels per logical pixel the picture was painted for.
    float getPhysicalScale() const noexcept { return grid.scale; }

    // The kept picture (null before the first draw and after invalidate), for checks.
    const juce::Image& picture() const noexcept { return image; }

private:
    juce::Image image;
    DeviceGrid grid; // the owner's device pixels the picture was painted for
    juce::Rectangle<int> bounds;
};
} // namespace kw
