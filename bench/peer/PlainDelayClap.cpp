// The peer delay as a CLAP plug-in: one mono input, one mono output, its parameters, and process. Written on our
// own declarations of the CLAP ABI, the way a small plug-in without a framework would be.
#include "ClapAbi.h"
#include "PlainDelay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace clapabi;

namespace
{
const char* const kPeerId = TARNWICK_PEER_CLAP_ID;

// CLAP reads the feature list up to its null entry.
const char* const features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};

const clap_plugin_descriptor_t descriptor{kClapVersion, kPeerId, "Plain Delay (benchmark peer)",
                                          "Plovermoor", "",      "",
                                          "",           "1.0.0", "A plain mono delay to compare costs against.",
                                          features};

// The host only ever sees plugin. Its plugin_data points back at the owning PeerPlugin, which from
// recovers with a cast.
struct PeerPlugin
{
    clap_plugin_t plugin{};
    PlainDelay delay;
    bool active = false;

    static PeerPlugin& from (const clap_plugin_t* p) { return *static_cast<PeerPlugin*> (p->plugin_data); }
};

// Only core parameter-value events that are large enough are applied. Ids past the parameter count
// are ignored, and setParameter clamps the value into range.
void applyEvent (PeerPlugin& self, const clap_event_header_t& event)
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE ||
        event.size < sizeof (clap_event_param_value_t))
        return;
    const auto& change = reinterpret_cast<const clap_event_param_value_t&> (event);
    if (change.param_id < PlainDelay::kParameterCount)
        self.delay.setParameter (static_cast<int> (change.param_id), change.value);
}

bool TARNWICK_CLAP_ABI pluginInit (const clap_plugin_t*)
{
    return true;
}

void TARNWICK_CLAP_ABI pluginDestroy (const clap_plugin_t* plugin)
{
    // This frees the object that factoryCreate made with new, so the host must not use the plugin
    // afterwards.
    delete &PeerPlugin::from (plugin);
}

bool TARNWICK_CLAP_ABI pluginActivate (const clap_plugin_t* plugin, double sampleRate, uint32_t, uint32_t)
{
    auto& self = PeerPlugin::from (plugin);
    // The line is allocated here at the activation's sample rate, so process itself never
    // allocates.
    self.delay.prepare (sampleRate);
    self.active = true;
    return true;
}

void TARNWICK_CLAP_ABI pluginDeactivate (const clap_plugin_t* plugin)
{
    PeerPlugin::from (plugin).active = false;
}

bool TARNWICK_CLAP_ABI pluginStartProcessing (const clap_plugin_t*)
{
    return true;
}

void TARNWICK_CLAP_ABI pluginStopProcessing (const clap_plugin_t*) {}

// Reset leaves the line's contents and the gliding values as they are.
void TARNWICK_CLAP_ABI pluginReset (const clap_plugin_t*) {}

clap_process_status TARNWICK_CLAP_ABI pluginProcess (const clap_plugin_t* plugin, const clap_process_t* process)
{
    auto& self = PeerPlugin::from (plugin);
    // Only the first channel of the first port is read and written, so a host without a mono port
    // gets an error.
    if (process->audio_inputs_count < 1 || process->audio_outputs_count < 1 ||
        process->audio_inputs[0].channel_count < 1 || process->audio_outputs[0].channel_count < 1)
        return CLAP_PROCESS_ERROR;

    const float* in = process->audio_inputs[0].data32[0];
    float* out = process->audio_outputs[0].data32[0];
    const uint32_t frames = process->frames_count;
    const clap_input_events_t* events = process->in_events;
    // Without an event list, the block runs in one piece.
    const uint32_t eventCount = events != nullptr ? events->size (events) : 0;

    // Each parameter change takes effect at its own sample: the block is cut there.
    uint32_t done = 0, next = 0;
    // This relies on the events being in time order. For example, with 64 frames and changes at 0
    // and 20, the change at 0 is applied first. Samples 0–19 then run, the change at 20 is
    // applied, and samples 20–63 run. Several events at the same time are all applied before the
    // next cut.
    while (done < frames)
    {
        uint32_t until = frames;
        for (; next < eventCount; ++next)
        {
            const clap_event_header_t* event = events->get (events, next);
            if (event->time > done)
            {
                // An event at or past the end only shortens nothing: the block runs to frames, and
                // the event is applied afterwards.
                until = event->time < frames ? event->time : frames;
                break;
            }
            applyEvent (self, *event);
        }
        self.delay.process (in + done, out + done, static_cast<int> (until - done));
        done = until;
    }
    // Events left over at time frames or later are applied after the audio, so they take effect
    // from the next block.
    for (; next < eventCount; ++next)
        applyEvent (self, *events->get (events, next));
    return CLAP_PROCESS_CONTINUE;
}

// One port in each direction, whichever the host asks about.
uint32_t TARNWICK_CLAP_ABI audioPortsCount (const clap_plugin_t*, bool)
{
    return 1;
}

