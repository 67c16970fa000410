/*
 * Declares, inside namespace clapabi, the plain C structs, function-pointer tables and constants
 * that carry every call between a CLAP host and this plug-in. Control passes from the exported
 * entry to the factory, from the factory to a clap_plugin_t, and from that object's get_extension
 * to per-feature tables such as params, state and gui. The host offers its own tables the same way
 * through clap_host_t::get_extension. Each function pointer takes its owning object as the first
 * argument, so one static table can serve many instances, which are told apart through ctx,
 * host_data or plugin_data. Nothing here holds state: it is only types, constexpr values and one
 * inline check.
 */
#pragma once

// Our own declarations of the part of the CLAP 1.2 C ABI that Tarnwick uses: the entry point, the plug-in
// factory, the plug-in and host objects, process data (audio buffers, events, transport) and the extensions
// audio-ports, params, state, latency, tail, gui, timer-support and posix-fd-support.
//
// Struct, field and constant names follow the names in CLAP's public documentation, so that a reader can look
// each one up there. Everything is plain C layout (standard-layout structs of fixed-width integers, pointers
// and function pointers with the C calling convention); the sizes and offsets are checked at compile time by
// the CLAP tests. Only what Tarnwick needs is declared: everything else a host may offer is reached through
// get_extension and simply not asked for.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Placed inside every function-pointer declarator below, so that host and plug-in agree on how
// arguments and results are passed; elsewhere it expands to nothing and the platform's default
// convention applies.
#define TARNWICK_CLAP_ABI __cdecl
#else
#define TARNWICK_CLAP_ABI
#endif

