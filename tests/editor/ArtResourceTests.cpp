// The embedded face: every picture decodes at its exact size and channel layout, the boot lines up with the panel,
// and the face description carries what the editor asks for.
#include <BinaryData.h>
#include <PluginEditor/BootWarp.h>
#include <PluginEditor/FaceRig.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Expected pixel sizes of one embedded picture as {width, height} for densities 1x, 2x and 3x
// (indexed density - 1), and whether it must decode with an alpha channel (PNG colour type 6) or
// without one (type 2).
struct Picture
{
    const char* name;
    int size[3][2];
    bool alpha;
};

// Ten pictures, thirty resources; the logo is listed here even though the resource directory
// places it after the two JSON resources.
const Picture kPictures[] = {
    {"boot", {{217, 204}, {433, 407}, {648, 611}}, false}, {"bootweight", {{217, 204}, {433, 407}, {648, 611}}, false},
    {"keydown", {{57, 72}, {114, 144}, {172, 217}}, true}, {"keyup", {{57, 72}, {114, 144}, {172, 217}}, true},
    {"knob", {{111, 110}, {221, 220}, {332, 330}}, true},  {"knobshadow", {{122, 94}, {244, 188}, {366, 281}}, true},
    {"lever", {{32, 36}, {64, 71}, {96, 107}}, true},      {"panel", {{720, 480}, {1440, 960}, {2160, 1440}}, false},
    {"tab", {{33, 57}, {66, 114}, {98, 172}}, true},       {"logo", {{44, 44}, {88, 88}, {132, 132}}, true},
};

// Builds the embedded resource name, for example "knob" at density 2 gives "knob2x_png".
juce::String resourceName (const char* picture, int density)
{
    return juce::String (picture) + juce::String (density) + "x_png";
}

// Copies the named resource into a block; an unknown name gives an empty block, which the decode
// test rejects through its size check.
juce::MemoryBlock resource (const juce::String& name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    return data != nullptr ? juce::MemoryBlock (data, (size_t)size) : juce::MemoryBlock();
}

// Empty or unreadable bytes give an invalid image, which the callers assert against.
juce::Image decode (const juce::String& name)
{
    const auto bytes = resource (name);
    return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
}

// PNG stores chunk lengths and header fields as four-byte big-endian integers.
uint32_t bigEndian (const uint8_t* p)
{
    return (uint32_t (p[0]) << 24) | (uint32_t (p[1]) << 16) | (uint32_t (p[2]) << 8) | uint32_t (p[3]);
}

// PNG colour type from the header, and whether any chunk is a transparency chunk (which would give RGB an alpha).
struct PngLayout
{
    int colourType = -1;
    int bitDepth = -1;
    bool hasTransparencyChunk = false;
};

// The smallest PNG header is 33 bytes: an 8-byte signature, a 4-byte length, the 4-byte "IHDR"
// type, 13 bytes of header data and a 4-byte CRC. Anything shorter or not starting with IHDR keeps
// the -1 fields, so the colour type and bit depth checks fail.
PngLayout pngLayout (const juce::MemoryBlock& png)
{
    PngLayout layout;
    const auto* bytes = static_cast<const uint8_t*> (png.getData());
    const size_t size = png.getSize();
    if (size < 33 || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return layout;
    // Width and height take bytes 16 to 23, so bit depth and colour type sit at 24 and 25.
    layout.bitDepth = bytes[24];
    layout.colourType = bytes[25];
    // Walks every chunk from just after the signature; each chunk is length, type, data and CRC,
    // hence the step of 12 plus its data length. The loop stops once fewer than 8 bytes remain for
    // a chunk's length and type.
    for (size_t at = 8; at + 8 <= size;)
    {
        const uint32_t length = bigEndian (bytes + at);
        if (std::memcmp (bytes + at + 4, "tRNS", 4) == 0)
            layout.hasTransparencyChunk = true;
        at += 12 + (size_t)length;
    }
    return layout;
}

// Parses the resource text as JSON; callers check that the result is an object before reading
// keys.
juce::var parsedJson (const char* name)
{
    const auto bytes = resource (name);
    return juce::JSON::parse (bytes.toString());
}

// Where the face places the boot picture in the panel picture of that width.
juce::Point<int> bootOrigin (int panelWidth)
{
    // The boot origin is computed from pixels per art unit, so the panel's width at each density
    // sets the scale.
    const auto origin = tarnwickui::bootPixelOrigin (panelWidth / (double)tarnwickui::kArtWidth);
    return {origin.x, origin.y};
}
} // namespace

