/*
 * Splits a resource name at its last underscore into a stem and a lower-cased extension. It then
 * strips a density suffix "_Nx" or "Nx", where N is 1 to 3, from the stem.
 */
#include "ResourceName.h"

namespace kw
{

namespace
{
int densityDigit (juce::juce_wchar c)
{
    // Returns 0 for anything but 1 to 3, which marks "no density".
    return (c >= '1' && c <= '3') ? static_cast<int> (c - '0') : 0;
}
} // namespace

bool parseResourceName (const juce::String& name, juce::String& stem, int& scale, juce::String& extension)
{
    const int lastUnderscore = name.lastIndexOfChar ('_');

    // No underscore (-1), or one at the very start (0), fails before anything is written.
    if (lastUnderscore <= 0)
        return false;

    extension = name.substring (lastUnderscore + 1).toLowerCase();
    auto base = name.substring (0, lastUnderscore);
    scale = 1;

    const int length = base.length();

    // "_2x" first, so "knob_3x" gives "knob" rather than "knob_".
    if (length >= 3 && base[length - 3] == '_' && densityDigit (base[length - 2]) != 0 && base[length - 1] == 'x')
    {
        scale = densityDigit (base[length - 2]);
        base = base.substring (0, length - 3);
    }
    else if (length > 2 && densityDigit (base[length - 2]) != 0 && base[length - 1] == 'x')
    {
        scale = densityDigit (base[length - 2]);
        base = base.substring (0, length - 2);
    }

    stem = base;
    return stem.isNotEmpty();
}

} // namespace kw
