// The count of the two Linux forms of the allocation counter (AllocationCounterLinux.cpp, which replaces the
// allocation functions, and AllocationCounterSanitizer.cpp, which hooks AddressSanitizer's): both see every
// allocation of the process and count those made on the thread that started counting.

#include "AllocationCountOnThisThread.h"

#include <atomic>

namespace
{
// Initial-exec thread-local storage in the program itself: reading it allocates nothing.
thread_local bool countingOnThisThread = false;
std::atomic<long> counted{0};
} // namespace

namespace testsupport::AllocationCounter
{
void noteAllocation() noexcept
{
    if (countingOnThisThread)
        counted.fetch_add (1, std::memory_order_relaxed);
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
