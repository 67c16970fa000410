// A Windows test program's view of one module's heap (a plug-in DLL, or the program itself): the module's
// import entries for the C runtime's allocation functions and kernel32's heap functions are redirected to
// counting versions (see AllocationCounter.h). Each counting version calls the function the entry held before.

#include "AllocationCounter.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace
{
// Thread id of the thread that called start(), or 0 after stop() and before any start().
std::atomic<DWORD> countingThread{0};
std::atomic<long> counted{0};

// Only the counting thread ever increments the count, and stop() reads it on that same thread, so
// relaxed ordering is enough.
void noteAllocation() noexcept
{
    if (countingThread.load (std::memory_order_relaxed) == GetCurrentThreadId())
        counted.fetch_add (1, std::memory_order_relaxed);
}

// The functions a DLL can take heap memory from, each with the entry it replaced (first one seen wins: every DLL
// that exports one of these names exports the same function of the process).
using Malloc = void*(__cdecl*)(size_t);
using Calloc = void*(__cdecl*)(size_t, size_t);
using Realloc = void*(__cdecl*)(void*, size_t);
using Recalloc = void*(__cdecl*)(void*, size_t, size_t);
using AlignedMalloc = void*(__cdecl*)(size_t, size_t);
using AlignedRealloc = void*(__cdecl*)(void*, size_t, size_t);
using AlignedOffsetMalloc = void*(__cdecl*)(size_t, size_t, size_t);
using StrDup = char*(__cdecl*)(const char*);
using WcsDup = wchar_t*(__cdecl*)(const wchar_t*);
using HeapAllocFn = LPVOID (WINAPI*) (HANDLE, DWORD, SIZE_T);
using HeapReAllocFn = LPVOID (WINAPI*) (HANDLE, DWORD, LPVOID, SIZE_T);
using LocalAllocFn = HLOCAL (WINAPI*) (UINT, SIZE_T);
using GlobalAllocFn = HGLOBAL (WINAPI*) (UINT, SIZE_T);

// What each redirected import entry held before, saved by replaceEntry the first time such an
// entry is seen and null until then; the counting versions call through these.
Malloc realMalloc;
Calloc realCalloc;
Realloc realRealloc;
Recalloc realRecalloc;
AlignedMalloc realAlignedMalloc;
AlignedRealloc realAlignedRealloc;
AlignedOffsetMalloc realAlignedOffsetMalloc;
StrDup realStrDup;
WcsDup realWcsDup;
HeapAllocFn realHeapAlloc;
HeapReAllocFn realHeapReAlloc;
LocalAllocFn realLocalAlloc;
GlobalAllocFn realGlobalAlloc;

// Each counting version counts the call, then forwards the same arguments to the saved function
// and returns its result.
void* __cdecl countedMalloc (size_t size)
{
    noteAllocation();
    return realMalloc (size);
}
void* __cdecl countedCalloc (size_t count, size_t size)
{
    noteAllocation();
    return realCalloc (count, size);
}
void* __cdecl countedRealloc (void* p, size_t size)
{
    noteAllocation();
    return realRealloc (p, size);
}
void* __cdecl countedRecalloc (void* p, size_t count, size_t size)
{
    noteAllocation();
    return realRecalloc (p, count, size);
}
void* __cdecl countedAlignedMalloc (size_t size, size_t alignment)
{
    noteAllocation();
    return realAlignedMalloc (size, alignment);
}
void* __cdecl countedAlignedRealloc (void* p, size_t size, size_t alignment)
{
    noteAllocation();
    return realAlignedRealloc (p, size, alignment);
}
void* __cdecl countedAlignedOffsetMalloc (size_t size, size_t alignment, size_t offset)
{
    noteAllocation();
    return realAlignedOffsetMalloc (size, alignment, offset);
}
char* __cdecl countedStrDup (const char* text)
{
    noteAllocation();
    return realStrDup (text);
}
wchar_t* __cdecl countedWcsDup (const wchar_t* text)
{
    noteAllocation();
    return realWcsDup (text);
}
LPVOID WINAPI countedHeapAlloc (HANDLE heap, DWORD flags, SIZE_T size)
{
    noteAllocation();
    return realHeapAlloc (heap, flags, size);
}
LPVOID WINAPI countedHeapReAlloc (HANDLE heap, DWORD flags, LPVOID p, SIZE_T size)
{
    noteAllocation();
    return realHeapReAlloc (heap, flags, p, size);
}
HLOCAL WINAPI countedLocalAlloc (UINT flags, SIZE_T size)
{
    noteAllocation();
    return realLocalAlloc (flags, size);
}
HGLOBAL WINAPI countedGlobalAlloc (UINT flags, SIZE_T size)
{
    noteAllocation();
    return realGlobalAlloc (flags, size);
}

// One import name with the address of its saved pointer and the counting function to install, both
// as untyped pointers so one table holds every signature.
struct Redirect
{
    const char* name;
    void** real;
    void* counting;
};

// Taking real and counting with the same template type makes a signature mismatch between them
// fail to compile.
template <typename Function> Redirect redirect (const char* name, Function& real, Function counting)
{
    return {name, reinterpret_cast<void**> (&real), reinterpret_cast<void*> (counting)};
}

const Redirect* findRedirect (const char* name)
{
    // The plain and underscored strdup and wcsdup names share one saved pointer and one counting
    // version each.
    static const Redirect redirects[] = {
        redirect ("malloc", realMalloc, countedMalloc),
        redirect ("calloc", realCalloc, countedCalloc),
        redirect ("realloc", realRealloc, countedRealloc),
        redirect ("_recalloc", realRecalloc, countedRecalloc),
        redirect ("_aligned_malloc", realAlignedMalloc, countedAlignedMalloc),
        redirect ("_aligned_realloc", realAlignedRealloc, countedAlignedRealloc),
        redirect ("_aligned_offset_malloc", realAlignedOffsetMalloc, countedAlignedOffsetMalloc),
        redirect ("_strdup", realStrDup, countedStrDup),
        redirect ("strdup", realStrDup, countedStrDup),
        redirect ("_wcsdup", realWcsDup, countedWcsDup),
        redirect ("wcsdup", realWcsDup, countedWcsDup),
        redirect ("HeapAlloc", realHeapAlloc, countedHeapAlloc),
        redirect ("HeapReAlloc", realHeapReAlloc, countedHeapReAlloc),
        redirect ("LocalAlloc", realLocalAlloc, countedLocalAlloc),
        redirect ("GlobalAlloc", realGlobalAlloc, countedGlobalAlloc),
    };

    // Exact-name linear search; null for any import that is not watched.
    for (const auto& r : redirects)
        if (std::strcmp (r.name, name) == 0)
            return &r;

    return nullptr;
}

// Points one import address slot at the counting version. A slot that already points there, as
// when a module is watched twice, counts as success and leaves the saved pointer alone.
bool replaceEntry (IMAGE_THUNK_DATA* entry, const Redirect& r)
{
    auto* slot = reinterpret_cast<void**> (&entry->u1.Function);

    if (*slot == r.counting)
        return true;

    DWORD oldProtection = 0;

    // The slot is made writable just for the write, and its old protection is put back afterwards.
    if (!VirtualProtect (slot, sizeof (void*), PAGE_READWRITE, &oldProtection))
        return false;

    // Only the first value seen is kept, so watching another module does not replace it.
    if (*r.real == nullptr)
        *r.real = *slot;

    *slot = r.counting;
    VirtualProtect (slot, sizeof (void*), oldProtection, &oldProtection);
    FlushInstructionCache (GetCurrentProcess(), slot, sizeof (void*));
    return true;
}
} // namespace

