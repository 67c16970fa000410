// The count of the two Linux forms of the allocation counter (AllocationCounterLinux.cpp, which replaces the
// allocation functions, and AllocationCounterSanitizer.cpp, which hooks AddressSanitizer's): both see every
// allocation of the process and count those made on the thread that started counting.

#include "AllocationCountOnThisThread.h"

#include <atomic>

#include <time.h>

namespace
{
// Initial-exec thread-local storage in the program itself: reading it allocates nothing.
thread_local bool countingOnThisThread = false;
std::atomic<long> counted{0};
std::atomic<long> pauseMicroseconds{0};

// Sleeps without allocating (std::this_thread::sleep_for may not promise that).
void pause (long microseconds) noexcept
{
    timespec wanted{microseconds / 1000000, (microseconds % 1000000) * 1000};
    while (nanosleep (&wanted, &wanted) != 0)
    {
    }
}
} // namespace

namespace testsupport::AllocationCounter
{
void noteAllocation() noexcept
{
    if (!countingOnThisThread)
        return;
    counted.fetch_add (1, std::memory_order_relaxed);
    if (const auto microseconds = pauseMicroseconds.load (std::memory_order_relaxed); microseconds > 0)
        pause (microseconds);
}

void pauseEachCountedAllocation (long microseconds)
{
    pauseMicroseconds = microseconds;
}

void start()
{
    counted = 0;
    countingOnThisThread = true;
}

long stop()
{
    countingOnThisThread = false;
    return counted.exchange (0);
}
} // namespace testsupport::AllocationCounter