// Expected order: art_json, the nine pictures at three densities each (27), charset_json and
// common_json, then the three logos, 1 + 27 + 2 + 3 = 33.
TEST (FaceArt, DirectoryListsThe33ResourcesInOrder)
{
    juce::StringArray expected{"art_json"};
    for (const char* picture :
         {"boot", "bootweight", "keydown", "keyup", "knob", "knobshadow", "lever", "panel", "tab"})
        for (int density = 1; density <= 3; ++density)
            expected.add (resourceName (picture, density));
    expected.addArray ({"charset_json", "common_json"});
    for (int density = 1; density <= 3; ++density)
        expected.add (resourceName ("logo", density));

    ASSERT_EQ (33, BinaryData::namedResourceListSize);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (expected[i], juce::String (BinaryData::namedResourceList[i])) << "resource " << i;
}

TEST (FaceArt, EveryPictureDecodesAtItsSizeAndChannelLayout)
{
    for (const auto& picture : kPictures)
        for (int density = 1; density <= 3; ++density)
        {
            const auto name = resourceName (picture.name, density);
            const auto bytes = resource (name);
            ASSERT_GT (bytes.getSize(), 0u) << name;

            const auto layout = pngLayout (bytes);
            EXPECT_EQ (8, layout.bitDepth) << name;
            EXPECT_EQ (picture.alpha ? 6 : 2, layout.colourType) << name; // RGBA or RGB
            // A tRNS chunk would give an RGB picture alpha on decoding and break the alpha
            // expectation below.
            EXPECT_FALSE (layout.hasTransparencyChunk) << name;

            const auto image = decode (name);
            ASSERT_TRUE (image.isValid()) << name;
            EXPECT_EQ (picture.size[density - 1][0], image.getWidth()) << name;
            EXPECT_EQ (picture.size[density - 1][1], image.getHeight()) << name;
            EXPECT_EQ (picture.alpha, image.hasAlphaChannel()) << name;
        }
}

// The boot must be a pixel-exact copy of the panel at its origin, and its weight map must have the
// boot's exact bounds.
TEST (FaceArt, BootIsThePanelUnderItAndTheWeightsMatchIt)
{
    for (int density = 1; density <= 3; ++density)
    {
        const auto panel = decode (resourceName ("panel", density));
        const auto boot = decode (resourceName ("boot", density));
        const auto weights = decode (resourceName ("bootweight", density));
        ASSERT_TRUE (panel.isValid() && boot.isValid() && weights.isValid());
        ASSERT_EQ (boot.getBounds(), weights.getBounds()) << "density " << density;

        const auto origin = bootOrigin (panel.getWidth());
        // The shifted boot rectangle must lie wholly inside the panel, or the pixel comparison
        // below would read outside it.
        ASSERT_TRUE (panel.getBounds().contains (boot.getBounds() + origin)) << "density " << density;

        int differing = 0;
        for (int y = 0; y < boot.getHeight(); ++y)
            for (int x = 0; x < boot.getWidth(); ++x)
                differing += boot.getPixelAt (x, y) != panel.getPixelAt (origin.x + x, origin.y + y);
        EXPECT_EQ (0, differing) << "density " << density;

        // The rubber stays put on the picture's border and follows the lever fully round the mouth.
        int borderMax = 0;
        // The red channel carries the weight; top and bottom rows here, left and right columns in
        // the next loop, and any nonzero value fails.
        for (int x = 0; x < weights.getWidth(); ++x)
            borderMax = std::max ({borderMax, (int)weights.getPixelAt (x, 0).getRed(),
                                   (int)weights.getPixelAt (x, weights.getHeight() - 1).getRed()});
        for (int y = 0; y < weights.getHeight(); ++y)
            borderMax = std::max ({borderMax, (int)weights.getPixelAt (0, y).getRed(),
                                   (int)weights.getPixelAt (weights.getWidth() - 1, y).getRed()});
        EXPECT_EQ (0, borderMax) << "density " << density;

        // Panel pixels per art unit at this density; the rest hole and edge positions are in art
        // units and are scaled by it.
        const double c = panel.getWidth() / (double)tarnwickui::kArtWidth;
        const auto mouth = juce::Point<int> ((int)(tarnwickui::kRestHoleX * c) - origin.x,
                                             (int)(tarnwickui::kRestHoleY * c) - origin.y);
        // A point 40 by 20 art units right of and below the rest hole must carry full weight 255.
        EXPECT_EQ (255, weights.getPixelAt (mouth.x + (int)(40 * c), mouth.y + (int)(20 * c)).getRed());
        // On the trim ring, just above where the rubber meets the face.
        const int trim = (int)((tarnwickui::kBootUpperEdgeY - 8.0) * c) - origin.y;
        EXPECT_EQ (0, weights.getPixelAt (mouth.x, trim).getRed());
    }
}

