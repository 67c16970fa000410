/*
 * Dispatches the thread's window messages until timeoutMs has passed, then returns no descriptors.
 */
#include "HostEvents.h"

#include <windows.h>

namespace claptest
{
std::vector<int> waitForHostEvents (const std::map<int, uint32_t>&, int timeoutMs)
{
    const auto end = GetTickCount64() + static_cast<ULONGLONG> (timeoutMs);

    for (;;)
    {
        MSG message;

        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }

        const auto now = GetTickCount64();

        if (now >= end)
            return {};

        // Sleeps until a new message arrives or the deadline passes, then loops to dispatch it.
        MsgWaitForMultipleObjects (0, nullptr, FALSE, static_cast<DWORD> (end - now), QS_ALLINPUT);
    }
}
} // namespace claptest
