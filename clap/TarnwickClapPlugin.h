#pragma once

#include "ClapAbi.h"
#include "ClapEditorHost.h"
#include "ClapParameters.h"
#include "ClapPlayHead.h"
#include "HostEventLoop.h"
#include "ParameterChangeQueue.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class TarnwickProcessor;

// One CLAP plug-in instance: presents one processor from createPluginFilter to a CLAP host.
//
// Threads, as CLAP defines them: construction, init, destroy, activate, deactivate, the gui, state, params info and
// texts and the event-loop callbacks run on the host's main thread, which is JUCE's message thread here; process,
// start/stop_processing and reset on the audio thread; params flush on the audio thread while active, else on the
// main thread. Nothing on the audio thread allocates.
class TarnwickClapPlugin : private juce::AudioProcessorParameter::Listener
{
public:
    TarnwickClapPlugin (const clapabi::clap_host_t& host, const clapabi::clap_plugin_descriptor_t& descriptor);
    ~TarnwickClapPlugin() override;

    const clapabi::clap_plugin_t* clapPlugin() const { return &plugin; }
    juce::AudioProcessor& getProcessor() { return *processor; }

    static TarnwickClapPlugin& from (const clapabi::clap_plugin_t* plugin)
    {
        return *static_cast<TarnwickClapPlugin*> (plugin->plugin_data);
    }

    // The plug-in's own calls, reached through the thunks in the .cpp.
    bool init();
    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    clapabi::clap_process_status process (const clapabi::clap_process_t& data);
    const void* getExtension (const char* id) const;

    uint32_t audioPortCount (bool isInput) const;
    bool audioPortInfo (uint32_t index, bool isInput, clapabi::clap_audio_port_info_t& info) const;

    const ClapParameters& getParameters() const { return *parameters; }
    void flushParameters (const clapabi::clap_input_events_t* in, const clapabi::clap_output_events_t* out);

    bool saveState (const clapabi::clap_ostream_t& stream);
    bool loadState (const clapabi::clap_istream_t& stream);

    uint32_t latencySamples() const;
    uint32_t tailSamples() const;

    bool guiCreate (const char* api, bool isFloating);
    void guiDestroy();
    ClapEditorHost* getEditorHost() { return editorHost.get(); }

    HostEventLoop* getEventLoop() { return eventLoop.get(); }

    static bool isOurWindowApi (const char* api);
    static const char* ourWindowApi();

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void queueChange (int parameterIndex, ParameterChangeQueue::Kind kind, float normalisedValue);

    // What process answers: CONTINUE while the processor may still sound, else CONTINUE_IF_NOT_QUIET (the host may
    // then stop calling once the output is quiet, until input or events arrive).
    clapabi::clap_process_status statusAfterBlock (bool suspended);
    // A change the host does not see as an event (an editor change, a reset, a flush or a state load) asks a host
    // that may have stopped calling process to call it again, so the change takes effect when it is made.
    void wakeIfMaySleep();
    // A host that let the plug-in sleep tells how long through the block's steady time: the processor moves on as the
    // silence would have moved it, so it carries on exactly as if it had been called all along.
    void catchUpAfterSleep (const clapabi::clap_process_t& data);

    // The steps of process: the host's transport, then the block cut at each parameter or transport event, each
    // event applied at its sample and the pieces between rendered (when render is set).
    void followTransport (const clapabi::clap_event_transport_t* transport);
    void applyEventsAndRender (
        const clapabi::clap_input_events_t* in, float* left, float* right, uint32_t frames, bool render);
    void applyInputEvent (const clapabi::clap_event_header_t& event);
    void sendQueuedChanges (const clapabi::clap_output_events_t* out);
    void renderPiece (float* left, float* right, uint32_t start, uint32_t length);

    // While this thread applies values from the host (or a loaded state), the parameter listeners it sets off must
    // not hand the same change back to the host.
    struct ScopedHostChange;

    template <typename Extension> const Extension* hostExtension (const char* id) const;

    // Keeps JUCE's message manager and desktop alive while any instance exists.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const clapabi::clap_host_t& host;
    clapabi::clap_plugin_t plugin{};
    std::unique_ptr<juce::AudioProcessor> processor;
    TarnwickProcessor* tarnwick = nullptr; // the same processor, for what only ours can tell
    std::unique_ptr<ClapParameters> parameters;
    ParameterChangeQueue outgoingChanges;
    ClapPlayHead playHead;
    juce::MidiBuffer unusedMidi;

    const clapabi::clap_host_params_t* hostParams = nullptr;
    const clapabi::clap_host_gui_t* hostGui = nullptr;

    std::unique_ptr<HostEventLoop> eventLoop;
    std::unique_ptr<ClapEditorHost> editorHost;

    // Host events are applied by process or flush (never both at once), a state by the main thread: each has its own
    // slot, so that a state loaded during processing cannot end the other's suppression.
    std::atomic<juce::Thread::ThreadID> hostEventThread{nullptr};
    std::atomic<juce::Thread::ThreadID> stateLoadThread{nullptr};
    std::atomic<bool> processing{false};
    std::atomic<bool> hostMaySleep{false}; // the last block answered CONTINUE_IF_NOT_QUIET
    bool active = false;
    double sampleRate = 0.0;
    int64_t nextSteadyTime = -1; // the steady time a block that follows the last without a gap starts at; audio thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnwickClapPlugin)
};
