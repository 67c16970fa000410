/*
 * Table-driven test of kw::parseResourceName, which splits a resource name into a stem, a pixel
 * density and an extension. On some rejected names it still writes the parts it found.
 */
#include <kit/ResourceName.h>

#include <gtest/gtest.h>

namespace
{
// Each output starts at its marker value, so a case can tell a written part from one left alone.
struct NameCase
{
    const char* name;
    bool result;
    const char* stem;      // "~" : not written
    int scale;             // -1 : not written
    const char* extension; // "~" : not written
};

// In these cases the extension follows the last underscore and is lowercased. A trailing lowercase
// 2x or 3x becomes the scale, and one underscore before it is dropped. 4x, 2X, or a name that is
// only 2x stays in the stem with scale 1. An empty stem fails after writing all three parts.
const NameCase kNameCases[] = {
    {"boot2x_png", true, "boot", 2, "png"},
    {"art_json", true, "art", 1, "json"},
    {"knob_3x_png", true, "knob", 3, "png"},
    {"Knob3x_PNG", true, "Knob", 3, "png"},
    {"knob4x_png", true, "knob4x", 1, "png"},
    {"knob13x_png", true, "knob1", 3, "png"},
    {"knob2X_png", true, "knob2X", 1, "png"},
    {"2x_png", true, "2x", 1, "png"},
    {"a2x_png", true, "a", 2, "png"},
    {"_2x_png", false, "", 2, "png"},
    {"a_b_png", true, "a_b", 1, "png"},
    {"boot2x_png_", true, "boot2x_png", 1, ""},
    {"_png", false, "~", -1, "~"},
    {"png", false, "~", -1, "~"},
    {"", false, "~", -1, "~"},
};
} // namespace

TEST (ResourceName, SplitsNamesIntoStemDensityAndExtension)
{
    for (const auto& c : kNameCases)
    {
        SCOPED_TRACE (c.name);
        juce::String stem ("~"), extension ("~");
        int scale = -1;

        EXPECT_EQ (kw::parseResourceName (c.name, stem, scale, extension), c.result);
        EXPECT_EQ (stem, juce::String (c.stem));
        EXPECT_EQ (scale, c.scale);
        EXPECT_EQ (extension, juce::String (c.extension));
    }
}
