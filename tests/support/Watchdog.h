#pragma once

// Fails the whole test program, with a message, when a guarded step takes longer than its limit: a load that never
// returns must fail the run, not stall it. Plain C++ with a watching thread, so it works the same in every test
// program and on every platform (no fork).

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport
{
class Watchdog
{
public:
    explicit Watchdog (std::chrono::milliseconds limitIn)
        : limit (limitIn * kSlowdown)
        , watcher ([this] { watch(); })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        watcher.join();
    }

    // Starts timing a step; `what` is printed if it does not finish in time.
    void begin (std::string what)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            current = std::move (what);
            started = std::chrono::steady_clock::now();
            running = true;
        }
        wake.notify_all();
    }

    void end()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        running = false;
    }

private:
    // A sanitized build runs several times slower: a step that is only slow there is no hang.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr int kSlowdown = 5;
#else
    static constexpr int kSlowdown = 1;
#endif

    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        while (!stopping)
        {
            if (running && std::chrono::steady_clock::now() - started > limit)
            {
                std::fprintf (stderr, "\nFAILED: still running after %lld ms, so the program stops here: %s\n",
                              static_cast<long long> (limit.count()), current.c_str());
                std::fflush (stderr);
                std::_Exit (1);
            }
            wake.wait_for (lock, std::chrono::milliseconds (20));
        }
    }

    const std::chrono::milliseconds limit;
    std::mutex mutex;
    std::condition_variable wake;
    std::string current;
    std::chrono::steady_clock::time_point started;
    bool running = false;
    bool stopping = false;
    std::thread watcher;
};
} // namespace testsupport
