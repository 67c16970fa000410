/*
 * Builds PNG and text resources in memory and serves them through kw::ArtSource, whose lookup is a
 * plain function pointer and so reads file-scope state. A ResourceSet points liveSet and
 * liveResources at itself when constructed, and lookUp reads that one map. A SharedResourceSet
 * writes into a single function-static registry that lookUpShared reads, so several such sets can
 * be served at once. Both kinds hand out bytes followed by a zero byte that the reported size
 * leaves out.
 */
#include "TestArt.h"

#include <cstdlib>
#include <map>

namespace testart
{
namespace
{
// The most recently constructed ResourceSet, or null after it is destroyed.
ResourceSet* liveSet = nullptr;
std::map<std::string, juce::MemoryBlock>* liveResources = nullptr;

const char* lookUp (const char* name, int& size)
{
    // Zeroed before any early return, so a miss always reports size 0 together with nullptr.
    size = 0;

    if (name == nullptr || liveResources == nullptr)
        return nullptr;

    const auto found = liveResources->find (name);

    if (found == liveResources->end())
        return nullptr;

    // The stored block carries the zero byte that add appended, so it is subtracted here: a
    // 10-byte PNG is stored as 11 bytes and reported as 10.
    size = (int)found->second.getSize() - 1;
    return static_cast<const char*> (found->second.getData());
}

juce::MemoryBlock encode (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

std::map<std::string, std::string>& registry()
{
    // A function-local static, created on first use, so adds from any set land in the same map.
    static std::map<std::string, std::string> bytesByName;
    return bytesByName;
}

const char* lookUpShared (const char* name, int& size)
{
    size = 0;

    if (name == nullptr)
        return nullptr;

    const auto found = registry().find (name);

    if (found == registry().end())
        return nullptr;

    size = static_cast<int> (found->second.size());
    return found->second.c_str(); // zero-terminated like the generated directory
}
} // namespace

juce::MemoryBlock solidPng (int width, int height, juce::Colour colour)
{
    // A strip with a single frame.
    return stripPng (width, height, {colour});
}

juce::MemoryBlock stripPng (int frameWidth, int frameHeight, const std::vector<juce::Colour>& colours)
{
    // The image spans all frames side by side; the last argument clears it before drawing.
    juce::Image image (juce::Image::ARGB, frameWidth * (int)colours.size(), frameHeight, true);
    juce::Graphics g (image);

    for (size_t i = 0; i < colours.size(); ++i)
    {
        g.setColour (colours[i]);
        // Frame i covers x from i * frameWidth, so with width 8, frame 2 starts at x = 16.
        g.fillRect ((int)i * frameWidth, 0, frameWidth, frameHeight);
    }

    return encode (image);
}

ResourceSet::ResourceSet()
{
    // The last set constructed wins; an earlier set stops being served.
    liveSet = this;
    liveResources = &resources;
}

ResourceSet::~ResourceSet()
{
    // Checked so that destroying an older set does not detach a newer set that is still alive.
    if (liveSet == this)
    {
        liveSet = nullptr;
        liveResources = nullptr;
    }
}

void ResourceSet::add (const std::string& resourceName, const juce::MemoryBlock& bytes)
{
    auto stored = bytes;
    const char zero = 0;
    // The extra zero byte, which lookUp then leaves out of the size.
    stored.append (&zero, 1);
    resources[resourceName] = stored;
}

void ResourceSet::addText (const std::string& resourceName, const std::string& text)
{
    add (resourceName, juce::MemoryBlock (text.data(), text.size()));
}

kw::ArtSource ResourceSet::source()
{
    // Rebuilt on each call from the map's keys, so names added after an earlier call appear only
    // from this call on, and the returned array address can change.
    names.clear();

    for (const auto& [name, bytes] : resources)
        names.push_back (name.c_str());

    return {names.data(), (int)names.size(), &lookUp};
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int)a.getRed() - (int)b.getRed()) <= tolerance &&
           std::abs ((int)a.getGreen() - (int)b.getGreen()) <= tolerance &&
           std::abs ((int)a.getBlue() - (int)b.getBlue()) <= tolerance &&
           std::abs ((int)a.getAlpha() - (int)b.getAlpha()) <= tolerance;
}

std::string pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return std::string (static_cast<const char*> (stream.getData()), stream.getDataSize());
}

std::string pngOf (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return pngOf (image);
}

SharedResourceSet& SharedResourceSet::add (const std::string& name, const std::string& bytes)
{
    // A name added again replaces the registry's bytes for every set that uses it.
    registry()[name] = bytes;
    // A deque keeps earlier strings where they are as it grows, so the c_str pointers already
    // stored stay valid.
    names.push_back (name);
    // namePointers may reallocate on this push, which is why source() is stable only after the
    // last add.
    namePointers.push_back (names.back().c_str());
    return *this;
}

kw::ArtSource SharedResourceSet::source() const
{
    return {namePointers.data(), static_cast<int> (namePointers.size()), &lookUpShared};
}
} // namespace testart
