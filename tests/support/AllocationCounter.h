#pragma once

// Counts heap allocations made on one thread, for the checks that the audio thread never allocates: the
// processor's and the CLAP client's own code linked into the test program, or a plug-in binary a test host loads.
//
//     AllocationCounter::watch (library.nativeHandle());   // or watchThisProgram()
//     AllocationCounter::start();
//     processor->process (data);
//     EXPECT_EQ (AllocationCounter::stop(), 0);
//
// Only allocations made on the thread that called start() count, so the plug-in's own background threads and
// the host's other threads do not. How allocations are seen depends on how the code gets its memory:
//
// - Linux: this program replaces the global operator new family and the C allocator (forwarding to glibc's own).
//   Code linked into the program calls these directly; a plug-in shared object takes operator new from the
//   system's libstdc++ and malloc from glibc, both reached through the dynamic linker, which binds them to this
//   program's definitions first. So every allocation passes through here, and watch() has nothing to do.
// - Windows: a MinGW program or plug-in DLL links its own C++ runtime statically, so replacing operator new in
//   this program would not reach a DLL; but all heap memory of a module comes from the C runtime DLL (malloc and
//   its relatives) or from kernel32's heap functions, through that module's import table. watch() redirects
//   those import entries of one module to counting versions.
//
// Link this only into the programs that count: it replaces process-wide functions.

namespace testsupport::AllocationCounter
{
// Starts watching the module with this native handle (a loaded plug-in, see PluginLibrary::nativeHandle). False
// if its allocations cannot be seen.
bool watch (void* moduleHandle);

// Starts watching the code linked into this program itself. False if its allocations cannot be seen.
bool watchThisProgram();

// Counts from now on, on this thread only.
void start();

// Stops counting and returns how many allocations were counted since start().
long stop();

// Linux: from now on (until set back to zero) each counted allocation also waits this long, which stretches whatever
// the counting thread does: a test can hold a race window open this way.
void pauseEachCountedAllocation (long microseconds);
} // namespace testsupport::AllocationCounter