bool TARNWICK_CLAP_ABI audioPortsGet (const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    if (index != 0 || info == nullptr)
        return false;
    info->id = 0;
    std::snprintf (info->name, sizeof (info->name), "%s", isInput ? "In" : "Out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = 1;
    info->port_type = CLAP_PORT_MONO;
    info->in_place_pair = 0;
    return true;
}

const clap_plugin_audio_ports_t audioPorts{audioPortsCount, audioPortsGet};

uint32_t TARNWICK_CLAP_ABI paramsCount (const clap_plugin_t*)
{
    return PlainDelay::kParameterCount;
}

// Each parameter's id is its index. The info is zeroed first, so every field not set here is zero.
bool TARNWICK_CLAP_ABI paramsGetInfo (const clap_plugin_t*, uint32_t index, clap_param_info_t* info)
{
    if (index >= PlainDelay::kParameterCount || info == nullptr)
        return false;
    const auto& parameter = PlainDelay::kParameters[index];
    *info = {};
    info->id = index;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    std::snprintf (info->name, sizeof (info->name), "%s", parameter.name);
    info->min_value = parameter.min;
    info->max_value = parameter.max;
    info->default_value = parameter.defaultValue;
    return true;
}

bool TARNWICK_CLAP_ABI paramsGetValue (const clap_plugin_t* plugin, clap_id id, double* value)
{
    if (id >= PlainDelay::kParameterCount || value == nullptr)
        return false;
    *value = PeerPlugin::from (plugin).delay.parameter (static_cast<int> (id));
    return true;
}

// Values are shown with two decimals and no unit, so 300 becomes "300.00".
bool TARNWICK_CLAP_ABI paramsValueToText (const clap_plugin_t*, clap_id id, double value, char* text, uint32_t capacity)
{
    if (id >= PlainDelay::kParameterCount || text == nullptr || capacity == 0)
        return false;
    std::snprintf (text, capacity, "%.2f", value);
    return true;
}

// strtod yields 0 for text with no leading number. Clamping happens only when the value is later
// set.
bool TARNWICK_CLAP_ABI paramsTextToValue (const clap_plugin_t*, clap_id id, const char* text, double* value)
{
    if (id >= PlainDelay::kParameterCount || text == nullptr || value == nullptr)
        return false;
    *value = std::strtod (text, nullptr);
    return true;
}

// This applies parameter changes while the plugin is not processing. Output events are ignored.
void TARNWICK_CLAP_ABI paramsFlush (const clap_plugin_t* plugin,
                                    const clap_input_events_t* in,
                                    const clap_output_events_t*)
{
    if (in == nullptr)
        return;
    for (uint32_t i = 0, n = in->size (in); i < n; ++i)
        applyEvent (PeerPlugin::from (plugin), *in->get (in, i));
}

const clap_plugin_params_t params{paramsCount,       paramsGetInfo,     paramsGetValue,
                                  paramsValueToText, paramsTextToValue, paramsFlush};

// Only the audio-ports and params extensions are offered. Any other id, or null, gets nullptr.
const void* TARNWICK_CLAP_ABI pluginGetExtension (const clap_plugin_t*, const char* id)
{
    if (id != nullptr && std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)
        return &audioPorts;
    if (id != nullptr && std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return &params;
    return nullptr;
}

void TARNWICK_CLAP_ABI pluginOnMainThread (const clap_plugin_t*) {}

uint32_t TARNWICK_CLAP_ABI factoryCount (const clap_plugin_factory_t*)
{
    return 1;
}

const clap_plugin_descriptor_t* TARNWICK_CLAP_ABI factoryDescriptor (const clap_plugin_factory_t*, uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}

const clap_plugin_t* TARNWICK_CLAP_ABI factoryCreate (const clap_plugin_factory_t*,
                                                      const clap_host_t* host,
                                                      const char* id)
{
    // The host must be non-null and ask for this plug-in's id.
    if (host == nullptr || id == nullptr || std::strcmp (id, kPeerId) != 0)
        return nullptr;
    // With nothrow, a failed allocation returns null to the host instead of throwing across the C
    // interface.
    auto* self = new (std::nothrow) PeerPlugin;
    if (self == nullptr)
        return nullptr;
    // Setting plugin_data to self is what makes PeerPlugin::from work in every callback.
    self->plugin = {&descriptor,
                    self,
                    pluginInit,
                    pluginDestroy,
                    pluginActivate,
                    pluginDeactivate,
                    pluginStartProcessing,
                    pluginStopProcessing,
                    pluginReset,
                    pluginProcess,
                    pluginGetExtension,
                    pluginOnMainThread};
    return &self->plugin;
}

const clap_plugin_factory_t factory{factoryCount, factoryDescriptor, factoryCreate};

bool TARNWICK_CLAP_ABI entryInit (const char*)
{
    return true;
}

void TARNWICK_CLAP_ABI entryDeinit() {}

// Only the plugin factory is offered.
const void* TARNWICK_CLAP_ABI entryFactory (const char* id)
{
    return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
}
} // namespace

extern "C"
{
    // A namespace-scope const would have internal linkage, so this extern declaration gives
    // clap_entry external linkage. The default visibility exports it from the shared library,
    // where hosts look it up by name.
    __attribute__ ((visibility ("default"))) extern const clap_plugin_entry_t clap_entry;
    const clap_plugin_entry_t clap_entry{kClapVersion, entryInit, entryDeinit, entryFactory};
}
