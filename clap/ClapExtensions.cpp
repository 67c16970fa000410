/*
 * Binds TarnwickClapPlugin to the C ABI. makeClapPlugin builds the clap_plugin_t whose function
 * pointers recover the instance from the plugin argument and forward to it, and
 * findPluginExtension hands the host static tables of such forwarders. The tables are
 * namespace-scope constants shared by every instance, because the instance always comes from the
 * plugin argument. Most forwarders refuse null pointers before calling in, and the gui calls that
 * act on the editor fail while getEditorHost returns null. On Linux and BSD builds, two more
 * tables pass host timer and fd callbacks to the object that getEventLoop returns.
 */
#include "ClapExtensions.h"

#include "ClapStrings.h"
#include "TarnwickClapPlugin.h"

#include <cstring>

using namespace clapabi;

namespace
{
// Every callback below goes through this to reach the instance behind the plugin pointer the host
// passes back.
TarnwickClapPlugin& self (const clap_plugin_t* plugin)
{
    return TarnwickClapPlugin::from (plugin);
}

//==============================================================================
// The plug-in object

bool TARNWICK_CLAP_ABI pluginInit (const clap_plugin_t* plugin)
{
    return self (plugin).init();
}

void TARNWICK_CLAP_ABI pluginDestroy (const clap_plugin_t* plugin)
{
    // Ends the instance that factoryCreatePlugin created with new; the plugin pointer is dangling
    // after this.
    delete &self (plugin);
}

// The minimum block size is dropped; only the maximum is passed on.
bool TARNWICK_CLAP_ABI pluginActivate (const clap_plugin_t* plugin, double sampleRate, uint32_t, uint32_t maxFrames)
{
    return self (plugin).activate (sampleRate, maxFrames);
}

void TARNWICK_CLAP_ABI pluginDeactivate (const clap_plugin_t* plugin)
{
    self (plugin).deactivate();
}

bool TARNWICK_CLAP_ABI pluginStartProcessing (const clap_plugin_t* plugin)
{
    return self (plugin).startProcessing();
}

void TARNWICK_CLAP_ABI pluginStopProcessing (const clap_plugin_t* plugin)
{
    self (plugin).stopProcessing();
}

void TARNWICK_CLAP_ABI pluginReset (const clap_plugin_t* plugin)
{
    self (plugin).reset();
}

clap_process_status TARNWICK_CLAP_ABI pluginProcess (const clap_plugin_t* plugin, const clap_process_t* process)
{
    // A null process struct gets CLAP_PROCESS_ERROR and is not dereferenced.
    if (process == nullptr)
        return CLAP_PROCESS_ERROR;

    return self (plugin).process (*process);
}

const void* TARNWICK_CLAP_ABI pluginGetExtension (const clap_plugin_t* plugin, const char* id)
{
    return self (plugin).getExtension (id);
}

// Accepts the host's main-thread call and does nothing.
void TARNWICK_CLAP_ABI pluginOnMainThread (const clap_plugin_t*) {}

//==============================================================================
// audio-ports

uint32_t TARNWICK_CLAP_ABI audioPortsCount (const clap_plugin_t* plugin, bool isInput)
{
    return self (plugin).audioPortCount (isInput);
}

bool TARNWICK_CLAP_ABI audioPortsGet (const clap_plugin_t* plugin,
                                      uint32_t index,
                                      bool isInput,
                                      clap_audio_port_info_t* info)
{
    // A null info is refused before the instance is asked.
    return info != nullptr && self (plugin).audioPortInfo (index, isInput, *info);
}

const clap_plugin_audio_ports_t audioPortsExtension{audioPortsCount, audioPortsGet};

//==============================================================================
// params

uint32_t TARNWICK_CLAP_ABI paramsCount (const clap_plugin_t* plugin)
{
    return self (plugin).getParameters().count();
}

bool TARNWICK_CLAP_ABI paramsGetInfo (const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info)
{
    return info != nullptr && self (plugin).getParameters().fillInfo (index, *info);
}

bool TARNWICK_CLAP_ABI paramsGetValue (const clap_plugin_t* plugin, clap_id id, double* value)
{
    // Looks the parameter up by id, not by index; an unknown id gives false.
    const auto* entry = self (plugin).getParameters().find (id);

    if (entry == nullptr || value == nullptr)
        return false;

    *value = ClapParameters::currentPlainValue (*entry);
    return true;
}

bool TARNWICK_CLAP_ABI
paramsValueToText (const clap_plugin_t* plugin, clap_id id, double value, char* buffer, uint32_t capacity)
{
    const auto* entry = self (plugin).getParameters().find (id);

    // A capacity of 0 is refused because not even a terminating zero would fit, and non-finite
    // values get no text.
    if (entry == nullptr || buffer == nullptr || capacity == 0 || !std::isfinite (value))
        return false;

    copyToFixedBuffer (ClapParameters::textFor (*entry, value), buffer, capacity);
    return true;
}

bool TARNWICK_CLAP_ABI paramsTextToValue (const clap_plugin_t* plugin, clap_id id, const char* text, double* value)
{
    const auto* entry = self (plugin).getParameters().find (id);

    if (entry == nullptr || text == nullptr || value == nullptr)
        return false;

    return ClapParameters::plainForText (*entry, text, *value);
}

void TARNWICK_CLAP_ABI paramsFlush (const clap_plugin_t* plugin,
                                    const clap_input_events_t* in,
                                    const clap_output_events_t* out)
{
    self (plugin).flushParameters (in, out);
}

// The table is positional, so its order must match the fields of clap_plugin_params_t.
const clap_plugin_params_t paramsExtension{paramsCount,       paramsGetInfo,     paramsGetValue,
                                           paramsValueToText, paramsTextToValue, paramsFlush};

//==============================================================================
// state

bool TARNWICK_CLAP_ABI stateSave (const clap_plugin_t* plugin, const clap_ostream_t* stream)
{
    return stream != nullptr && self (plugin).saveState (*stream);
}

bool TARNWICK_CLAP_ABI stateLoad (const clap_plugin_t* plugin, const clap_istream_t* stream)
{
    return stream != nullptr && self (plugin).loadState (*stream);
}

const clap_plugin_state_t stateExtension{stateSave, stateLoad};

//==============================================================================
// latency and tail

uint32_t TARNWICK_CLAP_ABI latencyGet (const clap_plugin_t* plugin)
{
    return self (plugin).latencySamples();
}

const clap_plugin_latency_t latencyExtension{latencyGet};

uint32_t TARNWICK_CLAP_ABI tailGet (const clap_plugin_t* plugin)
{
    return self (plugin).tailSamples();
}

const clap_plugin_tail_t tailExtension{tailGet};

//==============================================================================
// gui

bool TARNWICK_CLAP_ABI guiIsApiSupported (const clap_plugin_t*, const char* api, bool isFloating)
{
    // Only embedded windows are offered: any floating request is refused, whatever the api.
    return !isFloating && TarnwickClapPlugin::isOurWindowApi (api);
}

bool TARNWICK_CLAP_ABI guiGetPreferredApi (const clap_plugin_t*, const char** api, bool* isFloating)
{
    // A build with no window API of its own reports no preferred API.
    if (api == nullptr || isFloating == nullptr || TarnwickClapPlugin::ourWindowApi() == nullptr)
        return false;

    *api = TarnwickClapPlugin::ourWindowApi();
    *isFloating = false;
    return true;
}

bool TARNWICK_CLAP_ABI guiCreate (const clap_plugin_t* plugin, const char* api, bool isFloating)
{
    return self (plugin).guiCreate (api, isFloating);
}

void TARNWICK_CLAP_ABI guiDestroy (const clap_plugin_t* plugin)
{
    self (plugin).guiDestroy();
}

bool TARNWICK_CLAP_ABI guiSetScale (const clap_plugin_t* plugin, double scale)
{
    auto* editor = self (plugin).getEditorHost();
    return editor != nullptr && editor->setScale (scale);
}

bool TARNWICK_CLAP_ABI guiGetSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    auto* editor = self (plugin).getEditorHost();

