// The editor embedded in a host's X11 window, with the host running the plug-in's event handling through
// timer-support and posix-fd-support. Runs under Xvfb.

#include "ClapEditorApiChecks.h"
#include "ClapPluginFixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

using namespace claptest;

namespace
{
struct DisplayCloser
{
    void operator() (Display* d) const { XCloseDisplay (d); }
};

// As hosts do: X errors are reported, not fatal. (JUCE sets window properties whose atoms only exist once a window
// manager has created them, which Xvfb alone has not.)
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}

std::vector<Window> childrenOf (Display* display, Window parent)
{
    XSync (display, False);
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree (display, parent, &root, &parentOfParent, &children, &count);
    std::vector<Window> result (children, children + count);

    if (children != nullptr)
        XFree (children);

    return result;
}
// Runs the host's event loop until the X server shows what the test waits for, for at most five seconds.
template <typename Condition> bool pumpUntil (TestHost& host, const clap_plugin_t* plugin, Condition&& done)
{
    for (int waited = 0; waited < 5000; waited += 50)
    {
        host.pump (plugin, 50);

        if (done())
            return true;
    }

    return false;
}

// True once anything but black shows in the window: the editor has painted, which JUCE does from its message loop.
bool showsPaint (Display* display, Window window, int width, int height)
{
    auto* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height),
                             AllPlanes, ZPixmap);

    if (image == nullptr)
        return false;

    bool painted = false;

    for (int y = 0; y < height && !painted; y += 7)
        for (int x = 0; x < width && !painted; x += 7)
            painted = (XGetPixel (image, x, y) & 0xffffff) != 0;

    XDestroyImage (image);
    return painted;
}

XWindowAttributes attributesOf (Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes (display, window, &attributes);
    return attributes;
}
} // namespace

TEST (ClapEditor, OpensInTheHostsWindowAndClosesAgain)
{
    const std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    ASSERT_NE (display, nullptr) << "needs an X display (run under xvfb-run)";
    XSetErrorHandler (ignoreXError);

    TestHost host (entry());
    const auto* plugin = host.create (TARNWICK_CLAP_ID);
    ASSERT_NE (plugin, nullptr);
    const auto* gui = TestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);

    // JUCE's message queue is handed to the host from the start, and a timer keeps the rest moving.
    EXPECT_FALSE (host.fds.empty());
    EXPECT_FALSE (host.timers.empty());

    expectOnlyEmbeddedIn (*gui, plugin, CLAP_WINDOW_API_X11, CLAP_WINDOW_API_WIN32);
    if (HasFatalFailure())
        return;

    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, true));
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE (gui->set_scale (plugin, 1.0));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    ASSERT_GT (width, 0u);
    ASSERT_GT (height, 0u);

    // At the host's scale 2 the editor takes twice the pixels each way.
    ASSERT_TRUE (gui->set_scale (plugin, 2.0));
    uint32_t scaledWidth = 0, scaledHeight = 0;
    ASSERT_TRUE (gui->get_size (plugin, &scaledWidth, &scaledHeight));
    EXPECT_NEAR (scaledWidth, 2.0 * width, 1.0);
    EXPECT_NEAR (scaledHeight, 2.0 * height, 1.0);
    ASSERT_TRUE (gui->set_scale (plugin, 1.0));
    EXPECT_FALSE (gui->set_scale (plugin, 0.0));

    const auto parent =
        XCreateSimpleWindow (display.get(), DefaultRootWindow (display.get()), 0, 0, width, height, 0, 0, 0);
    XMapWindow (display.get(), parent);
    XSync (display.get(), False);

    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent;
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    EXPECT_TRUE (gui->show (plugin));
    ASSERT_TRUE (pumpUntil (host, plugin,
                            [&]
                            {
                                const auto children = childrenOf (display.get(), parent);
                                return children.size() == 1 &&
                                       attributesOf (display.get(), children[0]).map_state == IsViewable;
                            }))
        << "the editor's window shows inside the host's";

    const auto editorWindow = childrenOf (display.get(), parent)[0];
    auto attributes = attributesOf (display.get(), editorWindow);
    EXPECT_EQ (attributes.width, static_cast<int> (width));
    EXPECT_EQ (attributes.height, static_cast<int> (height));
    EXPECT_TRUE (pumpUntil (
        host, plugin,
        [&] { return showsPaint (display.get(), editorWindow, static_cast<int> (width), static_cast<int> (height)); }))
        << "the editor paints while the host runs its event loop";
    EXPECT_GT (host.fdCallbacks + host.timerCallbacks, 0);

    // A host that resizes its window asks first, then sets the size the editor agreed to; the embedded window follows.
    uint32_t newWidth = width + 160, newHeight = height + 90;

    if (gui->can_resize (plugin))
    {
        ASSERT_TRUE (gui->adjust_size (plugin, &newWidth, &newHeight));
        ASSERT_TRUE (gui->set_size (plugin, newWidth, newHeight));
        EXPECT_TRUE (pumpUntil (host, plugin,
                                [&]
                                {
                                    attributes = attributesOf (display.get(), editorWindow);
                                    return attributes.width == static_cast<int> (newWidth) &&
                                           attributes.height == static_cast<int> (newHeight);
                                }))
            << attributes.width << " x " << attributes.height;
        uint32_t reportedWidth = 0, reportedHeight = 0;
        ASSERT_TRUE (gui->get_size (plugin, &reportedWidth, &reportedHeight));
        EXPECT_EQ (reportedWidth, newWidth);
        EXPECT_EQ (reportedHeight, newHeight);
    }
    else
    {
        EXPECT_FALSE (gui->adjust_size (plugin, &newWidth, &newHeight));
    }

    EXPECT_TRUE (gui->hide (plugin));
    gui->destroy (plugin);
    EXPECT_TRUE (pumpUntil (host, plugin, [&] { return childrenOf (display.get(), parent).empty(); }));

    plugin->destroy (plugin);
    EXPECT_TRUE (host.fds.empty()) << "every descriptor is handed back";
    EXPECT_TRUE (host.timers.empty()) << "every timer is handed back";
    XDestroyWindow (display.get(), parent);
}

TEST (ClapEditor, IsNotOfferedToAHostWithoutAnEventLoopForIt)
{
    TestHost host (entry(), false);
    const auto* plugin = host.create (TARNWICK_CLAP_ID);
    ASSERT_NE (plugin, nullptr);
    const auto* gui = TestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    plugin->destroy (plugin);
}
