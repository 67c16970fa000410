/*
 * Polls the descriptors the plug-in registered and returns each that reported any event.
 */
#include "ClapAbi.h"
#include "HostEvents.h"

#include <poll.h>

namespace claptest
{
std::vector<int> waitForHostEvents (const std::map<int, uint32_t>& fds, int timeoutMs)
{
    std::vector<pollfd> polled;

    for (const auto& [fd, flags] : fds)
        polled.push_back ({fd, static_cast<short> ((flags & clapabi::CLAP_POSIX_FD_READ) != 0 ? POLLIN : 0), 0});

    ::poll (polled.data(), polled.size(), timeoutMs);

    std::vector<int> ready;

    for (const auto& p : polled)
        if (p.revents != 0)
            ready.push_back (p.fd);

    return ready;
}
} // namespace claptest
