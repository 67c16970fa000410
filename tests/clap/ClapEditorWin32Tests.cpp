// The editor embedded in a host's Win32 window, with the host's thread dispatching window messages as any Windows
// host does (the plug-in's own windows and timers run from them). Runs under Wine in the Windows build.

#include "ClapEditorApiChecks.h"
#include "ClapPluginFixture.h"

#include <windows.h>

#include <cstdint>
#include <vector>

using namespace claptest;

namespace
{
// Runs the host's event loop until `done`, for at most five seconds.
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

// A plain top-level window of the given client size, as a host makes to hold a plug-in's editor.
HWND makeHostWindow (int width, int height)
{
    static const wchar_t* const className = []
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.lpszClassName = L"TarnwickTestHostWindow";
        RegisterClassW (&windowClass);
        return windowClass.lpszClassName;
    }();

    return CreateWindowExW (0, className, L"Tarnwick test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                            height, nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);
}

HWND editorWindowIn (HWND parent)
{
    return GetWindow (parent, GW_CHILD);
}

SIZE clientSizeOf (HWND window)
{
    RECT r{};
    GetClientRect (window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The window's pixels as it shows them now (0x00RRGGBB each), top row first.
std::vector<uint32_t> pixelsOf (HWND window)
{
    const auto size = clientSizeOf (window);
    std::vector<uint32_t> pixels (static_cast<size_t> (size.cx) * static_cast<size_t> (size.cy));

    if (pixels.empty())
        return pixels;

    HDC source = GetDC (window);
    HDC memory = CreateCompatibleDC (source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject (memory, bitmap);
    BitBlt (memory, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* from = static_cast<const uint32_t*> (bits);

    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = from[i] & 0xffffffu;

    SelectObject (memory, previous);
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (window, source);
    return pixels;
}

bool showsPaint (HWND window)
{
    for (const auto pixel : pixelsOf (window))
        if (pixel != 0)
            return true;

    return false;
}

size_t pixelsChanged (const std::vector<uint32_t>& before, const std::vector<uint32_t>& after)
{
    size_t changed = 0;

    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;

    return changed;
}
} // namespace

TEST (ClapEditor, OpensInTheHostsWindowRepaintsAndClosesAgain)
{
    TestHost host (entry());
    const auto* plugin = host.create (TARNWICK_CLAP_ID);
    ASSERT_NE (plugin, nullptr);
    const auto* gui = TestHost::extension<clap_plugin_gui_t> (plugin, CLAP_EXT_GUI);
    const auto* params = TestHost::extension<clap_plugin_params_t> (plugin, CLAP_EXT_PARAMS);
    ASSERT_NE (gui, nullptr);
    ASSERT_NE (params, nullptr);

    // On Windows the plug-in runs from the host's window messages: it asks for no descriptors or timers.
    EXPECT_TRUE (host.fds.empty());
    EXPECT_TRUE (host.timers.empty());

    expectOnlyEmbeddedIn (*gui, plugin, CLAP_WINDOW_API_WIN32, CLAP_WINDOW_API_X11);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_WIN32, false));
    EXPECT_TRUE (gui->set_scale (plugin, 1.0));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    ASSERT_GT (width, 0u);
    ASSERT_GT (height, 0u);

    const auto parent = makeHostWindow (static_cast<int> (width), static_cast<int> (height));
    ASSERT_NE (parent, nullptr);

    clap_window_t window{};
    window.api = CLAP_WINDOW_API_WIN32;
    window.win32 = parent;
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    EXPECT_TRUE (gui->show (plugin));
    ASSERT_TRUE (pumpUntil (host, plugin,
                            [&]
                            {
                                const auto editor = editorWindowIn (parent);
                                return editor != nullptr && IsWindowVisible (editor);
                            }))
        << "the editor's window shows inside the host's";

    const auto editor = editorWindowIn (parent);
    EXPECT_EQ (clientSizeOf (editor).cx, static_cast<LONG> (width));
    EXPECT_EQ (clientSizeOf (editor).cy, static_cast<LONG> (height));
    ASSERT_TRUE (pumpUntil (host, plugin, [&] { return showsPaint (editor); }))
        << "the editor paints while the host dispatches its messages";

    // A change from the host moves the gearstick, and the window shows it: repaints go out even where the display
    // reports no vertical blank (Wine's does not).
    host.pump (plugin, 500);
    const auto before = pixelsOf (editor);
    InputEvents toReverse;
    toReverse.addParamValue (0, kGearId, 6.0);
    OutputEvents ignored;
    params->flush (plugin, toReverse.get(), ignored.get());
    EXPECT_TRUE (pumpUntil (host, plugin, [&] { return pixelsChanged (before, pixelsOf (editor)) > 500; }))
        << "the editor repaints the moved stick";

    // A host that resizes its window asks first, then sets the size the editor agreed to; the embedded window follows.
    uint32_t newWidth = width + 160, newHeight = height + 90;

    if (gui->can_resize (plugin))
    {
        ASSERT_TRUE (gui->adjust_size (plugin, &newWidth, &newHeight));
        SetWindowPos (parent, nullptr, 0, 0, static_cast<int> (newWidth), static_cast<int> (newHeight),
                      SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_TRUE (gui->set_size (plugin, newWidth, newHeight));
        EXPECT_TRUE (pumpUntil (host, plugin,
                                [&]
                                {
                                    const auto size = clientSizeOf (editor);
                                    return size.cx == static_cast<LONG> (newWidth) &&
                                           size.cy == static_cast<LONG> (newHeight);
                                }))
            << clientSizeOf (editor).cx << " x " << clientSizeOf (editor).cy;
    }
    else
    {
        EXPECT_FALSE (gui->adjust_size (plugin, &newWidth, &newHeight));
    }

    EXPECT_TRUE (gui->hide (plugin));
    gui->destroy (plugin);
    EXPECT_TRUE (pumpUntil (host, plugin, [&] { return editorWindowIn (parent) == nullptr; }));

    plugin->destroy (plugin);
    DestroyWindow (parent);
}
