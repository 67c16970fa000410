#include "StateNumberReader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace tarnwickstate
{
namespace
{
bool isXmlSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// Whether a decimal number (digits, point and exponent, no sign) is 1 or more in size. Asked only of numbers beyond
// double's range, to tell the too large from the too small: it looks at the place of the first significant digit and
// the exponent, never at the value.
bool isAtLeastOne (std::string_view number)
{
    constexpr long long kFarBeyondAnyRange = 1'000'000'000'000LL;

    size_t i = 0;
    bool afterPoint = false, significant = false;
    long long integerDigits = 0, zerosAfterPoint = 0; // counted from the first significant digit / up to it

    for (; i < number.size() && (isDigit (number[i]) || number[i] == '.'); ++i)
    {
        if (number[i] == '.')
            afterPoint = true;
        else if (significant || number[i] != '0')
        {
            significant = true;
            integerDigits += afterPoint ? 0 : 1;
        }
        else if (afterPoint)
            ++zerosAfterPoint;
    }

    if (!significant)
        return false;

    long long exponent = 0;
    bool negativeExponent = false;
    if (i < number.size()) // 'e' or 'E'
    {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negativeExponent = number[i++] == '-';
        for (; i < number.size(); ++i)
            exponent = std::min (exponent * 10 + (number[i] - '0'), kFarBeyondAnyRange);
    }

    // The power of ten of the first significant digit.
    const long long place = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    return place + (negativeExponent ? -exponent : exponent) >= 0;
}
} // namespace

std::optional<double> readStateNumber (std::string_view text)
{
    while (!text.empty() && isXmlSpace (text.front()))
        text.remove_prefix (1);
    while (!text.empty() && isXmlSpace (text.back()))
        text.remove_suffix (1);

    // from_chars takes a minus sign but no plus sign; the sign is taken here for both.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix (1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;

    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars (text.data(), end, value, std::chars_format::general);
    if (stop != end)
        return std::nullopt;

    if (error == std::errc::result_out_of_range)
        value = isAtLeastOne (text) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (error != std::errc())
        return std::nullopt;

    return negative ? -value : value;
}
} // namespace tarnwickstate
