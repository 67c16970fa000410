/*
 * Checks every character of a web address, then takes the authority after the https prefix and
 * removes an optional numeric port. It accepts only a host made of letters, digits, hyphens and
 * single dots, and isSafeWebAddress just asks whether that host came out non-empty.
 */
#include "kit/WebLink.h"

namespace kw
{
namespace
{
bool isAllowedCharacter (juce::juce_wchar c)
{
    if (c <= 0x20 || c >= 0x7f)
        return false; // controls, space, DEL and anything beyond ASCII

    return c != '"' && c != '\'' && c != '`' && c != '$' && c != '\\';
}

bool isHostCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '-' || c == '.';
}

bool isPlainHostName (const juce::String& host)
{
    if (host.isEmpty() || host.containsOnly (".") || host.contains (".."))
        return false;

    // Neither end of the host may be a dot or a hyphen.
    for (auto c : {host[0], host.getLastCharacter()})
        if (c == '.' || c == '-')
            return false;

    for (auto p = host.getCharPointer(); !p.isEmpty(); ++p)
        if (!isHostCharacter (*p))
            return false;

    return true;
}
} // namespace

juce::String safeWebAddressHost (const juce::String& address)
{
    static const juce::String scheme ("https://");

    if (!address.startsWithIgnoreCase (scheme))
        return {};

    for (auto p = address.getCharPointer(); !p.isEmpty(); ++p)
        if (!isAllowedCharacter (*p))
            return {};

    const auto rest = address.substring (scheme.length());
    const auto authorityEnd = rest.indexOfAnyOf ("/?#");
    const auto authority = authorityEnd < 0 ? rest : rest.substring (0, authorityEnd);

    auto host = authority;
    const auto colon = authority.indexOfChar (':');

    if (colon >= 0)
    {
        const auto port = authority.substring (colon + 1);

        if (port.isEmpty() || port.length() > 5 || !port.containsOnly ("0123456789"))
            return {};

        host = authority.substring (0, colon);
    }

    // A user part such as name@ stays in host and fails here, because @ is not a host character.
    return isPlainHostName (host) ? host : juce::String();
}

bool isSafeWebAddress (const juce::String& address)
{
    return safeWebAddressHost (address).isNotEmpty();
}
} // namespace kw
