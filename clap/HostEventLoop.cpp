#include "HostEventLoop.h"

#if JUCE_LINUX || JUCE_BSD

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <vector>

namespace juce
{
// Defined in JUCE's Linux messaging: dispatches one round of ready descriptors, returning false when none was.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Fast enough for JUCE's 60 Hz animation timers, whose messages arrive through the descriptors anyway.
constexpr uint32_t kPumpPeriodMs = 15;

// Bounds one timer tick, so that a descriptor that never stops being ready cannot hold the host's thread.
constexpr int kMaxDispatchRoundsPerTick = 32;
} // namespace

struct HostEventLoop::Impl : private juce::LinuxEventLoopInternal::Listener
{
    Impl (const clapabi::clap_host_t& hostIn, const clapabi::clap_plugin_t&)
        : host (hostIn)
    {
        if (host.get_extension != nullptr)
        {
            timers = static_cast<const clapabi::clap_host_timer_support_t*> (
                host.get_extension (&host, clapabi::CLAP_EXT_TIMER_SUPPORT));
            fds = static_cast<const clapabi::clap_host_posix_fd_support_t*> (
                host.get_extension (&host, clapabi::CLAP_EXT_POSIX_FD_SUPPORT));
        }

        if (timers != nullptr && (timers->register_timer == nullptr || timers->unregister_timer == nullptr))
            timers = nullptr;

        if (fds != nullptr && (fds->register_fd == nullptr || fds->unregister_fd == nullptr))
            fds = nullptr;

        if (timers != nullptr && !timers->register_timer (&host, kPumpPeriodMs, &timerId))
            timerId = clapabi::CLAP_INVALID_ID;

        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        fdCallbacksChanged();
    }

    ~Impl() override
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);

        if (fds != nullptr)
            for (auto fd : registeredFds)
                fds->unregister_fd (&host, fd);

        if (timerId != clapabi::CLAP_INVALID_ID)
            timers->unregister_timer (&host, timerId);
    }

    bool isRunning() const { return timerId != clapabi::CLAP_INVALID_ID || fds != nullptr; }

    void onFd (int fd)
    {
        becomeMessageThread();
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    }

    void onTimer (clapabi::clap_id id)
    {
        if (id != timerId)
            return;

        becomeMessageThread();

        for (int round = 0; round < kMaxDispatchRoundsPerTick; ++round)
            if (!juce::dispatchNextMessageOnSystemQueue (true))
                break;
    }

private:
    // The host calls us on its main thread, which is the thread JUCE must treat as its message thread.
    static void becomeMessageThread()
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

        if (messageManager != nullptr && !messageManager->isThisTheMessageThread())
            messageManager->setCurrentThreadAsMessageThread();
    }

    // JUCE added or removed a descriptor (its message queue, the X11 connection): tell the host the difference.
    void fdCallbacksChanged() override
    {
        if (fds == nullptr)
            return;

        auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
        std::sort (wanted.begin(), wanted.end());

        for (auto fd : registeredFds)
            if (!std::binary_search (wanted.begin(), wanted.end(), fd))
                fds->unregister_fd (&host, fd);

        std::vector<int> nowRegistered;

        for (auto fd : wanted)
        {
            const auto known = std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end();

            if (known || fds->register_fd (&host, fd, clapabi::CLAP_POSIX_FD_READ | clapabi::CLAP_POSIX_FD_ERROR))
                nowRegistered.push_back (fd);
        }

        registeredFds = std::move (nowRegistered);
    }

    const clapabi::clap_host_t& host;
    const clapabi::clap_host_timer_support_t* timers = nullptr;
    const clapabi::clap_host_posix_fd_support_t* fds = nullptr;
    clapabi::clap_id timerId = clapabi::CLAP_INVALID_ID;
    std::vector<int> registeredFds;
};

#else

struct HostEventLoop::Impl
{
    Impl (const clapabi::clap_host_t&, const clapabi::clap_plugin_t&) {}
    bool isRunning() const { return true; }
    void onFd (int) {}
    void onTimer (clapabi::clap_id) {}
};

#endif

HostEventLoop::HostEventLoop (const clapabi::clap_host_t& host, const clapabi::clap_plugin_t& plugin)
    : impl (std::make_unique<Impl> (host, plugin))
{
}

HostEventLoop::~HostEventLoop() = default;

bool HostEventLoop::isRunning() const
{
    return impl->isRunning();
}

void HostEventLoop::onFd (int fd)
{
    impl->onFd (fd);
}

void HostEventLoop::onTimer (clapabi::clap_id timerId)
{
    impl->onTimer (timerId);
}