TEST (FaceArt, FaceDescriptionHasItsLayoutAndDefaults)
{
    auto art = parsedJson ("art_json");
    ASSERT_TRUE (art.isObject());
    EXPECT_EQ (720, (int)art["design"]["width"]);
    EXPECT_EQ (480, (int)art["design"]["height"]);
    EXPECT_TRUE (art["rig"].isObject());
    EXPECT_TRUE (art["_comment"].isArray());

    auto* layout = art["layout"].getDynamicObject();
    ASSERT_NE (nullptr, layout);
    // Exactly twelve keys, so an extra or missing layout entry fails even though the loop below
    // checks only these names.
    EXPECT_EQ (12, layout->getProperties().size());
    for (const char* key : {"content", "logo", "blend", "insert", "send", "print1", "print3", "print5", "print2",
                            "print4", "printR", "printN"})
    {
        const auto rect = layout->getProperty (key);
        ASSERT_TRUE (rect.isArray()) << key;
        ASSERT_EQ (4, rect.size()) << key;
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (rect[i].isDouble() || rect[i].isInt()) << key;
        // Index 2 is the rectangle's width, which must be positive.
        EXPECT_GT ((double)rect[2], 0.0) << key;
    }
    // Compares the insert rectangle with exact float values, each read as double and narrowed to
    // float.
    EXPECT_EQ (juce::Rectangle<float> (416.25f, 54.38f, 57.19f, 72.19f),
               juce::Rectangle<float> (
                   (float)(double)layout->getProperty ("insert")[0], (float)(double)layout->getProperty ("insert")[1],
                   (float)(double)layout->getProperty ("insert")[2], (float)(double)layout->getProperty ("insert")[3]));

    const auto common = parsedJson ("common_json");
    // Frame counts per kind of control in the shared description.
    EXPECT_EQ (2, (int)common["frames"]["toggle"]);
    EXPECT_EQ (2, (int)common["frames"]["button"]);
    EXPECT_EQ (3, (int)common["frames"]["lamp"]);
    EXPECT_EQ (3, (int)common["frames"]["selector"]);
    // The glyph order must match character for character, including the trailing space.
    EXPECT_EQ (juce::String ("0123456789.-+% ABCDEFGHIJKLMNOPQRSTUVWXYZ"), common["glyphs"]["order"].toString());
    // The knob's sweep runs from -150 to 150 degrees.
    EXPECT_EQ (-150, (int)common["knob"]["startDegrees"]);
    EXPECT_EQ (150, (int)common["knob"]["endDegrees"]);

    EXPECT_TRUE (parsedJson ("charset_json").isObject());
}