    if (editor == nullptr || width == nullptr || height == nullptr)
        return false;

    const auto size = editor->getHostSize();
    *width = static_cast<uint32_t> (size.getWidth());
    *height = static_cast<uint32_t> (size.getHeight());
    return true;
}

bool TARNWICK_CLAP_ABI guiCanResize (const clap_plugin_t* plugin)
{
    auto* editor = self (plugin).getEditorHost();
    return editor != nullptr && editor->canResize();
}

bool TARNWICK_CLAP_ABI guiGetResizeHints (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints)
{
    auto* editor = self (plugin).getEditorHost();

    if (editor == nullptr || hints == nullptr)
        return false;

    // Example: a resizable editor with ratio 1.5 gets both resize flags, preserve_aspect_ratio and
    // 1500 by 1000. A fixed-size editor with the same ratio still reports 1500 by 1000, but every
    // flag is false.
    const auto resizable = editor->canResize();
    int ratioWidth = 0, ratioHeight = 0;
    const auto fixedRatio = editor->getAspectRatio (ratioWidth, ratioHeight);

    hints->can_resize_horizontally = resizable;
    hints->can_resize_vertically = resizable;
    hints->preserve_aspect_ratio = resizable && fixedRatio;
    hints->aspect_ratio_width = fixedRatio ? static_cast<uint32_t> (ratioWidth) : 0;
    hints->aspect_ratio_height = fixedRatio ? static_cast<uint32_t> (ratioHeight) : 0;
    return true;
}

