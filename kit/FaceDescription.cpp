/*
 * Reads face settings out of a stack of parsed JSON documents. lookup walks a dotted path through
 * each document from the last loaded to the first. The typed readers (areas, frame counts, glyph
 * order, knob angles, design size) call lookup, convert the var to numbers, clamp them into safe
 * ranges and return the caller's fallback when the path is absent or unusable. addJson only
 * appends top-level objects, so every stored document can be walked by property name.
 */
#include "FaceDescription.h"

#include <cmath>
#include <limits>

namespace kw
{

namespace
{
bool isFiniteNumber (double value)
{
    return std::isfinite (value);
}

// juce::var converts texts by parsing them and objects, arrays and voids to 0.
double toDouble (const juce::var& value)
{
    return static_cast<double> (value);
}

// Degrees from the description, in radians; false when the value cannot be a float angle.
bool degreesToRadians (const juce::var& value, float& radians)
{
    const double degrees = toDouble (value);

    // A finite double beyond float's range would turn into infinity on the cast below, so such
    // angles are refused as well as NaN and infinities.
    if (!isFiniteNumber (degrees) || std::abs (degrees) > static_cast<double> (std::numeric_limits<float>::max()))
        return false;

    radians = static_cast<float> (degrees) * 0.017453292f;
    return true;
}
} // namespace

juce::var FaceDescription::lookup (const juce::String& path) const
{
    juce::StringArray tokens;
    // "layout.logo" splits into "layout" and "logo"; a doubled dot yields an empty token, which
    // never matches, and an empty path yields no tokens at all.
    tokens.addTokens (path, ".", "");

    // Walking from the newest document back means a later file overrides an earlier one, but only
    // for the paths it actually holds.
    for (auto document = documents.rbegin(); document != documents.rend(); ++document)
    {
        juce::var current = *document;
        bool found = true;

        for (const auto& token : tokens)
        {
            auto* object = current.getDynamicObject();

            // No property has an empty name (JUCE's JSON reader refuses one), and an empty Identifier is invalid.
            if (object == nullptr || token.isEmpty() || !object->hasProperty (token))
            {
                found = false;
                break;
            }

            current = object->getProperty (token);
        }

        // A path that exists but holds a void value does not stop the search; the next older
        // document is tried instead.
        if (found && !current.isVoid())
            return current;
    }

    return {};
}

bool FaceDescription::readArea (const juce::String& name, juce::Rectangle<float>& area) const
{
    const auto value = lookup ("layout." + name);
    const auto* array = value.getArray();

    // Fewer than four entries means no area; entries past the fourth are ignored.
    if (array == nullptr || array->size() < 4)
        return false;

    double numbers[4];

    for (int i = 0; i < 4; ++i)
    {
        numbers[i] = toDouble (array->getReference (i));

        if (!isFiniteNumber (numbers[i]))
            return false;
    }

    // Each number is clamped in double before narrowing to float. For example, [-2e6, 10, -5, 3e7]
    // gives x -1e6, y 10, width 0 and height 1e6.
    const auto coordinate = [] (double v)
    { return static_cast<float> (juce::jlimit (-kMaxDesignCoordinate, kMaxDesignCoordinate, v)); };
    const auto extent = [] (double v) { return static_cast<float> (juce::jlimit (0.0, kMaxDesignCoordinate, v)); };

    area = {coordinate (numbers[0]), coordinate (numbers[1]), extent (numbers[2]), extent (numbers[3])};
    return true;
}

juce::Rectangle<float> FaceDescription::layoutRect (const juce::String& name, juce::Rectangle<float> fallback) const
{
    juce::Rectangle<float> area;
    return readArea (name, area) ? area : fallback;
}

bool FaceDescription::hasLayout (const juce::String& name) const
{
    juce::Rectangle<float> area;
    return readArea (name, area);
}

int FaceDescription::frames (const juce::String& name, int fallback) const
{
    const auto value = lookup ("frames." + name);

    // Only an absent path gives the fallback; a present but unusable value gives 1 below.
    if (value.isVoid())
        return fallback;

    // Clamp in double: converting a huge or non-finite count straight to int is undefined. NaN gives 1.
    const double count = std::trunc (toDouble (value));

    // The negated test also catches NaN. For example, 0.7 truncates to 0 and gives 1, while the
    // text "3.9" parses and truncates to 3.
    if (!(count >= 1.0))
        return 1;

    if (count >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();

    return static_cast<int> (count);
}

juce::String FaceDescription::glyphsOrder (const juce::String& fallback) const
{
    const auto value = lookup ("glyphs.order");
    // A non-string value is turned into text, so a number there becomes its digits.
    return value.isVoid() ? fallback : value.toString();
}

std::pair<float, float> FaceDescription::knobAngles (std::pair<float, float> fallback) const
{
    const auto startValue = lookup ("knob.startDegrees");
    const auto endValue = lookup ("knob.endDegrees");

    if (startValue.isVoid() || endValue.isVoid())
        return fallback;

    float start = 0.0f;
    float end = 0.0f;

    if (!degreesToRadians (startValue, start) || !degreesToRadians (endValue, end))
        return fallback;

    // An end below the start is raised to the start, giving a zero sweep. For example, start 135
    // and end 45 both come out as 135 degrees in radians.
    return {start, juce::jmax (start, end)};
}

std::pair<float, float> FaceDescription::knobAngles (float fallbackStart, float fallbackEnd) const
{
    return knobAngles (std::make_pair (fallbackStart, fallbackEnd));
}

std::pair<int, int> FaceDescription::designSize (std::pair<int, int> fallback) const
{
    const auto widthValue = lookup ("design.width");
    const auto heightValue = lookup ("design.height");

    if (widthValue.isVoid() || heightValue.isVoid())
        return fallback;

    // Truncation happens first and clamping is done in double before the int cast. For example,
    // 800.9 gives 800, 0 gives 1 and 1e9 gives 65536.
    const double width = std::trunc (toDouble (widthValue));
    const double height = std::trunc (toDouble (heightValue));

    if (!isFiniteNumber (width) || !isFiniteNumber (height))
        return fallback;

    const auto extent = [] (double v) { return static_cast<int> (juce::jlimit (1.0, double (kMaxDesignExtent), v)); };
    return {extent (width), extent (height)};
}

std::pair<int, int> FaceDescription::designSize (int fallbackWidth, int fallbackHeight) const
{
    return designSize (std::make_pair (fallbackWidth, fallbackHeight));
}

void FaceDescription::addJson (const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return;

    auto parsed = juce::JSON::parse (juce::String::fromUTF8 (text, length));

    // Parse failures, arrays and bare values are dropped here, so every stored document is an
    // object.
    if (parsed.getDynamicObject() != nullptr)
        documents.push_back (std::move (parsed));
}

} // namespace kw
