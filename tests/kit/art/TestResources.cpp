/*
 * Presents resources built in a test the way a generated binary-data directory would. Bytes sit in
 * one process-wide map keyed by name, because the lookup handed to the kit is a plain function
 * with no way to reach a particular set. Each set keeps only its own name list, and source exposes
 * that list together with the shared lookup.
 */
#include "TestResources.h"

#include <map>

namespace testart
{

namespace
{
std::map<std::string, std::string>& registry()
{
    // The map is function-local, so it is created on first use rather than at static
    // initialisation.
    static std::map<std::string, std::string> bytesByName;
    return bytesByName;
}

const char* lookUp (const char* name, int& size)
{
    // Size is cleared first, so every miss, including a null name, reports zero bytes.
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

std::string pngOf (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    // A std::string holds the PNG because it can contain zero bytes.
    return std::string (static_cast<const char*> (stream.getData()), stream.getDataSize());
}

std::string pngOf (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return pngOf (image);
}

ResourceSet& ResourceSet::add (const std::string& name, const std::string& bytes)
{
    // A name already present is overwritten, which also changes what any other set using that name
    // reads.
    registry()[name] = bytes;
    // A deque never moves its existing strings on push_back, so earlier c_str pointers stored in
    // namePointers stay valid.
    names.push_back (name);
    namePointers.push_back (names.back().c_str());
    return *this;
}

kw::ArtSource ResourceSet::source() const
{
    return {namePointers.data(), static_cast<int> (namePointers.size()), &lookUp};
}

} // namespace testart
