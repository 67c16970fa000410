#pragma once

#include "kit/ArtSource.h"

#include <juce_graphics/juce_graphics.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

// Small resource sets made in memory for the kit's tests: PNGs drawn with JUCE and JSON texts, presented as a
// kw::ArtSource like a generated binary-data directory. The lookup is a plain function, so it cannot tell sets
// apart by itself: a ResourceSet reads whichever set is alive (tests keep one at a time), a SharedResourceSet
// reads one registry that every such set of the process adds to.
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

// A picture of one colour, encoded as PNG.
std::string pngOf (int width, int height, juce::Colour colour);

// A PNG made from any image.
std::string pngOf (const juce::Image& image);

// A set whose bytes go into one registry for the process, so several sets can be alive at once (as the art
// cache's tests need); a name used by two sets must carry the same bytes.
class SharedResourceSet
{
public:
    SharedResourceSet& add (const std::string& name, const std::string& bytes);

    // The same name-list address every time, once all resources are added.
    kw::ArtSource source() const;

private:
    std::deque<std::string> names;
    std::vector<const char*> namePointers;
};

// Two colours close enough to call equal after stretching and blending (each channel within tolerance).
bool near (juce::Colour a, juce::Colour b, int tolerance = 3);
} // namespace testart