// The function pointer types use the C calling convention; only clap_entry itself needs C linkage (ClapEntry.cpp).
namespace clapabi
{
//==============================================================================
// Versions, ids, strings

struct clap_version_t
{
    // Only major is ever compared, in clapVersionIsCompatible; minor and revision are carried
    // along but not checked here.
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

// The ABI level these declarations describe.
inline constexpr clap_version_t kClapVersion{1, 2, 0};

// A host accepts a plug-in whose major version is 1 or later.
inline constexpr bool clapVersionIsCompatible (clap_version_t v)
{
    // Example: a host reporting {1, 0, 0} or {2, 3, 1} passes and one reporting {0, 19, 0} fails.
    // Because minor is ignored, a 1.0 host is accepted by these 1.2 declarations.
    return v.major >= 1;
}

using clap_id = uint32_t;
// All bits set, 4294967295; it serves as the "no id" marker, for example in
// clap_audio_port_info_t::in_place_pair, so a real id must never take this value.
inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

// Fixed sizes of the character arrays in info structs, terminating zero included.
inline constexpr std::size_t CLAP_NAME_SIZE = 256;
// So a module path holds at most 1023 characters and a name at most 255.
inline constexpr std::size_t CLAP_PATH_SIZE = 1024;

// Fixed-point song positions: beats and seconds times 2^31.
using clap_beattime = int64_t;
using clap_sectime = int64_t;
// Example: 2.5 beats is stored as 2.5 * 2147483648 = 5368709120. Dividing by this factor as a
// double gives beats back, and for non-negative positions the whole beat is the value shifted
// right by 31.
inline constexpr int64_t CLAP_BEATTIME_FACTOR = int64_t (1) << 31;
// Same scale for seconds: 0.25 s is stored as 536870912.
inline constexpr int64_t CLAP_SECTIME_FACTOR = int64_t (1) << 31;

//==============================================================================
// Events

struct clap_event_header_t
{
    uint32_t size;     // bytes of the whole event, header included
    uint32_t time;     // sample offset within the block
    uint16_t space_id; // CLAP_CORE_EVENT_SPACE_ID for every event type below
    // The values of type mean the codes below only while space_id is CLAP_CORE_EVENT_SPACE_ID, so
    // a reader checks both before casting the header to a payload struct.
    uint16_t type;
    // A bit set built from CLAP_EVENT_IS_LIVE and CLAP_EVENT_DONT_RECORD.
    uint32_t flags;
};

inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

// Only bits 0 and 1 of header.flags are declared.
inline constexpr uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
inline constexpr uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

// Core event type codes 0 to 12. Only parameter value, gesture and transport have payload structs
// here, so other events can be recognised by type but not read through these declarations.
inline constexpr uint16_t CLAP_EVENT_NOTE_ON = 0;
inline constexpr uint16_t CLAP_EVENT_NOTE_OFF = 1;
inline constexpr uint16_t CLAP_EVENT_NOTE_CHOKE = 2;
inline constexpr uint16_t CLAP_EVENT_NOTE_END = 3;
inline constexpr uint16_t CLAP_EVENT_NOTE_EXPRESSION = 4;
inline constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
inline constexpr uint16_t CLAP_EVENT_PARAM_MOD = 6;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
inline constexpr uint16_t CLAP_EVENT_TRANSPORT = 9;
inline constexpr uint16_t CLAP_EVENT_MIDI = 10;
inline constexpr uint16_t CLAP_EVENT_MIDI_SYSEX = 11;
inline constexpr uint16_t CLAP_EVENT_MIDI2 = 12;

// Payload for CLAP_EVENT_PARAM_VALUE. Input lists hand out header pointers, and this struct is
// reached by casting one after its type has been checked.
struct clap_event_param_value_t
{
    clap_event_header_t header;
    clap_id param_id;
    // Opaque value from clap_param_info_t::cookie that a host may hand back here; it can be null.
    void* cookie;
    int32_t note_id; // -1: not aimed at a note
    // As with note_id, -1 in port_index, channel or key means the event is not limited to one
    // port, channel or key.
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value; // plain value, in the range that params.get_info reports
};

// One payload serves both PARAM_GESTURE_BEGIN and PARAM_GESTURE_END; the header's type tells them
// apart, and a begin and its end name the same param_id.
struct clap_event_param_gesture_t
{
    clap_event_header_t header;
    clap_id param_id;
};

// Bits of clap_event_transport_t::flags. A field below is meaningful only when its HAS_ bit is
// set, for example tempo only with CLAP_TRANSPORT_HAS_TEMPO.
inline constexpr uint32_t CLAP_TRANSPORT_HAS_TEMPO = 1u << 0;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1u << 1;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1u << 2;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1u << 3;
// These four report state rather than availability: IS_PLAYING clear means the transport is
// stopped.
inline constexpr uint32_t CLAP_TRANSPORT_IS_PLAYING = 1u << 4;
inline constexpr uint32_t CLAP_TRANSPORT_IS_RECORDING = 1u << 5;
inline constexpr uint32_t CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1u << 6;
inline constexpr uint32_t CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1u << 7;

// Reaches the plug-in both as clap_process_t::transport and as a CLAP_EVENT_TRANSPORT event in the
// input list.
struct clap_event_transport_t
{
    clap_event_header_t header;
    uint32_t flags;
    clap_beattime song_pos_beats;
    clap_sectime song_pos_seconds;
    double tempo;     // beats per minute
    // The tempo after n samples is tempo + n * tempo_inc; for example, 120 with an increment of
    // 0.001 reaches 120.512 after 512 samples.
    double tempo_inc; // tempo change per sample
    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;
    // Beat position of the current bar's start, in the same 2^31 fixed point as song_pos_beats.
    clap_beattime bar_start;
    int32_t bar_number;
    // Numerator over denominator, for example 6 and 8 for 6/8; read these only when
    // CLAP_TRANSPORT_HAS_TIME_SIGNATURE is set.
    uint16_t tsig_num;
    uint16_t tsig_denom;
};

// Events are reached by index: call size once, then call get(list, i) for each i from 0 to size -
// 1. ctx belongs to the host and is read only by its own callbacks.
struct clap_input_events_t
{
    void* ctx;
    uint32_t (TARNWICK_CLAP_ABI* size) (const clap_input_events_t* list);
    const clap_event_header_t*(TARNWICK_CLAP_ABI* get) (const clap_input_events_t* list, uint32_t index);
};

// A false result means the host did not take the event, so a push cannot be assumed to have
// succeeded.
struct clap_output_events_t
{
    void* ctx;
    bool (TARNWICK_CLAP_ABI* try_push) (const clap_output_events_t* list, const clap_event_header_t* event);
};

//==============================================================================
// Streams (state)

struct clap_istream_t
{
    // Belongs to the host's read callback; the plug-in passes the stream back to read and does not
    // touch ctx itself.
    void* ctx;
    // Returns the bytes read, 0 at the end of the stream, below 0 on error.
    int64_t (TARNWICK_CLAP_ABI* read) (const clap_istream_t* stream, void* buffer, uint64_t size);
};

// Since a write can take fewer bytes than asked, a caller loops: asking for 100 bytes and getting
// 60 back means the next call starts at byte 60 with 40 bytes left.
struct clap_ostream_t
{
    void* ctx;
    // Returns the bytes written (possibly fewer than asked), below 0 on error.
    int64_t (TARNWICK_CLAP_ABI* write) (const clap_ostream_t* stream, const void* buffer, uint64_t size);
};

//==============================================================================
// Audio and process

struct clap_audio_buffer_t
{
    // Each of data32 and data64, when not null, points to channel_count channel arrays of
    // frames_count samples each.
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // The mask has 64 bits, so only channels 0 to 63 can be marked; for example, 0b101 marks
    // channels 0 and 2.
    uint64_t constant_mask; // bit c set: channel c holds one value throughout the block
};

using clap_process_status = int32_t;
// The value process returns. ERROR is 0, so a zeroed status reads as a failure; the others tell
// the host on what terms to keep calling.
inline constexpr clap_process_status CLAP_PROCESS_ERROR = 0;
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE = 1;
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
inline constexpr clap_process_status CLAP_PROCESS_TAIL = 3;
inline constexpr clap_process_status CLAP_PROCESS_SLEEP = 4;

struct clap_process_t
{
    int64_t steady_time; // samples since the host started the engine, -1 when unknown
    // Length of the block. Every channel array holds this many samples, and every event time in
    // the block is below it.
    uint32_t frames_count;
    const clap_event_transport_t* transport; // null when the host has no transport (free running)
    // One buffer per port, audio_inputs_count and audio_outputs_count of them, in the order the
    // audio-ports extension lists the ports.
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};

//==============================================================================
// Host

struct clap_host_t
{
    // factoryCreatePlugin checks this field with clapVersionIsCompatible before it builds an
    // instance.
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // Looks up a host table by id; for example, CLAP_EXT_PARAMS yields a clap_host_params_t. The
    // result is null when the host does not offer that extension.
    const void*(TARNWICK_CLAP_ABI* get_extension) (const clap_host_t* host, const char* extension_id);
    void (TARNWICK_CLAP_ABI* request_restart) (const clap_host_t* host);
    void (TARNWICK_CLAP_ABI* request_process) (const clap_host_t* host);
    void (TARNWICK_CLAP_ABI* request_callback) (const clap_host_t* host);
};

//==============================================================================
// Plug-in

struct clap_plugin_descriptor_t
{
    // Handed to the host by pointer, so every string it points at must outlive the plug-in;
    // ClapEntry.cpp defines its descriptor as a namespace-scope constant.
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features; // null-terminated list
};

inline constexpr const char* CLAP_PLUGIN_FEATURE_AUDIO_EFFECT = "audio-effect";

// The host passes this same pointer back to every callback, and plugin_data, set in makeClapPlugin
// to the owning TarnwickClapPlugin, leads back to the C++ object.
struct clap_plugin_t
{
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (TARNWICK_CLAP_ABI* init) (const clap_plugin_t* plugin);
    void (TARNWICK_CLAP_ABI* destroy) (const clap_plugin_t* plugin);
    // The minimum and maximum frame counts bound frames_count for every process call until
    // deactivate.
    bool (TARNWICK_CLAP_ABI* activate) (const clap_plugin_t* plugin,
                                        double sample_rate,
                                        uint32_t min_frames_count,
                                        uint32_t max_frames_count);
    void (TARNWICK_CLAP_ABI* deactivate) (const clap_plugin_t* plugin);
    bool (TARNWICK_CLAP_ABI* start_processing) (const clap_plugin_t* plugin);
    void (TARNWICK_CLAP_ABI* stop_processing) (const clap_plugin_t* plugin);
    void (TARNWICK_CLAP_ABI* reset) (const clap_plugin_t* plugin);
    clap_process_status (TARNWICK_CLAP_ABI* process) (const clap_plugin_t* plugin, const clap_process_t* process);
    // Returns the table for an extension id, or null if the plug-in does not implement it;
    // findPluginExtension answers this for Tarnwick.
    const void*(TARNWICK_CLAP_ABI* get_extension) (const clap_plugin_t* plugin, const char* id);
    void (TARNWICK_CLAP_ABI* on_main_thread) (const clap_plugin_t* plugin);
};

//==============================================================================
// Factory and entry

inline constexpr const char* CLAP_PLUGIN_FACTORY_ID = "clap.plugin-factory";

// Reached through clap_plugin_entry_t::get_factory with CLAP_PLUGIN_FACTORY_ID. The host
// enumerates descriptors by index from 0 to count - 1, then creates a plug-in by the descriptor's
// id.
struct clap_plugin_factory_t
{
    uint32_t (TARNWICK_CLAP_ABI* get_plugin_count) (const clap_plugin_factory_t* factory);
    const clap_plugin_descriptor_t*(TARNWICK_CLAP_ABI* get_plugin_descriptor) (const clap_plugin_factory_t* factory,
                                                                               uint32_t index);
    const clap_plugin_t*(TARNWICK_CLAP_ABI* create_plugin) (const clap_plugin_factory_t* factory,
                                                            const clap_host_t* host,
                                                            const char* plugin_id);
};

// The one object the library exports. The host calls init with the library's path before
// get_factory, and deinit last.
struct clap_plugin_entry_t
{
    clap_version_t clap_version;
    bool (TARNWICK_CLAP_ABI* init) (const char* plugin_path);
    void (TARNWICK_CLAP_ABI* deinit)();
    const void*(TARNWICK_CLAP_ABI* get_factory) (const char* factory_id);
};

//==============================================================================
// Extension: audio-ports

inline constexpr const char* CLAP_EXT_AUDIO_PORTS = "clap.audio-ports";
// Values for clap_audio_port_info_t::port_type, matching a channel_count of 1 or 2.
inline constexpr const char* CLAP_PORT_MONO = "mono";
inline constexpr const char* CLAP_PORT_STEREO = "stereo";

// Bits of clap_audio_port_info_t::flags; for example, IS_MAIN | SUPPORTS_64BITS is 0x3.
inline constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
inline constexpr uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
inline constexpr uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
inline constexpr uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

struct clap_audio_port_info_t
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    // The id of the port on the other side whose buffer this port may share in place.
    clap_id in_place_pair; // CLAP_INVALID_ID: none
};

struct clap_plugin_audio_ports_t
{
    uint32_t (TARNWICK_CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (TARNWICK_CLAP_ABI* get) (const clap_plugin_t* plugin,
                                   uint32_t index,
                                   bool is_input,
                                   clap_audio_port_info_t* info);
};

//==============================================================================
// Extension: params

inline constexpr const char* CLAP_EXT_PARAMS = "clap.params";

// Bits of clap_param_info_t::flags, not contiguous; for example, STEPPED | AUTOMATABLE is 1 | 32 =
// 0x21.
inline constexpr uint32_t CLAP_PARAM_IS_STEPPED = 1u << 0;
inline constexpr uint32_t CLAP_PARAM_IS_PERIODIC = 1u << 1;
inline constexpr uint32_t CLAP_PARAM_IS_HIDDEN = 1u << 2;
inline constexpr uint32_t CLAP_PARAM_IS_READONLY = 1u << 3;
inline constexpr uint32_t CLAP_PARAM_IS_BYPASS = 1u << 4;
inline constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
inline constexpr uint32_t CLAP_PARAM_IS_MODULATABLE = 1u << 10;
inline constexpr uint32_t CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
inline constexpr uint32_t CLAP_PARAM_IS_ENUM = 1u << 16;

struct clap_param_info_t
{
    clap_id id;
    uint32_t flags;
    void* cookie;
    char name[CLAP_NAME_SIZE];
    // A group path for the host's display, at most CLAP_PATH_SIZE - 1 characters.
    char module[CLAP_PATH_SIZE];
    // min_value, max_value and default_value are plain values, in the same units as
    // clap_event_param_value_t::value.
    double min_value;
    double max_value;
    double default_value;
};

struct clap_plugin_params_t
{
    uint32_t (TARNWICK_CLAP_ABI* count) (const clap_plugin_t* plugin);
    bool (TARNWICK_CLAP_ABI* get_info) (const clap_plugin_t* plugin,
                                        uint32_t param_index,
                                        clap_param_info_t* param_info);
    bool (TARNWICK_CLAP_ABI* get_value) (const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    // Writes at most out_buffer_capacity bytes, terminating zero included, into the host's buffer.
    bool (TARNWICK_CLAP_ABI* value_to_text) (
        const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer, uint32_t out_buffer_capacity);
    bool (TARNWICK_CLAP_ABI* text_to_value) (const clap_plugin_t* plugin,
                                             clap_id param_id,
                                             const char* param_value_text,
                                             double* out_value);
    // Exchanges parameter events outside process: the plug-in reads in and may push changes to
    // out.
    void (TARNWICK_CLAP_ABI* flush) (const clap_plugin_t* plugin,
                                     const clap_input_events_t* in,
                                     const clap_output_events_t* out);
};

// Bits for clap_host_params_t::rescan, telling the host which cached parameter data to read again.
inline constexpr uint32_t CLAP_PARAM_RESCAN_VALUES = 1u << 0;
inline constexpr uint32_t CLAP_PARAM_RESCAN_TEXT = 1u << 1;
inline constexpr uint32_t CLAP_PARAM_RESCAN_INFO = 1u << 2;
inline constexpr uint32_t CLAP_PARAM_RESCAN_ALL = 1u << 3;

struct clap_host_params_t
{
    void (TARNWICK_CLAP_ABI* rescan) (const clap_host_t* host, uint32_t flags);
    void (TARNWICK_CLAP_ABI* clear) (const clap_host_t* host, clap_id param_id, uint32_t flags);
    void (TARNWICK_CLAP_ABI* request_flush) (const clap_host_t* host);
};

//==============================================================================
// Extension: state

inline constexpr const char* CLAP_EXT_STATE = "clap.state";

struct clap_plugin_state_t
{
    bool (TARNWICK_CLAP_ABI* save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (TARNWICK_CLAP_ABI* load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
};

struct clap_host_state_t
{
    // Tells the host that the saved state no longer matches the plug-in, so it asks for a new
    // save.
    void (TARNWICK_CLAP_ABI* mark_dirty) (const clap_host_t* host);
};

//==============================================================================
// Extensions: latency and tail

inline constexpr const char* CLAP_EXT_LATENCY = "clap.latency";
inline constexpr const char* CLAP_EXT_TAIL = "clap.tail";

struct clap_plugin_latency_t
{
    uint32_t (TARNWICK_CLAP_ABI* get) (const clap_plugin_t* plugin); // samples
};

struct clap_plugin_tail_t
{
    uint32_t (TARNWICK_CLAP_ABI* get) (const clap_plugin_t* plugin); // samples; INT32_MAX: endless
};

//==============================================================================
// Extension: gui

inline constexpr const char* CLAP_EXT_GUI = "clap.gui";
inline constexpr const char* CLAP_WINDOW_API_WIN32 = "win32";
inline constexpr const char* CLAP_WINDOW_API_COCOA = "cocoa";
inline constexpr const char* CLAP_WINDOW_API_X11 = "x11";
inline constexpr const char* CLAP_WINDOW_API_WAYLAND = "wayland";

// api names the live member of the union: x11 for CLAP_WINDOW_API_X11, win32 for WIN32 and cocoa
// for COCOA.
struct clap_window_t
{
    const char* api;
    union
    {
        void* cocoa;       // NSView*
        unsigned long x11; // X11 Window id
        void* win32;       // HWND
        void* ptr;
    };
};

// aspect_ratio_width and aspect_ratio_height count only while preserve_aspect_ratio is set; for
// example, 16 and 9.
struct clap_gui_resize_hints_t
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

// Sizes are in physical pixels for the x11 and win32 window APIs.
struct clap_plugin_gui_t
{
    // Host callbacks run in order: is_api_supported or get_preferred_api, create, set_scale,
    // get_size, set_parent, show, and destroy last.
    bool (TARNWICK_CLAP_ABI* is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (TARNWICK_CLAP_ABI* get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (TARNWICK_CLAP_ABI* create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (TARNWICK_CLAP_ABI* destroy) (const clap_plugin_t* plugin);
    bool (TARNWICK_CLAP_ABI* set_scale) (const clap_plugin_t* plugin, double scale);
    bool (TARNWICK_CLAP_ABI* get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (TARNWICK_CLAP_ABI* can_resize) (const clap_plugin_t* plugin);
    bool (TARNWICK_CLAP_ABI* get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
    // In and out: the host proposes a size and the plug-in rewrites it to the nearest one it
    // accepts, before the host calls set_size with it.
    bool (TARNWICK_CLAP_ABI* adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (TARNWICK_CLAP_ABI* set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool (TARNWICK_CLAP_ABI* set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
    bool (TARNWICK_CLAP_ABI* set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
    void (TARNWICK_CLAP_ABI* suggest_title) (const clap_plugin_t* plugin, const char* title);
    bool (TARNWICK_CLAP_ABI* show) (const clap_plugin_t* plugin);
    bool (TARNWICK_CLAP_ABI* hide) (const clap_plugin_t* plugin);
};

// What a plug-in calls when its own GUI changes size or visibility.
struct clap_host_gui_t
{
    void (TARNWICK_CLAP_ABI* resize_hints_changed) (const clap_host_t* host);
    bool (TARNWICK_CLAP_ABI* request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
    bool (TARNWICK_CLAP_ABI* request_show) (const clap_host_t* host);
    bool (TARNWICK_CLAP_ABI* request_hide) (const clap_host_t* host);
    void (TARNWICK_CLAP_ABI* closed) (const clap_host_t* host, bool was_destroyed);
};

//==============================================================================
// Extensions: timer-support and posix-fd-support (how a plug-in's main-thread work runs inside a Linux host)

inline constexpr const char* CLAP_EXT_TIMER_SUPPORT = "clap.timer-support";

struct clap_plugin_timer_support_t
{
    void (TARNWICK_CLAP_ABI* on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
};

// On success, register_timer writes the new id into timer_id, and on_timer later receives that id.
struct clap_host_timer_support_t
{
    bool (TARNWICK_CLAP_ABI* register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (TARNWICK_CLAP_ABI* unregister_timer) (const clap_host_t* host, clap_id timer_id);
};

inline constexpr const char* CLAP_EXT_POSIX_FD_SUPPORT = "clap.posix-fd-support";

// Bits for both register_fd and on_fd flags; READ | WRITE is 0x3.
inline constexpr uint32_t CLAP_POSIX_FD_READ = 1u << 0;
inline constexpr uint32_t CLAP_POSIX_FD_WRITE = 1u << 1;
inline constexpr uint32_t CLAP_POSIX_FD_ERROR = 1u << 2;

struct clap_plugin_posix_fd_support_t
{
    void (TARNWICK_CLAP_ABI* on_fd) (const clap_plugin_t* plugin, int fd, uint32_t flags);
};

struct clap_host_posix_fd_support_t
{
    // A registered fd is reported back through clap_plugin_posix_fd_support_t::on_fd.
    bool (TARNWICK_CLAP_ABI* register_fd) (const clap_host_t* host, int fd, uint32_t flags);
    bool (TARNWICK_CLAP_ABI* modify_fd) (const clap_host_t* host, int fd, uint32_t flags);
    bool (TARNWICK_CLAP_ABI* unregister_fd) (const clap_host_t* host, int fd);
};

} // namespace clapabi
