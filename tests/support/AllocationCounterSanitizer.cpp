// The allocation counter of a Linux test program built with AddressSanitizer (see AllocationCounter.h). The
// sanitizer brings its own allocator and its own malloc, free and operator new, for the program and every library
// it loads alike; replacing them here as AllocationCounterLinux.cpp does would hand memory of one allocator to
// the other. Instead the sanitizer calls a hook of ours on each allocation it makes, whoever asked for it.

#include "AllocationCountOnThisThread.h"

#include <cstddef>

// The sanitizer's own interface (GCC installs no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onAllocate) (const volatile void*, std::size_t),
                                                          void (*onFree) (const volatile void*));

namespace
{
void noteAllocation (const volatile void*, std::size_t) noexcept
{
    testsupport::AllocationCounter::noteAllocation();
}

void noteRelease (const volatile void*) noexcept {}

const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks (noteAllocation, noteRelease) != 0;
} // namespace

namespace testsupport::AllocationCounter
{
bool watch (void*)
{
    return hooksInstalled;
}

bool watchThisProgram()
{
    return hooksInstalled;
}
} // namespace testsupport::AllocationCounter
