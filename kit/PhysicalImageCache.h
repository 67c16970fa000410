#pragma once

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

    // For parts of the picture that change now and then (between such changes, they are still): the picture pixels
    // that an area of the owner (in its own pixels) covers, within the picture; a copy of some picture pixels, and
    // putting such a copy back; and painting over some picture pixels, clipped to exactly those, through the
    // transform the picture was painted with. Each needs a prepared picture and does nothing without one.
    juce::Rectangle<int> pictureArea (juce::Rectangle<float> ownerArea) const;
    juce::Image copyOf (juce::Rectangle<int> picturePixels) const;
    void restore (const juce::Image& copy, juce::Point<int> at);
    void paintOver (juce::Rectangle<int> picturePixels, const std::function<void (juce::Graphics&)>& paint);

    // Physical pixels per logical pixel the picture was painted for.
    float getPhysicalScale() const noexcept { return physicalScale; }

    // The kept picture (null before the first draw and after invalidate), for checks.
    const juce::Image& picture() const noexcept { return image; }

private:
    juce::AffineTransform pictureTransform() const;

    juce::Image image;
    float physicalScale = 0.0f;
    juce::Point<float> phase; // where the owner's origin lies within a device pixel, 0 to 1
    juce::Rectangle<int> bounds;
};

// Where a component's origin falls within a device pixel when it is painted at physicalScale device pixels per
// logical pixel, assuming its top-level component sits on whole device pixels (as a window or a snapshot does).
juce::Point<float> devicePixelPhase (const juce::Component& c, float physicalScale);
} // namespace kw
