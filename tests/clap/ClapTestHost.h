#pragma once

// A small CLAP host for the tests: loads a plug-in entry, offers the host extensions Tarnwick asks for (params,
// gui, timer-support, posix-fd-support) and records what the plug-in asks of them, and builds the event lists,
// streams and audio buffers that process, flush and state need. Plain C++: it sees the plug-in only through the
// C ABI, as a real host does.

#include "ClapAbi.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace claptest
{
using namespace clapabi;

// Opens the built library once per test program (dlopen, LoadLibrary) and returns its clap_entry (null on failure).
const clap_plugin_entry_t* loadEntry (const char* path);

// JUCE's 32-bit hash of a string id, as the plug-in must use for the CLAP parameter id.
uint32_t juceHash (const char* text);

struct OutputEvent
{
    uint16_t type = 0;
    uint32_t time = 0;
    clap_id paramId = CLAP_INVALID_ID;
    double value = 0.0;
};

// An input event list; events must be added in time order.
class InputEvents
{
public:
    InputEvents();
    // A copy's list refers to the copy.
    InputEvents (const InputEvents& other)
        : InputEvents()
    {
        events = other.events;
    }
    InputEvents& operator= (const InputEvents& other)
    {
        events = other.events;
        return *this;
    }
    void addParamValue (uint32_t time, clap_id id, double value);
    void addTransport (uint32_t time, const clap_event_transport_t& transport);
    const clap_input_events_t* get() const { return &list; }

private:
    static uint32_t sizeOf (const clap_input_events_t* list);
    static const clap_event_header_t* at (const clap_input_events_t* list, uint32_t index);

    std::vector<std::vector<unsigned char>> events;
    clap_input_events_t list{};
};

class OutputEvents
{
public:
    OutputEvents();
    const clap_output_events_t* get() const { return &list; }
    std::vector<OutputEvent> received;

private:
    static bool push (const clap_output_events_t* list, const clap_event_header_t* event);
    clap_output_events_t list{};
};

// A transport with only the tempo set.
clap_event_transport_t tempoTransport (double bpm);

class MemoryOStream
{
public:
    MemoryOStream();
    const clap_ostream_t* get() const { return &stream; }
    std::vector<unsigned char> bytes;

private:
    static int64_t write (const clap_ostream_t* stream, const void* buffer, uint64_t size);
    clap_ostream_t stream{};
};

// Serves its bytes a few at a time (as a host's file stream may), or fails after them when asked to.
class MemoryIStream
{
public:
    explicit MemoryIStream (std::vector<unsigned char> bytes, bool failAtEnd = false);
    const clap_istream_t* get() const { return &stream; }

private:
    static int64_t read (const clap_istream_t* stream, void* buffer, uint64_t size);
    std::vector<unsigned char> bytes;
    size_t position = 0;
    bool failAtEnd = false;
    clap_istream_t stream{};
};

class TestHost
{
public:
    // offerEventLoop: whether the host offers timer-support and posix-fd-support.
    explicit TestHost (const clap_plugin_entry_t& entry, bool offerEventLoop = true);
    ~TestHost();

    const clap_plugin_factory_t* factory() const { return pluginFactory; }

    // Creates and initialises the plug-in; null on failure.
    const clap_plugin_t* create (const char* pluginId);

    template <typename Extension> static const Extension* extension (const clap_plugin_t* plugin, const char* id)
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    // Runs the host's side of the event loop for a while: ready descriptors and due timers call back the plug-in, and
    // on Windows the thread's window messages are dispatched (see HostEvents.h).
    void pump (const clap_plugin_t* plugin, int milliseconds);

    const clap_host_t* get() const { return &host; }

    int requestFlushCount = 0;
    int requestProcessCount = 0;
    std::vector<uint32_t> rescanFlags;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    std::map<clap_id, uint32_t> timers; // id -> period in ms
    std::map<int, uint32_t> fds;        // descriptor -> flags
    int fdCallbacks = 0;
    int timerCallbacks = 0;

private:
    static TestHost& from (const clap_host_t* host) { return *static_cast<TestHost*> (host->host_data); }
    static const void* getExtension (const clap_host_t* host, const char* id);

    const clap_plugin_entry_t& entry;
    const clap_plugin_factory_t* pluginFactory = nullptr;
    bool offerEventLoop = true;
    clap_host_t host{};
};

// Runs one block through the plug-in's main stereo ports. in and out hold frames samples per channel. The steady
// time is the block's first sample in the host's count, -1 for none.
clap_process_status processStereo (const clap_plugin_t* plugin,
                                   const std::vector<float>& inLeft,
                                   const std::vector<float>& inRight,
                                   std::vector<float>& outLeft,
                                   std::vector<float>& outRight,
                                   const InputEvents& events,
                                   const clap_event_transport_t* transport = nullptr,
                                   OutputEvents* outputEvents = nullptr,
                                   int64_t steadyTime = -1);
} // namespace claptest