bool TARNWICK_CLAP_ABI guiAdjustSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    auto* editor = self (plugin).getEditorHost();

    if (editor == nullptr || width == nullptr || height == nullptr || !editor->canResize())
        return false;

    // Clamps each proposed side to 65536 before the int conversion, so huge unsigned values cannot
    // turn negative.
    const auto limit = [] (uint32_t v) { return static_cast<int> (std::min<uint32_t> (v, 1u << 16)); };
    const auto adjusted = editor->adjustHostSize ({limit (*width), limit (*height)});
    *width = static_cast<uint32_t> (std::max (1, adjusted.getWidth()));
    *height = static_cast<uint32_t> (std::max (1, adjusted.getHeight()));
    return true;
}

bool TARNWICK_CLAP_ABI guiSetSize (const clap_plugin_t* plugin, uint32_t width, uint32_t height)
{
    auto* editor = self (plugin).getEditorHost();

    // The same 65536 ceiling as adjust_size; zero sizes pass this check and are refused by
    // setHostSize.
    if (editor == nullptr || width > (1u << 16) || height > (1u << 16))
        return false;

    return editor->setHostSize (static_cast<int> (width), static_cast<int> (height));
}

bool TARNWICK_CLAP_ABI guiSetParent (const clap_plugin_t* plugin, const clap_window_t* window)
{
    auto* editor = self (plugin).getEditorHost();

    if (editor == nullptr || window == nullptr || !TarnwickClapPlugin::isOurWindowApi (window->api))
        return false;

#if JUCE_WINDOWS
    // A Windows host passes an HWND; elsewhere the X11 window id is an integer, carried as a
    // pointer-sized value into attachTo.
    void* native = window->win32;
#else
    void* native = reinterpret_cast<void*> (static_cast<uintptr_t> (window->x11));
#endif

    return editor->attachTo (native);
}

bool TARNWICK_CLAP_ABI guiSetTransient (const clap_plugin_t*, const clap_window_t*)
{
    // Transient windows belong to floating GUIs, which guiIsApiSupported refuses.
    return false;
}

