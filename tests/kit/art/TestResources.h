#pragma once

#include <kit/ArtSource.h>

#include <juce_graphics/juce_graphics.h>

#include <deque>
#include <string>
#include <vector>

namespace testart
{

// A picture of one colour, encoded as PNG.
std::string pngOf (int width, int height, juce::Colour colour);

// A PNG made from any image.
std::string pngOf (const juce::Image& image);

// A small resource set made by a test and presented to the kit like a generated binary-data directory. The
// lookup is a plain function, so every set registers its bytes in one registry for the process; a name used by
// two sets must carry the same bytes.
class ResourceSet
{
public:
    ResourceSet& add (const std::string& name, const std::string& bytes);

    // The same name-list address every time, once all resources are added.
    kw::ArtSource source() const;

private:
    std::deque<std::string> names;
    std::vector<const char*> namePointers;
};

} // namespace testart
