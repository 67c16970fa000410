#pragma once

#include "ClapAbi.h"

#include <juce_events/juce_events.h>

#include <memory>

// Runs JUCE's message handling inside the host's own event loop. A plug-in has no thread of its own to run a
// message loop on; on Linux JUCE's messages and the X11 connection are file descriptors, which are handed to the
// host's posix-fd-support, and a timer from the host's timer-support dispatches whatever is still pending (for
// hosts that call back late, or offer no fd support). On Windows the host's Win32 message loop already drives
// JUCE's hidden message window, so there is nothing to do.
//
// Main thread only. One per plug-in instance; several instances in one host each hand the same descriptors to
// their host, which is harmless: a dispatch finds nothing left to do.
class HostEventLoop
{
public:
    HostEventLoop (const clapabi::clap_host_t& host, const clapabi::clap_plugin_t& plugin);
    ~HostEventLoop();

    // True when the host gives us a way to run JUCE's messages (and so an editor can work).
    bool isRunning() const;

    void onFd (int fd);
    void onTimer (clapabi::clap_id timerId);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
