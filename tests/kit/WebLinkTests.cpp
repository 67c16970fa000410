/*
 * Checks the kit's web-address check against a table of addresses. Only https addresses pass, with
 * the scheme matched in any case, and an optional path, query, fragment or numeric port.
 * Everything else is refused: other schemes, a missing or empty host, an empty or non-numeric
 * port, user info, empty host labels, and spaces, quotes, shell characters, backslashes, control
 * characters or non-ASCII letters anywhere.
 */
#include "kit/WebLink.h"

#include <gtest/gtest.h>

namespace
{
struct LinkCase
{
    const char* address;
    const char* expectedHost; // empty: the address must not be opened
};

TEST (WebLink, OpensOnlyPlainHttpsAddresses)
{
    const LinkCase cases[] = {
        {"https://plovermoor.com", "plovermoor.com"},
        {"https://plovermoor.com/", "plovermoor.com"},
        {"https://www.plovermoor.com/tarnwick?from=about#top", "www.plovermoor.com"},
        {"HTTPS://plovermoor.com", "plovermoor.com"},
        {"https://plovermoor.com:8443/x", "plovermoor.com"},
        {"", ""},
        {"http://plovermoor.com", ""},
        {"file:///etc/passwd", ""},
        {"plovermoor.com", ""},
        {"https://", ""},
        {"https:///path", ""},
        {"https://:443", ""},
        {"https://plovermoor.com:", ""},
        {"https://plovermoor.com:80a", ""},
        {"https://user@plovermoor.com", ""},
        {"https://.plovermoor.com", ""},
        {"https://plovermoor..com", ""},
        {"https://plovermoor.com/a b", ""},
        {"https://plovermoor.com/\"$(reboot)\"", ""},
        {"https://plovermoor.com/'", ""},
        {"https://plovermoor.com/`id`", ""},
        {"https://plovermoor.com/$HOME", ""},
        {"https://plovermoor.com/\\", ""},
        {"https://plovermoor.com/\ttab", ""},
        {"https://plovermoor.com/\nline", ""},
    };

    for (const auto& c : cases)
    {
        // The streamed address names the failing row in the test output.
        EXPECT_EQ (kw::safeWebAddressHost (c.address), juce::String (c.expectedHost)) << c.address;
        // Ties the two calls together: an address counts as safe exactly when a host comes back
        // for it.
        EXPECT_EQ (kw::isSafeWebAddress (c.address), juce::String (c.expectedHost).isNotEmpty()) << c.address;
    }

    // Beyond ASCII (a look-alike letter in the host) is refused too.
    EXPECT_FALSE (kw::isSafeWebAddress (juce::String (juce::CharPointer_UTF8 ("https://plovermo\xd0\xber.com"))));
}
} // namespace
