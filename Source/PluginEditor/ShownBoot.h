#pragma once

#include "BootWarp.h"

#include <kit/DevicePixels.h>

#include <juce_graphics/juce_graphics.h>

namespace tarnwickui
{
// The rubber boot as the gear gate shows it, kept at the device pixels it is shown at: the boot picture resampled
// onto them once, and the rubber round the mouth bent toward the lever straight onto them whenever the stick has
// moved, so that it is resampled once, where it is shown. Painting it is a copy. Rebuilt (the only time it
// allocates) when the pictures, their density, the device grid or the gate's size change. Message thread only.
class ShownBoot
{
public:
    // Makes the boot ready to paint on `grid` with the stick at `stick`: boot and weight are the pictures of one
    // density (pixelsPerArtUnit of them per art pixel), artScale the gate pixels per art pixel. A mask of another
    // size than the boot leaves the boot unbent.
    void update (const juce::Image& boot,
                 const juce::Image& weight,
                 double pixelsPerArtUnit,
                 const kw::DeviceGrid& grid,
                 float artScale,
                 juce::Point<float> stick);

    // The boot onto g, whose origin is the gate's: the device pixels the boot covers whole (those it covers in
    // part keep what lies below).
    void paint (juce::Graphics& g) const;

    // Gate pixels that a move of the stick changes; empty before the first update.
    juce::Rectangle<float> movingArea() const;

    // Gives the pixels back; the next update builds again.
    void clear();

    // The kept boot, RGB at device pixels (null before the first update), and the device pixels it covers, counted
    // from the one that holds the gate's origin: for checks.
    const juce::Image& picture() const noexcept { return shown; }
    juce::Rectangle<int> deviceArea() const noexcept { return raster.area(); }

private:
    void rebuild();

    juce::Image bootPicture, weightPicture;
    double pixelsPerArtUnit = 0.0;
    kw::DeviceGrid grid;
    float artScale = 0.0f;

    BootSource source;
    BootRaster raster;
    juce::Image shown;                        // RGB, the raster's area of device pixels
    juce::Image rest;                         // the unbent boot on the same pixels
    juce::Point<float> bentFor{99.0f, 99.0f}; // 99 lies outside every gate position
};
} // namespace tarnwickui
