// What an instance of Tarnwick.vst3 leaves running on Linux, seen from the host's process. Until a host hands the
// plug-in its run loop, JUCE serves the plug-in's messages on a thread of its own. It starts with the first
// instance and stays while the host holds the plug-in's factory, so that opening one instance at a time neither
// starts it afresh (with its X11 connection) nor waits for it to stop again; it sleeps until it has work; and it
// ends when the host exits the module.
#if defined(__linux__)

#include "AllocationCounter.h"
#include "Vst3SdkHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace vst3test;

namespace
{
std::string taskFile (const std::string& tid, const char* name)
{
    std::ifstream file ("/proc/self/task/" + tid + "/" + name);
    return {std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>()};
}

// The ids of this program's threads besides its main one: it runs none of its own, so they are the plug-in's.
std::vector<std::string> pluginThreads()
{
    const auto mainThread = std::to_string (getpid());
    std::vector<std::string> found;

    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
        if (const auto tid = task.path().filename().string(); tid != mainThread)
            found.push_back (tid);

    return found;
}

bool isTimerThread (const std::string& tid)
{
    return taskFile (tid, "comm").rfind ("JUCE Timer", 0) == 0;
}

// How often the thread has gone to sleep and been woken since it started.
long wakeUps (const std::string& tid)
{
    const auto status = taskFile (tid, "status");
    const std::string key = "voluntary_ctxt_switches:";
    const auto at = status.find (key);
    return at == std::string::npos ? -1 : std::stol (status.substr (at + key.size()));
}

// Waits (a bounded while) for the plug-in's threads to be what `settled` wants.
template <typename Condition> bool pluginThreadsSettle (Condition settled)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (5);

    while (!settled (pluginThreads()))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}

// The plug-in's message threads. The plug-in runs its message thread and JUCE's timer thread, which the message
// thread starts a moment after the first instance opens and which names itself once running; the message thread
// keeps the program's name (JUCE's name for it is longer than the kernel takes), so it is known as the other one.
std::vector<std::string> messageThreads()
{
    pluginThreadsSettle ([] (const std::vector<std::string>& threads)
                         { return std::any_of (threads.begin(), threads.end(), isTimerThread); });

    auto threads = pluginThreads();
    threads.erase (std::remove_if (threads.begin(), threads.end(), isTimerThread), threads.end());
    return threads;
}

IPluginFactory& factory()
{
    auto& module = tarnwickModule();

    if (module.factory == nullptr)
        throw std::runtime_error (module.error);

    return *module.factory;
}

void openAndClose()
{
    PluginInstance plugin (factory());
    ASSERT_TRUE (plugin.isValid());
}
} // namespace

TEST (Vst3InstanceLifetime, TheMessageThreadOutlivesTheLastInstance)
{
    std::string servedTheFirst;
    {
        PluginInstance first (factory());
        ASSERT_TRUE (first.isValid());
        const auto threads = messageThreads();
        ASSERT_EQ (threads.size(), 1u) << "the plug-in serves its messages on a thread of its own";
        servedTheFirst = threads.front();
    }

    EXPECT_EQ (messageThreads(), std::vector<std::string>{servedTheFirst}) << "still there with no instance open";

    for (int again = 0; again < 3; ++again)
    {
        PluginInstance next (factory());
        ASSERT_TRUE (next.isValid());
        EXPECT_EQ (messageThreads(), std::vector<std::string>{servedTheFirst}) << "instance " << again + 2;
    }
}

TEST (Vst3InstanceLifetime, ExitingTheModuleEndsTheMessageThread)
{
    auto& module = tarnwickModule();
    ASSERT_NE (module.factory, nullptr) << module.error;
    const auto moduleExit = reinterpret_cast<bool (*)()> (module.library.symbol ("ModuleExit"));
    const auto moduleEntry = reinterpret_cast<bool (*) (void*)> (module.library.symbol ("ModuleEntry"));
    ASSERT_NE (moduleExit, nullptr);
    ASSERT_NE (moduleEntry, nullptr);

    openAndClose();
    ASSERT_EQ (messageThreads().size(), 1u);

    // A host exits the module before it unloads the library, which must then run no code of the plug-in's. (A
    // thread may stay listed for a moment after it has finished.)
    ASSERT_TRUE (moduleExit());
    EXPECT_TRUE (pluginThreadsSettle ([] (const std::vector<std::string>& threads) { return threads.empty(); }));

    // Entered again (as this program's module is kept entered), the same factory makes instances as before.
    ASSERT_TRUE (moduleEntry (module.library.nativeHandle()));
    openAndClose();
    EXPECT_EQ (messageThreads().size(), 1u);
}

TEST (Vst3InstanceLifetime, TheIdleMessageThreadSleeps)
{
    PluginInstance plugin (factory());
    ASSERT_TRUE (plugin.isValid());
    const auto threads = messageThreads();
    ASSERT_EQ (threads.size(), 1u);

    // Half a second with an instance open and nothing asked of it: the thread wakes for the processor's own
    // timer (a few times a second) and little else. A thread that looked for messages every millisecond would
    // wake hundreds of times, even on a busy machine.
    const auto before = wakeUps (threads.front());
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    const auto woken = wakeUps (threads.front()) - before;

    ASSERT_GE (before, 0);
    EXPECT_LT (woken, 40);
}

TEST (Vst3InstanceLifetime, AnInstanceBuiltSlowlyIsNotReachedByTheMessageThreadHalfMade)
{
    // The message thread runs JUCE's timers while a host builds an instance on its own thread, and a processor's
    // parameter state starts its timer before it has its parameters and its tree. Each allocation of the build is
    // made to wait, so that the build lasts many of that timer's intervals: unless the message thread is held
    // until the processor is complete, the timer reaches it half made (which JUCE's debug build reports as an
    // assertion: the checks build runs this test).
    namespace counter = testsupport::AllocationCounter;
    auto& module = tarnwickModule();
    ASSERT_NE (module.factory, nullptr) << module.error;
    ASSERT_TRUE (counter::watch (module.library.nativeHandle()));
    openAndClose(); // the message thread up, and everything built once already made

    // About 250 allocations: a build of 2.5 s, and some 30 of them while the parameter state is being made.
    counter::pauseEachCountedAllocation (10000);
    counter::start();
    PluginInstance slowlyBuilt (factory());
    counter::stop();
    counter::pauseEachCountedAllocation (0);
    EXPECT_TRUE (slowlyBuilt.isValid());
}

#endif
