/*
 * Tests kw::FaceDescription, which keeps parsed JSON objects in order and answers dotted-path
 * lookups and typed getters from them. describedBy feeds documents in list order through addJson.
 * The tests check that later documents win path by path, that lookup descends only through
 * objects, which inputs addJson drops, and how frames, layoutRect, knobAngles, glyphsOrder and
 * designSize clamp or fall back on bad values.
 */
#include <kit/FaceDescription.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Adds each text with its strlen length, in list order, so later entries act as the later
// documents.
kw::FaceDescription describedBy (std::initializer_list<const char*> documents)
{
    kw::FaceDescription description;

    for (const char* text : documents)
        description.addJson (text, static_cast<int> (std::strlen (text)));

    return description;
}
} // namespace

TEST (FaceDescription, LaterDocumentsWinPathByPathAndOnlyWithAValue)
{
    struct Case
    {
        const char* earlier;
        const char* later;
        int lamp;
    };

    // Only a later value at the same path replaces an earlier one: a null, a non-object frames or
    // an array document leaves lamp at 3.
    const Case cases[] = {
        {R"({"frames": {"lamp": 3}})", R"({"frames": {"button": 4}})", 3},
        {R"({"frames": {"lamp": 3}})", R"({"frames": {"lamp": 5}})", 5},
        {R"({"frames": {"lamp": 3}})", R"({"frames": {"lamp": null}})", 3},
        {R"({"frames": {"lamp": 3}})", R"({"frames": 7})", 3},
        {R"({"frames": {"lamp": 3}})", R"([{"frames": {"lamp": 5}}])", 3}, // not an object: never loaded
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.later);
        const auto description = describedBy ({c.earlier, c.later});
        EXPECT_EQ (static_cast<int> (description.lookup ("frames.lamp")), c.lamp);
    }

    // The later document's own key is reachable beside the earlier one's, so documents merge path
    // by path instead of replacing each other.
    EXPECT_EQ (
        static_cast<int> (
            describedBy ({R"({"frames": {"lamp": 3}})", R"({"frames": {"button": 4}})"}).lookup ("frames.button")),
        4);
}

TEST (FaceDescription, LookupWalksObjectsOnly)
{
    const auto description = describedBy ({R"({"layout": {"content": [0, 0, 720, 480]}})", R"({"later": true})"});

    EXPECT_TRUE (description.lookup ("layout.content.x").isVoid()) << "a path through an array";
    EXPECT_TRUE (description.lookup ("layout.nothing").isVoid());
    // later holds a bool, so there is nothing below it.
    EXPECT_TRUE (description.lookup ("later.deeper").isVoid());
    EXPECT_TRUE (description.lookup ("layout.content").isArray());
    EXPECT_TRUE (description.lookup ("layout..content").isVoid()) << "an empty token matches no key";
    EXPECT_TRUE (description.lookup ("").getDynamicObject()->hasProperty ("later")) << "empty path: last document";
    EXPECT_TRUE (kw::FaceDescription().lookup ("").isVoid());
}

TEST (FaceDescription, AddJsonKeepsObjectsOnly)
{
    kw::FaceDescription description;
    const char* object = R"({"k": 1} trailing text never read)";
    // Length 8 covers exactly {"k": 1}, so the trailing text is never parsed.
    description.addJson (object, 8);
    description.addJson (object, 0);
    description.addJson (nullptr, 8);
    description.addJson ("42", 2);
    description.addJson ("[1]", 3);
    description.addJson ("{broken", 7);
    // Only the first call kept a document: zero length, a null pointer, a number, an array and
    // broken JSON are all dropped.
    EXPECT_EQ (description.documents.size(), 1u);

    // Copies share the parsed objects.
    const auto copy = description;
    EXPECT_EQ (copy.documents[0].getDynamicObject(), description.documents[0].getDynamicObject());
}

TEST (FaceDescription, FramesAreAtLeastOneAndClampedBeforeConversion)
{
    const auto description = describedBy ({R"({"frames": {
        "zero": 0, "negative": -2, "half": 0.5, "almostThree": 2.9, "four": 4, "text": "3", "word": "many",
        "huge": 1e20, "overflow": 1e999, "underflow": -1e999, "object": {}, "yes": true}})"});

    // Values become integers of at least 1: 2.9 truncates to 2, the text "3" reads as 3, a word,
    // an object or true gives 1, and 1e20 or infinity clamp to the int maximum before conversion.
    const std::pair<const char*, int> cases[] = {
        {"zero", 1},
        {"negative", 1},
        {"half", 1},
        {"almostThree", 2},
        {"four", 4},
        {"text", 3},
        {"word", 1},
        {"huge", std::numeric_limits<int>::max()},
        {"overflow", std::numeric_limits<int>::max()},
        {"underflow", 1},
        {"object", 1},
        {"yes", 1},
    };

    for (const auto& [name, frames] : cases)
        EXPECT_EQ (description.frames (name, 99), frames) << name;

    EXPECT_EQ (description.frames ("absent", 0), 0) << "the fallback is returned untouched";
    EXPECT_EQ (description.frames ("absent", -5), -5);
}

