#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

namespace kw
{

// The parsed JSON documents that describe a face, searched by dotted path ("layout.logo", "frames.lamp").
// A later document wins over earlier ones path by path, and only where it holds a non-void value. Copies share
// the parsed objects. Layout areas are in design pixels; angles are stored in degrees and handed out in radians.
class FaceDescription
{
public:
    // The value at a dotted path, or a void var when no document has one. An empty path gives the last document.
    juce::var lookup (const juce::String& path) const;

    // The area at "layout.<name>" as (x, y, width, height), or the fallback when there is no array of four
    // finite numbers there. Coordinates are kept within +-kMaxDesignCoordinate, width and height not below 0.
    juce::Rectangle<float> layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const;

    // Whether "layout.<name>" gives an area that layoutRect would return.
    bool hasLayout (const juce::String& name) const;

    // The frame count of the film strip at "frames.<name>": at least 1 and at most the largest int, or the
    // fallback untouched when the path is absent.
    int frames (const juce::String& name, int fallback) const;

    // The characters of the "glyphs" strip, or the fallback.
    juce::String glyphsOrder (const juce::String& fallback) const;

    // (start, end) in radians from "knob.startDegrees" and "knob.endDegrees", end not below start; the fallback
    // (in radians) when either is absent or not a finite angle.
    std::pair<float, float> knobAngles (std::pair<float, float> fallback) const;
    std::pair<float, float> knobAngles (float fallbackStart, float fallbackEnd) const;

    // (width, height) from "design.width" and "design.height", each limited to 1..kMaxDesignExtent; the
    // fallback when either is absent or not finite.
    std::pair<int, int> designSize (std::pair<int, int> fallback) const;
    std::pair<int, int> designSize (int fallbackWidth, int fallbackHeight) const;

    // Parses length bytes of UTF-8 JSON and appends the result when it is an object; anything else is dropped.
    void addJson (const char* text, int length);

    static constexpr double kMaxDesignCoordinate = 1.0e6; // design pixels
    static constexpr int kMaxDesignExtent = 1 << 16;      // design pixels

    std::vector<juce::var> documents; // in load order; each one a JSON object

private:
    bool readArea (const juce::String& name, juce::Rectangle<float>& area) const;
};

} // namespace kw
