/*
 * Implements a small CLAP host for tests that the plug-in reaches only through C function tables,
 * each of whose ctx or host_data field points back at the owning C++ object. Input events are
 * stored as raw byte copies of CLAP event structs. Output events, stream writes and host callbacks
 * (rescans, flush and process requests, resize requests, timer and descriptor registrations) are
 * recorded in public fields that tests read afterwards. A TestHost must outlive every plug-in it
 * creates, since every callback reaches it through host_data. pump drives registered descriptors
 * and timers back into the plug-in, and processStereo wraps two channel vectors into one process
 * call.
 */
#include "ClapTestHost.h"
#include "HostEvents.h"
#include "PluginLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace claptest
{
// Because library is a function-local static, only the first call's path is opened; later calls
// ignore their argument and look up clap_entry in that same library.
const clap_plugin_entry_t* loadEntry (const char* path)
{
    // Kept loaded for the life of the test program, as hosts keep a plug-in library.
    static const hostsupport::PluginLibrary library (path);

    return static_cast<const clap_plugin_entry_t*> (library.symbol ("clap_entry"));
}

uint32_t juceHash (const char* text)
{
    // Multiplies the running hash by 31 and adds each byte as unsigned, wrapping modulo 2^32: "ab"
    // gives 31 * 97 + 98 = 3105. An empty string hashes to 0.
    uint32_t hash = 0;

    for (const auto* c = reinterpret_cast<const unsigned char*> (text); *c != 0; ++c)
        hash = 31u * hash + *c;

    return hash;
}

//==============================================================================
InputEvents::InputEvents()
{
    // Pointing ctx at this is how the static sizeOf and at find the object, which is why a copy
    // must rebind its own list rather than copy ctx.
    list.ctx = this;
    list.size = sizeOf;
    list.get = at;
}

void InputEvents::addParamValue (uint32_t time, clap_id id, double value)
{
    // Zero-initialising first leaves flags and padding at zero; the -1 note id, port, channel and
    // key make the value apply to the whole parameter rather than one note.
    clap_event_param_value_t event{};
    event.header = {sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    event.param_id = id;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    const auto* bytes = reinterpret_cast<const unsigned char*> (&event);
    // Each event is kept as its own byte vector of exactly sizeof(event) bytes, so events of
    // different types and sizes share one list and at can hand out the start as a header pointer.
    events.emplace_back (bytes, bytes + sizeof (event));
}

void InputEvents::addTransport (uint32_t time, const clap_event_transport_t& transport)
{
    // The caller's header is overwritten, so any time or type already set in it is replaced.
    auto event = transport;
    event.header = {sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    const auto* bytes = reinterpret_cast<const unsigned char*> (&event);
    events.emplace_back (bytes, bytes + sizeof (event));
}

uint32_t InputEvents::sizeOf (const clap_input_events_t* list)
{
    return static_cast<uint32_t> (static_cast<const InputEvents*> (list->ctx)->events.size());
}

const clap_event_header_t* InputEvents::at (const clap_input_events_t* list, uint32_t index)
{
    const auto& events = static_cast<const InputEvents*> (list->ctx)->events;
    // Out-of-range indices return null instead of reading past the list.
    return index < events.size() ? reinterpret_cast<const clap_event_header_t*> (events[index].data()) : nullptr;
}

OutputEvents::OutputEvents()
{
    list.ctx = this;
    list.try_push = push;
}

bool OutputEvents::push (const clap_output_events_t* list, const clap_event_header_t* event)
{
    auto& self = *static_cast<OutputEvents*> (list->ctx);
    // Every event is recorded with its type and time; paramId stays CLAP_INVALID_ID and value 0
    // unless the event is a recognised kind with the expected size, so an unknown or oddly sized
    // event is still counted but carries no parameter data.
    OutputEvent received;
    received.type = event->type;
    received.time = event->time;

    if (event->type == CLAP_EVENT_PARAM_VALUE && event->size == sizeof (clap_event_param_value_t))
    {
        const auto& value = reinterpret_cast<const clap_event_param_value_t&> (*event);
        received.paramId = value.param_id;
        received.value = value.value;
    }
    else if ((event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event->type == CLAP_EVENT_PARAM_GESTURE_END) &&
             event->size == sizeof (clap_event_param_gesture_t))
    {
        received.paramId = reinterpret_cast<const clap_event_param_gesture_t&> (*event).param_id;
    }

    self.received.push_back (received);
    // Always accepts, so the plug-in never sees the list as full.
    return true;
}

clap_event_transport_t tempoTransport (double bpm)
{
    clap_event_transport_t transport{};
    transport.header = {sizeof (transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    // Besides the tempo, the transport reports playing and 4/4; every other field, positions
    // included, stays zero.
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = bpm;
    transport.tsig_num = 4;
    transport.tsig_denom = 4;
    return transport;
}

//==============================================================================
MemoryOStream::MemoryOStream()
{
    stream.ctx = this;
    stream.write = write;
}

int64_t MemoryOStream::write (const clap_ostream_t* stream, const void* buffer, uint64_t size)
{
    auto& self = *static_cast<MemoryOStream*> (stream->ctx);
    // Takes at most 7 bytes a call, so that a writer that ignores short writes loses data.
    const auto taken = std::min<uint64_t> (size, 7);
    const auto* bytes = static_cast<const unsigned char*> (buffer);
    self.bytes.insert (self.bytes.end(), bytes, bytes + taken);
    return static_cast<int64_t> (taken);
}

MemoryIStream::MemoryIStream (std::vector<unsigned char> bytesIn, bool failAtEndIn)
    : bytes (std::move (bytesIn))
    , failAtEnd (failAtEndIn)
{
    stream.ctx = this;
    stream.read = read;
}

int64_t MemoryIStream::read (const clap_istream_t* stream, void* buffer, uint64_t size)
{
    auto& self = *static_cast<MemoryIStream*> (stream->ctx);

    // Once every byte is served, reads return 0 for end of stream, or -1 when failAtEnd was set.
    if (self.position == self.bytes.size())
        return self.failAtEnd ? -1 : 0;

    // At most 5 bytes a call: 12 bytes read with size 100 come back as 5, 5 and 2, then the end
    // result.
    const auto count = std::min<uint64_t> ({size, 5, self.bytes.size() - self.position});
    std::memcpy (buffer, self.bytes.data() + self.position, count);
    self.position += count;
    return static_cast<int64_t> (count);
}

//==============================================================================
namespace
{
void TARNWICK_CLAP_ABI noRequest (const clap_host_t*) {}

// Declared ahead so the extension tables below can hold their addresses; the definitions in the
// second unnamed namespace reach TestHost's fields through host_data.
void TARNWICK_CLAP_ABI paramsRescan (const clap_host_t* host, uint32_t flags);
void TARNWICK_CLAP_ABI paramsClear (const clap_host_t*, clap_id, uint32_t) {}
void TARNWICK_CLAP_ABI paramsRequestFlush (const clap_host_t* host);
void TARNWICK_CLAP_ABI requestProcess (const clap_host_t* host);
// The tables have static storage, so the pointers getExtension returns stay valid for the whole
// program and are shared by every TestHost.
const clap_host_params_t hostParams{paramsRescan, paramsClear, paramsRequestFlush};

void TARNWICK_CLAP_ABI guiResizeHintsChanged (const clap_host_t*) {}
bool TARNWICK_CLAP_ABI guiRequestResize (const clap_host_t* host, uint32_t width, uint32_t height);
bool TARNWICK_CLAP_ABI guiRequestShowOrHide (const clap_host_t*)
{
    return true;
}
void TARNWICK_CLAP_ABI guiClosed (const clap_host_t*, bool) {}
// guiRequestShowOrHide fills both the request-show and request-hide slots and grants either.
const clap_host_gui_t hostGui{guiResizeHintsChanged, guiRequestResize, guiRequestShowOrHide, guiRequestShowOrHide,
                              guiClosed};

bool TARNWICK_CLAP_ABI timerRegister (const clap_host_t* host, uint32_t periodMs, clap_id* id);
bool TARNWICK_CLAP_ABI timerUnregister (const clap_host_t* host, clap_id id);
const clap_host_timer_support_t hostTimers{timerRegister, timerUnregister};

bool TARNWICK_CLAP_ABI fdRegister (const clap_host_t* host, int fd, uint32_t flags);
bool TARNWICK_CLAP_ABI fdModify (const clap_host_t* host, int fd, uint32_t flags);
bool TARNWICK_CLAP_ABI fdUnregister (const clap_host_t* host, int fd);
const clap_host_posix_fd_support_t hostFds{fdRegister, fdModify, fdUnregister};
} // namespace

namespace
{
struct HostCallbacks
{
    // Recovers the TestHost that the constructor stored in host_data.
    static TestHost& of (const clap_host_t* host) { return *static_cast<TestHost*> (host->host_data); }
};

void TARNWICK_CLAP_ABI paramsRescan (const clap_host_t* host, uint32_t flags)
{
    HostCallbacks::of (host).rescanFlags.push_back (flags);
}

void TARNWICK_CLAP_ABI paramsRequestFlush (const clap_host_t* host)
{
    ++HostCallbacks::of (host).requestFlushCount;
}

void TARNWICK_CLAP_ABI requestProcess (const clap_host_t* host)
{
    ++HostCallbacks::of (host).requestProcessCount;
}

bool TARNWICK_CLAP_ABI guiRequestResize (const clap_host_t* host, uint32_t width, uint32_t height)
{
    // Every request is granted and recorded as a width, height pair in call order.
    HostCallbacks::of (host).resizeRequests.emplace_back (width, height);
    return true;
}

clap_id nextTimerIdFor (TestHost& self)
{
    // Returns the lowest free id from 1 upward, so freed ids are reused: with timers 1, 2 and 4
    // registered it gives 3. 0 is never handed out.
    clap_id id = 1;

    while (self.timers.count (id) != 0)
        ++id;

    return id;
}

bool TARNWICK_CLAP_ABI timerRegister (const clap_host_t* host, uint32_t periodMs, clap_id* id)
{
    auto& self = HostCallbacks::of (host);

    // A null out-pointer or a zero period fails before anything is registered.
    if (id == nullptr || periodMs == 0)
        return false;

    *id = nextTimerIdFor (self);
    self.timers[*id] = periodMs;
    return true;
}

bool TARNWICK_CLAP_ABI timerUnregister (const clap_host_t* host, clap_id id)
{
    // True only when the id was registered; unknown or already removed ids return false.
    return HostCallbacks::of (host).timers.erase (id) == 1;
}

bool TARNWICK_CLAP_ABI fdRegister (const clap_host_t* host, int fd, uint32_t flags)
{
    // emplace does not replace an entry, so registering a descriptor twice fails and keeps its
    // first flags.
    return HostCallbacks::of (host).fds.emplace (fd, flags).second;
}

bool TARNWICK_CLAP_ABI fdModify (const clap_host_t* host, int fd, uint32_t flags)
{
    auto& fds = HostCallbacks::of (host).fds;
    const auto found = fds.find (fd);

    if (found == fds.end())
        return false;

    found->second = flags;
    return true;
}

bool TARNWICK_CLAP_ABI fdUnregister (const clap_host_t* host, int fd)
{
    return HostCallbacks::of (host).fds.erase (fd) == 1;
}
} // namespace

TestHost::TestHost (const clap_plugin_entry_t& entryIn, bool offerEventLoopIn)
    : entry (entryIn)
    , offerEventLoop (offerEventLoopIn)
{
    host.clap_version = {1, 2, 0};
    // Must be set before any plug-in is created, since every host callback finds its TestHost
    // through it.
    host.host_data = this;
    host.name = "Tarnwick test host";
    host.vendor = "Plovermoor";
    host.url = "";
    host.version = "1";
    host.get_extension = getExtension;
    host.request_restart = noRequest;
    host.request_process = requestProcess;
    host.request_callback = noRequest;

    // If init fails, pluginFactory stays null and create returns null for every id.
    if (entry.init (""))
        pluginFactory = static_cast<const clap_plugin_factory_t*> (entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
}

TestHost::~TestHost()
{
    entry.deinit();
}

const void* TestHost::getExtension (const clap_host_t* host, const char* id)
{
    const auto& self = from (host);

    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return &hostParams;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)
        return &hostGui;
    // Timer and descriptor support are offered only with offerEventLoop, so without it the plug-in
    // sees a host with neither; any unknown id gets null.
    if (self.offerEventLoop && std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &hostTimers;
    if (self.offerEventLoop && std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &hostFds;

    return nullptr;
}

const clap_plugin_t* TestHost::create (const char* pluginId)
{
    if (pluginFactory == nullptr)
        return nullptr;

    const auto* plugin = pluginFactory->create_plugin (pluginFactory, &host, pluginId);

    // A plug-in whose init fails is destroyed here, so the caller never holds an uninitialised
    // instance; a null from create_plugin passes straight through.
    if (plugin != nullptr && !plugin->init (plugin))
    {
        plugin->destroy (plugin);
        return nullptr;
    }

    return plugin;
}

void TestHost::pump (const clap_plugin_t* plugin, int milliseconds)
{
    // Both extensions are looked up once, before the loop; either may be null, and then its
    // callbacks are skipped while registrations still arrive.
    const auto* fdSupport = extension<clap_plugin_posix_fd_support_t> (plugin, CLAP_EXT_POSIX_FD_SUPPORT);
    const auto* timerSupport = extension<clap_plugin_timer_support_t> (plugin, CLAP_EXT_TIMER_SUPPORT);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    // The deadline is checked only between rounds, so a call can run up to one wait and one round
    // of callbacks past it; 0 or fewer milliseconds runs no round.
    while (std::chrono::steady_clock::now() < end)
    {
        for (const auto fd : waitForHostEvents (fds, 5))
        {
            // Rechecked because an earlier on_fd in this round may have unregistered it; the
            // plug-in is always told the descriptor is readable, whatever poll reported.
            if (fdSupport != nullptr && fds.count (fd) != 0)
            {
                ++fdCallbacks;
                fdSupport->on_fd (plugin, fd, CLAP_POSIX_FD_READ);
            }
        }

        // Every registered timer fires once per round: often enough for a test, and never early by much.
        const auto dueTimers = timers;

        // Iterating a copy keeps the loop valid when on_timer registers or unregisters timers; the
        // count check skips any removed earlier in this round, and timers added during it wait for
        // the next.
        for (const auto& [id, period] : dueTimers)
        {
            if (timerSupport != nullptr && timers.count (id) != 0)
            {
                ++timerCallbacks;
                timerSupport->on_timer (plugin, id);
            }
        }
    }
}

//==============================================================================
clap_process_status processStereo (const clap_plugin_t* plugin,
                                   const std::vector<float>& inLeft,
                                   const std::vector<float>& inRight,
                                   std::vector<float>& outLeft,
                                   std::vector<float>& outRight,
                                   const InputEvents& events,
                                   const clap_event_transport_t* transport,
                                   OutputEvents* outputEvents,
                                   int64_t steadyTime)
{
    // The block length comes from inLeft alone, so inRight must hold at least as many samples;
    // both outputs are resized to it and zeroed, so a plug-in that writes nothing leaves silence.
    const auto frames = static_cast<uint32_t> (inLeft.size());
    outLeft.assign (frames, 0.0f);
    outRight.assign (frames, 0.0f);

    // clap_audio_buffer_t takes non-const channel pointers, hence the const_cast on the inputs.
    float* inputs[] = {const_cast<float*> (inLeft.data()), const_cast<float*> (inRight.data())};
    float* outputs[] = {outLeft.data(), outRight.data()};
    // Two channels, zero latency and a constant mask of 0, so no channel is flagged as constant.
    clap_audio_buffer_t input{inputs, nullptr, 2, 0, 0};
    clap_audio_buffer_t output{outputs, nullptr, 2, 0, 0};

    OutputEvents ignored;
    clap_process_t process{};
    process.steady_time = steadyTime;
    process.frames_count = frames;
    process.transport = transport;
    process.audio_inputs = &input;
    process.audio_outputs = &output;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = events.get();
    // Without an OutputEvents, the plug-in's events go to a local list dropped when the call
    // returns.
    process.out_events = outputEvents != nullptr ? outputEvents->get() : ignored.get();
    return plugin->process (plugin, &process);
}
} // namespace claptest
