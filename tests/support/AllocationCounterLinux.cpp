// The process-wide allocation functions of a Linux test program, replaced to count what the code under test
// allocates, whether linked in or loaded as a plug-in (see AllocationCounter.h). Each forwards to glibc's own
// implementation, so memory from either side can be freed by the other.

#include "AllocationCountOnThisThread.h"

#include <cerrno>
#include <cstddef>
#include <new>

// glibc's own allocator under its internal names; the replacements below forward to these, so they
// reach glibc's allocator without calling themselves again through the public names.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
using testsupport::AllocationCounter::noteAllocation;

// Backs the throwing operator new: counts first, then asks glibc, turning a 0-byte request into 1
// so a distinct non-null pointer comes back, and a null result into std::bad_alloc.
void* allocateOrThrow (std::size_t size)
{
    noteAllocation();

    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

// The enum's value is the byte alignment passed on to memalign; zero sizes and failures are
// treated as in allocateOrThrow.
void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();

    if (void* p = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

namespace testsupport::AllocationCounter
{
// Nothing to do: the replacements in this file see every module's allocations, so any handle is
// accepted.
bool watch (void*)
{
    return true;
}

bool watchThisProgram()
{
    return true;
}
} // namespace testsupport::AllocationCounter

extern "C"
{
    // Each C allocation function counts the call before forwarding, so a call that then fails
    // still counts, and so does every realloc.
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();

        // Rejects an alignment that is not a power of two or not a multiple of the pointer size,
        // e.g. 24 with 8-byte pointers (24 & 23 = 16), without touching *result.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        void* p = __libc_memalign (alignment, size);

        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }

    // Releases are not counted; glibc's free takes blocks from both __libc_malloc and
    // __libc_memalign.
    void free (void* p)
    {
        __libc_free (p);
    }
}

void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}
// The nothrow forms count and forward like the throwing ones but hand back null on failure.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
// Every delete form ignores size and alignment and gives the block to glibc's free.
void operator delete (void* p) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free (p);
}
