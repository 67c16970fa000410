#pragma once

#include <juce_core/juce_core.h>

namespace kw
{
// The host name of a web address that is safe to hand to the system browser, or an empty string.
// Safe means: an https address whose authority is a plain host name (letters, digits, '-' and '.', an optional
// numeric port, no user part), and nothing anywhere in it but printable ASCII without quotes, backticks, dollars,
// backslashes or spaces. On Linux the address ends up inside a double-quoted shell command, so anything the shell
// would interpret there must never get through.
juce::String safeWebAddressHost (const juce::String& address);

bool isSafeWebAddress (const juce::String& address);
} // namespace kw
