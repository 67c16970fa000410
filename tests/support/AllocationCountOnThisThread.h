#pragma once

// What the two Linux forms of the allocation counter share: the count of allocations made on the thread that
// called AllocationCounter::start() (AllocationCountOnThisThread.cpp, which also defines start() and stop()).

#include "AllocationCounter.h"

namespace testsupport::AllocationCounter
{
// Called for every allocation of the process; counts it if it was made on the counting thread. Allocates nothing.
void noteAllocation() noexcept;
} // namespace testsupport::AllocationCounter
