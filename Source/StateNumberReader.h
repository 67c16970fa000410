#pragma once

#include <optional>
#include <string_view>

// The one reading of a number in a saved state (a parameter's value, the version), the same on every platform.
//
// JUCE's own reading (String::getDoubleValue) skips the white space the C library knows before a number, and the
// C libraries disagree on Unicode spaces: " 3" with a no-break space reads as 3 on Windows and as 0 on Linux. It
// also reads whatever number a text begins with. States are read with this instead: plain C++, independent of the
// locale, correctly rounded, so every platform gives the same answer, and every number JUCE writes (String of a
// double or an int) reads back as exactly that number.
namespace tarnwickstate
{
// The number `text` (UTF-8) holds, with nothing around it but XML's white space (space, tab, line feed, carriage
// return): an optional sign, then decimal digits with an optional point and exponent ("3", "-0.5", ".5", "1e-06",
// "2.5E+3"), or "nan", "inf" or "infinity" in any case (what a C library writes for values that are no finite
// number). A number beyond double's range reads as an infinity, one too small for it as zero, each with its sign.
// Nothing for every other text: an empty one, other white space (Unicode spaces), hexadecimal, text after the number.
std::optional<double> readStateNumber (std::string_view text);
} // namespace tarnwickstate
