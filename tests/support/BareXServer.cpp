/*
 * Creates the window-manager atoms JUCE looks up, on a display connection kept open for the
 * program's life, so windows open without a window manager.
 */
#include "BareXServer.h"

#include <X11/Xlib.h>

#include <initializer_list>

void prepareBareXServerForWindows()
{
    static Display* keepAlive = XOpenDisplay (nullptr);

    if (keepAlive == nullptr)
        return;

    for (auto* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                       "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
        XInternAtom (keepAlive, name, False);

    XFlush (keepAlive);
}