namespace testsupport::AllocationCounter
{
// The handle is the module's base address; from there the DOS header leads to the NT headers and
// their import directory.
bool watch (void* moduleHandle)
{
    auto* base = static_cast<unsigned char*> (moduleHandle);

    if (base == nullptr)
        return false;

    const auto& dos = *reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    const auto& nt = *reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dos.e_lfanew);
    const auto& imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

    // Gives up unless both header signatures match and the module has an import directory.
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || nt.Signature != IMAGE_NT_SIGNATURE || imports.VirtualAddress == 0)
        return false;

    int redirected = 0;
    bool mallocSeen = false;

    // The descriptor list ends at an entry whose Name is zero.
    for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + imports.VirtualAddress); dll->Name != 0;
         ++dll)
    {
        // The name list and the address table run in parallel, so name[i] describes entry[i];
        // without a separate name list the names are read from the address table itself.
        const auto namesAt = dll->OriginalFirstThunk != 0 ? dll->OriginalFirstThunk : dll->FirstThunk;
        auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*> (base + namesAt);
        auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*> (base + dll->FirstThunk);

        for (; name->u1.AddressOfData != 0; ++name, ++entry)
        {
            // Imports by ordinal carry no name to match, so they are left as they are.
            if (IMAGE_SNAP_BY_ORDINAL (name->u1.Ordinal))
                continue;

            const auto& byName = *reinterpret_cast<const IMAGE_IMPORT_BY_NAME*> (base + name->u1.AddressOfData);
            const char* function = reinterpret_cast<const char*> (byName.Name);

            if (const auto* r = findRedirect (function))
            {
                // One slot that cannot be rewritten stops the walk with false; slots already
                // rewritten stay redirected.
                if (!replaceEntry (entry, *r))
                    return false;

                ++redirected;
                mallocSeen = mallocSeen || std::strcmp (function, "malloc") == 0;
            }
        }
    }

    // Every C or C++ heap allocation of a MinGW DLL ends in its malloc import; without it we would see nothing.
    return mallocSeen && redirected > 0;
}

// GetModuleHandleW(nullptr) gives the executable's own module.
bool watchThisProgram()
{
    return watch (GetModuleHandleW (nullptr));
}

// The count is cleared before the thread id is set, so counting starts from zero.
void start()
{
    counted = 0;
    countingThread = GetCurrentThreadId();
}

// Clearing the id first ends counting; exchange then reads the count and zeroes it for the next
// start().
long stop()
{
    countingThread = 0;
    return counted.exchange (0);
}
} // namespace testsupport::AllocationCounter
