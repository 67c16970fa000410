#pragma once

#include "kit/ArtSource.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <vector>

// Small resource sets made in memory for the kit's tests: PNGs drawn with JUCE and JSON texts, presented as a
// kw::ArtSource. The lookup is a plain function, so it reads whichever set is alive; tests keep one at a time.
namespace testart
{
// A PNG of the given size filled with one colour.
juce::MemoryBlock solidPng (int width, int height, juce::Colour colour);

// A PNG film strip of equal frames side by side, frame i filled with colours[i].
juce::MemoryBlock stripPng (int frameWidth, int frameHeight, const std::vector<juce::Colour>& colours);

class ResourceSet
{
public:
    ResourceSet();
    ~ResourceSet();

    void add (const std::string& resourceName, const juce::MemoryBlock& bytes);
    void addText (const std::string& resourceName, const std::string& text);

    // Valid while this set lives; the name list's address identifies the set to the art cache.
    kw::ArtSource source();

private:
    std::map<std::string, juce::MemoryBlock> resources; // each followed by a zero byte its size does not count
    std::vector<const char*> names;
};

// Two colours close enough to call equal after stretching and blending (each channel within tolerance).
bool near (juce::Colour a, juce::Colour b, int tolerance = 3);
} // namespace testart
