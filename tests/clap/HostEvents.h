#pragma once

// The platform's part of the test host's event loop.

#include <cstdint>
#include <map>
#include <vector>

namespace claptest
{
// Waits up to timeoutMs for the host's events and returns the descriptors (of those the plug-in registered through
// posix-fd-support, with their CLAP_POSIX_FD_* flags) that are ready to read.
//
// On Linux these descriptors are all there is: JUCE's message queue and its X11 connection. On Windows a plug-in's
// windows and timers run from the host thread's window messages, as in any Win32 host: this dispatches them for
// the time given and returns no descriptors.
std::vector<int> waitForHostEvents (const std::map<int, uint32_t>& fds, int timeoutMs);
} // namespace claptest