TEST (FaceDescription, LayoutRectNeedsFourFiniteNumbers)
{
    const auto description = describedBy ({R"({"layout": {
        "short": [1, 2, 3], "long": [1, 2, 3, 4, 5], "object": {"x": 1}, "text": ["1.5", 2, 3, 4],
        "mixed": [1, null, [], 4], "infinite": [1, 2, 1e999, 4], "far": [1e300, -1e300, 1e300, -5],
        "blend": [89.06, 51.56, 288.28, 70.31]}})"});

    const juce::Rectangle<float> fallback (7.0f, 8.0f, 9.0f, 10.0f);
    // At least four entries are needed and the first four are used: "1.5" parses from text, null
    // and [] read as 0, infinity falls back, and 1e300 clamps to ±1e6 while the height −5 becomes
    // 0.
    const std::pair<const char*, juce::Rectangle<float>> cases[] = {
        {"short", fallback},
        {"object", fallback},
        {"absent", fallback},
        {"infinite", fallback},
        {"long", {1.0f, 2.0f, 3.0f, 4.0f}},
        {"text", {1.5f, 2.0f, 3.0f, 4.0f}},
        {"mixed", {1.0f, 0.0f, 0.0f, 4.0f}},
        {"far", {1.0e6f, -1.0e6f, 1.0e6f, 0.0f}},
        {"blend", {89.06f, 51.56f, 288.28f, 70.31f}},
    };

    for (const auto& [name, area] : cases)
    {
        EXPECT_EQ (description.layoutRect (name, fallback), area) << name;
        // hasLayout is true exactly for the names whose rectangle differs from the fallback.
        EXPECT_EQ (description.hasLayout (name), area != fallback) << name;
    }
}

TEST (FaceDescription, KnobAnglesAreRadiansWithEndNotBeforeStart)
{
    const std::pair<float, float> fallback (-1.0f, 1.0f);
    const auto angles = [&] (const char* json) { return describedBy ({json}).knobAngles (fallback); };

    // ±150 degrees become ±2.618 radians, 150 × π / 180.
    const auto common = angles (R"({"knob": {"startDegrees": -150, "endDegrees": 150}})");
    EXPECT_FLOAT_EQ (common.first, -2.6179938f);
    EXPECT_FLOAT_EQ (common.second, 2.6179938f);

    // When the end lies before the start, the end is raised to the start.
    const auto reversed = angles (R"({"knob": {"startDegrees": 150, "endDegrees": -150}})");
    EXPECT_FLOAT_EQ (reversed.first, 2.6179938f);
    EXPECT_FLOAT_EQ (reversed.second, 2.6179938f);

    // A missing angle, an infinite one or one beyond the float range gives the fallback pair.
    EXPECT_EQ (angles (R"({"knob": {"startDegrees": 10}})"), fallback);
    EXPECT_EQ (angles (R"({"knob": {"endDegrees": 10}})"), fallback);
    EXPECT_EQ (angles (R"({"knob": {"startDegrees": 1e999, "endDegrees": 10}})"), fallback);
    EXPECT_EQ (angles (R"({"knob": {"startDegrees": 0, "endDegrees": 1e300}})"), fallback) << "beyond float";
    // An empty description also gives the fallback, here passed as two floats.
    EXPECT_EQ (describedBy ({}).knobAngles (-1.0f, 1.0f), fallback);
}

TEST (FaceDescription, GlyphsOrderAndDesignSize)
{
    const auto description =
        describedBy ({R"({"glyphs": {"order": "0123 AB"}, "design": {"width": 720, "height": 480}})",
                      R"({"design": {"width": 1e999}})"});
    EXPECT_EQ (description.glyphsOrder ("x"), "0123 AB");
    // A number is returned as its text.
    EXPECT_EQ (describedBy ({R"({"glyphs": {"order": 42}})"}).glyphsOrder ("x"), "42");
    EXPECT_EQ (describedBy ({}).glyphsOrder ("fallback"), "fallback");

    // The later document's infinite width replaces 720, and then the whole pair falls back even
    // though the height 480 is valid.
    EXPECT_EQ (description.designSize (1, 2), std::make_pair (1, 2)) << "an infinite width";
    EXPECT_EQ (describedBy ({R"({"design": {"width": 720, "height": 480}})"}).designSize (1, 2),
               std::make_pair (720, 480));
    // A zero width falls back to 1 on its own, while 1e12 clamps to kMaxDesignExtent.
    EXPECT_EQ (describedBy ({R"({"design": {"width": 0, "height": 1e12}})"}).designSize (1, 2),
               std::make_pair (1, kw::FaceDescription::kMaxDesignExtent));
    // A missing height makes the pair overload return its fallback too.
    EXPECT_EQ (describedBy ({R"({"design": {"width": 720}})"}).designSize ({1, 2}), std::make_pair (1, 2));
}
