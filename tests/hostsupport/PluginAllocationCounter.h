#pragma once

// Counts the heap allocations that a loaded plug-in makes on one thread, for the test hosts' real-time checks:
//
//     PluginAllocationCounter::watch (library.nativeHandle());
//     PluginAllocationCounter::start();
//     processor->process (data);                 // only the plug-in's own code runs in here
//     EXPECT_EQ (PluginAllocationCounter::stop(), 0);
//
// Only allocations made on the thread that called start() count, so the plug-in's own background threads and
// the host's other threads do not. How the plug-in's allocations are seen depends on how it gets its memory:
//
// - Linux: a plug-in is a shared object that takes operator new from the system's libstdc++ and malloc from
//   glibc, both reached through the dynamic linker, which binds them to this program's definitions first. This
//   program replaces the global operator new family and the C allocator (forwarding to glibc's own), so every
//   allocation the plug-in makes passes through here. watch() has nothing to do.
// - Windows: a plug-in DLL links its own C++ runtime statically, so its operator new never reaches this
//   program; but all of its heap memory comes from the C runtime DLL (malloc and its relatives) or from
//   kernel32's heap functions, through the DLL's import table. watch() redirects those import entries of the
//   plug-in's DLL to counting versions.
//
// Build a program with this counter only for the checks that need it: it replaces process-wide functions.

namespace hostsupport::PluginAllocationCounter
{
// Starts watching the plug-in module with this native handle (see PluginLibrary::nativeHandle). False if its
// allocations cannot be seen.
bool watch (void* moduleHandle);

// Counts from now on, on this thread only.
void start();

// Stops counting and returns how many allocations were counted since start().
long stop();
} // namespace hostsupport::PluginAllocationCounter