void TARNWICK_CLAP_ABI guiSuggestTitle (const clap_plugin_t*, const char*) {}

bool TARNWICK_CLAP_ABI guiShow (const clap_plugin_t* plugin)
{
    auto* editor = self (plugin).getEditorHost();

    if (editor == nullptr)
        return false;

    // Only the wrapper is shown or hidden; the editor stays alive.
    editor->setVisible (true);
    return true;
}

bool TARNWICK_CLAP_ABI guiHide (const clap_plugin_t* plugin)
{
    auto* editor = self (plugin).getEditorHost();

    if (editor == nullptr)
        return false;

    editor->setVisible (false);
    return true;
}

const clap_plugin_gui_t guiExtension{
    guiIsApiSupported, guiGetPreferredApi, guiCreate,         guiDestroy,    guiSetScale,
    guiGetSize,        guiCanResize,       guiGetResizeHints, guiAdjustSize, guiSetSize,
    guiSetParent,      guiSetTransient,    guiSuggestTitle,   guiShow,       guiHide};

//==============================================================================
// timer-support and posix-fd-support: the host's event loop calling back into JUCE's (Linux only)

#if JUCE_LINUX || JUCE_BSD

void TARNWICK_CLAP_ABI timerOnTimer (const clap_plugin_t* plugin, clap_id timerId)
{
    // With no event loop, the tick is dropped.
    if (auto* loop = self (plugin).getEventLoop())
        loop->onTimer (timerId);
}

const clap_plugin_timer_support_t timerExtension{timerOnTimer};

void TARNWICK_CLAP_ABI fdOnFd (const clap_plugin_t* plugin, int fd, uint32_t)
{
    if (auto* loop = self (plugin).getEventLoop())
        loop->onFd (fd);
}

const clap_plugin_posix_fd_support_t fdExtension{fdOnFd};
#endif

bool sameId (const char* a, const char* b)
{
    // Both arguments must be non-null: findPluginExtension checks id first, and every constant it
    // compares against is a literal.
    return std::strcmp (a, b) == 0;
}
} // namespace

clap_plugin_t makeClapPlugin (const clap_plugin_descriptor_t& descriptor, TarnwickClapPlugin* owner)
{
    clap_plugin_t plugin{};
    plugin.desc = &descriptor;
    // This is the link every callback follows back to the instance.
    plugin.plugin_data = owner;
    plugin.init = pluginInit;
    plugin.destroy = pluginDestroy;
    plugin.activate = pluginActivate;
    plugin.deactivate = pluginDeactivate;
    plugin.start_processing = pluginStartProcessing;
    plugin.stop_processing = pluginStopProcessing;
    plugin.reset = pluginReset;
    plugin.process = pluginProcess;
    plugin.get_extension = pluginGetExtension;
    plugin.on_main_thread = pluginOnMainThread;
    return plugin;
}

// Tests each supported id in turn. Any other id, including the timer and fd ids on other
// platforms, gets null, and the host treats that extension as absent.
const void* findPluginExtension (const char* id)
{
    if (id == nullptr)
        return nullptr;

    if (sameId (id, CLAP_EXT_AUDIO_PORTS))
        return &audioPortsExtension;
    if (sameId (id, CLAP_EXT_PARAMS))
        return &paramsExtension;
    if (sameId (id, CLAP_EXT_STATE))
        return &stateExtension;
    if (sameId (id, CLAP_EXT_LATENCY))
        return &latencyExtension;
    if (sameId (id, CLAP_EXT_TAIL))
        return &tailExtension;
    if (sameId (id, CLAP_EXT_GUI))
        return &guiExtension;

#if JUCE_LINUX || JUCE_BSD
    if (sameId (id, CLAP_EXT_TIMER_SUPPORT))
        return &timerExtension;
    if (sameId (id, CLAP_EXT_POSIX_FD_SUPPORT))
        return &fdExtension;
#endif

    return nullptr;
}
