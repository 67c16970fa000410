/*
 * Puts the JUCE processor behind the CLAP plug-in calls. The constructor creates the processor and
 * the parameter table. init fetches the host's extensions, listens to every parameter and starts
 * the host event loop, and activate and deactivate prepare and release the processor. process
 * copies the input into the output, follows the transport, sends queued editor changes, and
 * renders the block in pieces cut at each parameter or transport event. Host changes are applied
 * inside a ScopedHostChange so that their listener echoes are not queued back, while editor
 * changes leave through ParameterChangeQueue in process or flush. A processor at rest lets the
 * host stop calling; wakeIfMaySleep asks it to resume, and catchUpAfterSleep reports the gap.
 */
#include "TarnwickClapPlugin.h"

#include "ClapExtensions.h"
#include "ClapStateStreams.h"
#include "ClapStrings.h"

#include <TarnwickProcessor.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Records the current thread in a slot for the object's lifetime. queueChange uses it to recognise
// listener calls caused by the host's own change, or by a state load, and queues nothing for them.
struct TarnwickClapPlugin::ScopedHostChange
{
    explicit ScopedHostChange (std::atomic<juce::Thread::ThreadID>& slotIn)
        : slot (slotIn)
    {
        slot.store (juce::Thread::getCurrentThreadId());
    }

    ~ScopedHostChange() { slot.store (nullptr); }

    std::atomic<juce::Thread::ThreadID>& slot;
};

TarnwickClapPlugin::TarnwickClapPlugin (const clapabi::clap_host_t& hostIn,
                                        const clapabi::clap_plugin_descriptor_t& descriptor)
    : host (hostIn)
{
    // The host's main thread runs every main-thread call, so it is the thread JUCE must treat as its own.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    processor.reset (createPluginFilter());
    // This is null when the processor is not a TarnwickProcessor; loadState then returns false and
    // statusAfterBlock never reports rest.
    tarnwick = dynamic_cast<TarnwickProcessor*> (processor.get());
    processor->setPlayHead (&playHead);
    // Single precision matches process, which handles only 32-bit buffers.
    processor->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    parameters = std::make_unique<ClapParameters> (*processor);

    // The function table carries this object as its owner, which is how each thunk finds the
    // instance.
    plugin = makeClapPlugin (descriptor, this);
}

TarnwickClapPlugin::~TarnwickClapPlugin()
{
    // The editor is destroyed first because it was built on the processor. The play head is
    // detached before the processor is destroyed.
    guiDestroy();

    for (auto* parameter : processor->getParameters())
        parameter->removeListener (this);

    if (active)
        deactivate();

    eventLoop.reset();
    processor->setPlayHead (nullptr);
    processor.reset();
}

template <typename Extension> const Extension* TarnwickClapPlugin::hostExtension (const char* id) const
{
    if (host.get_extension == nullptr)
        return nullptr;

    return static_cast<const Extension*> (host.get_extension (&host, id));
}

bool TarnwickClapPlugin::init()
{
    hostParams = hostExtension<clapabi::clap_host_params_t> (clapabi::CLAP_EXT_PARAMS);
    hostGui = hostExtension<clapabi::clap_host_gui_t> (clapabi::CLAP_EXT_GUI);

    for (auto* parameter : processor->getParameters())
        parameter->addListener (this);

    eventLoop = std::make_unique<HostEventLoop> (host, plugin);
    return true;
}

//==============================================================================
bool TarnwickClapPlugin::activate (double newSampleRate, uint32_t maxFrames)
{
    // This refuses NaN, infinite, zero or negative rates, zero frames, and frame counts that would
    // not fit the int block size, for example 3,000,000,000.
    if (!std::isfinite (newSampleRate) || newSampleRate <= 0.0 || maxFrames == 0 ||
        maxFrames > static_cast<uint32_t> (std::numeric_limits<int>::max()))
        return false;

    sampleRate = newSampleRate;
    playHead.setSampleRate (sampleRate);
    // There is no transport until a process call brings one.
    playHead.clear();

    const auto blockSize = static_cast<int> (maxFrames);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    // Reserves room in the MIDI buffer that every processBlock receives empty.
    unusedMidi.ensureSize (256);
    hostMaySleep.store (false);
    // -1 means no previous block, so the first block after activation reports no sleep gap.
    nextSteadyTime = -1;
    active = true;
    return true;
}

void TarnwickClapPlugin::deactivate()
{
    // Calling this twice, or before activate, does nothing.
    if (!active)
        return;

    processor->releaseResources();
    hostMaySleep.store (false);
    active = false;
}

bool TarnwickClapPlugin::startProcessing()
{
    // queueChange reads this flag to choose between waiting for the next block and asking the host
    // to flush.
    processing.store (true);
    return true;
}

void TarnwickClapPlugin::stopProcessing()
{
    processing.store (false);
}

void TarnwickClapPlugin::reset()
{
    // Audio thread, never during process: the processor only notes the request, and its next block starts from a
    // clean engine. No lock is taken.
    processor->reset();
    wakeIfMaySleep();
}

//==============================================================================
namespace
{
// The host must hand us a stereo output of 32-bit samples.
bool hasStereoOutput (const clapabi::clap_process_t& data)
{
    // Anything short of a first output port with two non-null channels makes process return an
    // error.
    if (data.audio_outputs_count < 1 || data.audio_outputs == nullptr)
        return false;

    const auto& output = data.audio_outputs[0];
    return output.data32 != nullptr && output.channel_count >= 2 && output.data32[0] != nullptr &&
           output.data32[1] != nullptr;
}

// The processor works in place on the output: the input goes there first. A mono input feeds both sides, as the
// processor itself treats a mono main input; no input at all is silence, and so are any further output channels.
void copyInputToOutput (const clapabi::clap_process_t& data)
{
    auto& output = data.audio_outputs[0];
    float* left = output.data32[0];
    float* right = output.data32[1];
    const float* inLeft = nullptr;
    const float* inRight = nullptr;

    if (data.audio_inputs_count > 0 && data.audio_inputs != nullptr && data.audio_inputs[0].data32 != nullptr &&
        data.audio_inputs[0].channel_count > 0)
    {
        const auto& input = data.audio_inputs[0];
        inLeft = input.data32[0];
        // With a mono input, the right side reads the same samples as the left.
        inRight = input.channel_count > 1 ? input.data32[1] : inLeft;
    }

    const auto bytes = sizeof (float) * data.frames_count;

    if (inLeft == nullptr)
        std::memset (left, 0, bytes);
    else if (inLeft != left)
        std::memmove (left, inLeft, bytes);

    if (inRight == nullptr)
        std::memset (right, 0, bytes);
    else if (inRight != right)
        std::memmove (right, inRight, bytes);

    // Channels beyond the first two are silenced, because the processor renders only two.
    for (uint32_t channel = 2; channel < output.channel_count; ++channel)
        if (output.data32[channel] != nullptr)
            std::memset (output.data32[channel], 0, bytes);
}
} // namespace

clapabi::clap_process_status TarnwickClapPlugin::process (const clapabi::clap_process_t& data)
{
    if (!active || !hasStereoOutput (data))
        return clapabi::CLAP_PROCESS_ERROR;

    auto& output = data.audio_outputs[0];
    // No channel is marked as constant.
    output.constant_mask = 0;
    copyInputToOutput (data);
    followTransport (data.transport);
    // Editor changes queued since the last block go out before this block's host events are
    // applied.
    sendQueuedChanges (data.out_events);

    // The lock is held across every piece, so anything else that takes the processor's callback
    // lock waits for the whole block.
    const juce::ScopedLock lock (processor->getCallbackLock());
    float* left = output.data32[0];
    float* right = output.data32[1];

    // While the processor is suspended the host's changes still take effect, but the block is silent.
    const auto suspended = processor->isSuspended();
    if (!suspended)
        catchUpAfterSleep (data);
    // When suspended, render is false: events are still applied but nothing is rendered.
    applyEventsAndRender (data.in_events, left, right, data.frames_count, !suspended);

    if (suspended)
    {
        std::memset (left, 0, sizeof (float) * data.frames_count);
        std::memset (right, 0, sizeof (float) * data.frames_count);
    }

    return statusAfterBlock (suspended);
}

clapabi::clap_process_status TarnwickClapPlugin::statusAfterBlock (bool suspended)
{
    // Echoes can follow long after the input with quiet stretches between them, so a quiet block alone says nothing:
    // only a processor at rest can let the host stop calling.
    const auto atRest = !suspended && tarnwick != nullptr && tarnwick->isAtRest();
    hostMaySleep.store (atRest);
    // CONTINUE_IF_NOT_QUIET lets the host stop calling once its input is quiet.
    return atRest ? clapabi::CLAP_PROCESS_CONTINUE_IF_NOT_QUIET : clapabi::CLAP_PROCESS_CONTINUE;
}

void TarnwickClapPlugin::catchUpAfterSleep (const clapabi::clap_process_t& data)
{
    const auto expected = nextSteadyTime;
    // A block at steady time 1000 with 512 frames makes 1512 the expected next start. A negative
    // steady time from the host disables the check.
    nextSteadyTime = data.steady_time >= 0 ? data.steady_time + data.frames_count : -1;

    // If the previous block reported rest and this block starts at 4096 instead of 1512, the
    // processor is told it rested for 2584 samples.
    if (expected >= 0 && data.steady_time > expected && hostMaySleep.load() && tarnwick != nullptr)
        tarnwick->restedFor (data.steady_time - expected);
}

void TarnwickClapPlugin::wakeIfMaySleep()
{
    // Thread-safe in the host; a host that is still calling process takes it as a no-op.
    if (hostMaySleep.load() && host.request_process != nullptr)
        host.request_process (&host);
}

void TarnwickClapPlugin::followTransport (const clapabi::clap_event_transport_t* transport)
{
    if (transport != nullptr)
        playHead.setTransport (*transport);
    else
        playHead.clear();
}

void TarnwickClapPlugin::applyEventsAndRender (
    const clapabi::clap_input_events_t* in, float* left, float* right, uint32_t frames, bool render)
{
    // Each parameter or transport event takes effect at its own sample: the block is cut there.
    uint32_t position = 0;
    // An event list missing either function is treated as empty.
    const auto eventCount = (in != nullptr && in->size != nullptr && in->get != nullptr) ? in->size (in) : 0u;

    for (uint32_t i = 0; i < eventCount; ++i)
    {
        const auto* event = in->get (in, i);

        if (event == nullptr || event->space_id != clapabi::CLAP_CORE_EVENT_SPACE_ID)
            continue;

        if (event->type != clapabi::CLAP_EVENT_PARAM_VALUE && event->type != clapabi::CLAP_EVENT_TRANSPORT)
            continue;

        // Times are clamped into the range from the current position to the block's end. With 512
        // frames and events at 100 and then 50, the second event also applies at 100; an event at
        // 600 applies at 512.
        const auto at = std::min (std::max (event->time, position), frames);

        // The audio before the event is rendered first, so the change takes effect from its own
        // sample.
        if (at > position && render)
            renderPiece (left, right, position, at - position);

        position = std::max (position, at);
        applyInputEvent (*event);
    }

    // The remainder after the last event is rendered here; with no events, this is the whole
    // block.
    if (position < frames && render)
        renderPiece (left, right, position, frames - position);
}

void TarnwickClapPlugin::renderPiece (float* left, float* right, uint32_t start, uint32_t length)
{
    // The pointers are offset into the host's buffers, and processBlock writes the piece in place.
    float* channels[] = {left + start, right + start};

    // Refers to the host's memory: two channel pointers fit the buffer's own space, so nothing is allocated.
    juce::AudioBuffer<float> piece (channels, 2, static_cast<int> (length));
    processor->processBlock (piece, unusedMidi);
    // Any MIDI the processor produced is discarded before the next piece.
    unusedMidi.clear();
    // The next piece's position starts where this piece ended.
    playHead.advance (length);
}

void TarnwickClapPlugin::applyInputEvent (const clapabi::clap_event_header_t& event)
{
    // The size checks reject events too short for the type they claim, before the header is
    // reinterpreted as that type.
    if (event.type == clapabi::CLAP_EVENT_PARAM_VALUE && event.size >= sizeof (clapabi::clap_event_param_value_t))
    {
        const auto& change = reinterpret_cast<const clapabi::clap_event_param_value_t&> (event);

        // Unknown ids and non-finite values are ignored.
        if (const auto* entry = parameters->find (change.param_id); entry != nullptr && std::isfinite (change.value))
        {
            const ScopedHostChange fromHost (hostEventThread);
            ClapParameters::applyHostValue (*entry, change.value);
        }
    }
    else if (event.type == clapabi::CLAP_EVENT_TRANSPORT && event.size >= sizeof (clapabi::clap_event_transport_t))
    {
        playHead.setTransport (reinterpret_cast<const clapabi::clap_event_transport_t&> (event));
    }
}

void TarnwickClapPlugin::flushParameters (const clapabi::clap_input_events_t* in,
                                          const clapabi::clap_output_events_t* out)
{
    bool applied = false;

    if (in != nullptr && in->size != nullptr && in->get != nullptr)
    {
        const auto eventCount = in->size (in);

        // Flush applies only parameter values; transport events here are skipped.
        for (uint32_t i = 0; i < eventCount; ++i)
            if (const auto* event = in->get (in, i); event != nullptr &&
                                                     event->space_id == clapabi::CLAP_CORE_EVENT_SPACE_ID &&
                                                     event->type == clapabi::CLAP_EVENT_PARAM_VALUE)
            {
                applyInputEvent (*event);
                applied = true;
            }
    }

    if (applied)
        wakeIfMaySleep();

    // Flush also carries out editor changes that are waiting in the queue.
    sendQueuedChanges (out);
}

void TarnwickClapPlugin::sendQueuedChanges (const clapabi::clap_output_events_t* out)
{
    // The queue is drained even when nothing can be sent, so unsent changes are discarded rather
    // than left to fill it.
    const auto canSend = out != nullptr && out->try_push != nullptr;

    outgoingChanges.drain (
        [&] (const ParameterChangeQueue::Change& change)
        {
            if (!canSend)
                return;

            if (change.kind == ParameterChangeQueue::Kind::value)
            {
                clapabi::clap_event_param_value_t event{};
                // Time 0 puts the event at the start of the block, with no flags.
                event.header = {sizeof (event), 0, clapabi::CLAP_CORE_EVENT_SPACE_ID, clapabi::CLAP_EVENT_PARAM_VALUE,
                                0};
                event.param_id = change.id;
                event.cookie = nullptr;
                // -1 in each of these fields is CLAP's wildcard, so the value applies to the
                // parameter as a whole.
                event.note_id = -1;
                event.port_index = -1;
                event.channel = -1;
                event.key = -1;
                event.value = change.plainValue;
                out->try_push (out, &event.header);
            }
            else
            {
                clapabi::clap_event_param_gesture_t event{};
                const auto type = change.kind == ParameterChangeQueue::Kind::gestureBegin
                                      ? clapabi::CLAP_EVENT_PARAM_GESTURE_BEGIN
                                      : clapabi::CLAP_EVENT_PARAM_GESTURE_END;
                event.header = {sizeof (event), 0, clapabi::CLAP_CORE_EVENT_SPACE_ID, type, 0};
                event.param_id = change.id;
                out->try_push (out, &event.header);
            }
        });
}

//==============================================================================
void TarnwickClapPlugin::parameterValueChanged (int parameterIndex, float newValue)
{
    queueChange (parameterIndex, ParameterChangeQueue::Kind::value, newValue);
}

void TarnwickClapPlugin::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    // A gesture carries no value, so 0 is passed.
    queueChange (parameterIndex,
                 gestureIsStarting ? ParameterChangeQueue::Kind::gestureBegin : ParameterChangeQueue::Kind::gestureEnd,
                 0.0f);
}

void TarnwickClapPlugin::queueChange (int parameterIndex, ParameterChangeQueue::Kind kind, float normalisedValue)
{
    const auto thisThread = juce::Thread::getCurrentThreadId();

    // Changes made on the thread currently applying host events or loading state are not sent
    // back.
    if (hostEventThread.load() == thisThread || stateLoadThread.load() == thisThread)
        return;

    const auto* entry = parameters->atIndex (parameterIndex);

    if (entry == nullptr)
        return;

    // Values go to the host as plain values; gestures carry none.
    const auto plain =
        kind == ParameterChangeQueue::Kind::value ? ClapParameters::toPlain (*entry, normalisedValue) : 0.0;
    // If the queue is full, this change is dropped.
    outgoingChanges.push ({kind, entry->id, plain});

    // While the host is processing, the next block carries the change out; otherwise it has to call flush.
    if (!processing.load() && hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush (&host);

    wakeIfMaySleep();
}

//==============================================================================
const void* TarnwickClapPlugin::getExtension (const char* id) const
{
    return findPluginExtension (id);
}

uint32_t TarnwickClapPlugin::audioPortCount (bool isInput) const
{
    // Each direction has one port if the processor has any bus in that direction, and none
    // otherwise.
    return processor->getBusCount (isInput) > 0 ? 1u : 0u;
}

bool TarnwickClapPlugin::audioPortInfo (uint32_t index, bool isInput, clapabi::clap_audio_port_info_t& info) const
{
    // Only index 0 exists.
    const auto* bus = index == 0 ? processor->getBus (isInput, 0) : nullptr;

    if (bus == nullptr)
        return false;

    // The output is always stereo; the input follows the processor's layout (stereo unless it was set to mono).
    const auto channels = static_cast<uint32_t> (bus->getNumberOfChannels());
    const auto* otherBus = processor->getBus (!isInput, 0);

    info = {};
    info.id = 0;
    copyToFixedBuffer (bus->getName(), info.name, sizeof (info.name));
    info.flags = clapabi::CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = channels;
    // Channel counts other than one or two are given no port type.
    info.port_type = channels == 1 ? clapabi::CLAP_PORT_MONO : channels == 2 ? clapabi::CLAP_PORT_STEREO : nullptr;
    // Pairing in place with port 0 is offered only when the input and output channel counts match.
    info.in_place_pair = otherBus != nullptr && otherBus->getNumberOfChannels() == bus->getNumberOfChannels()
                             ? 0
                             : clapabi::CLAP_INVALID_ID;
    return true;
}

//==============================================================================
bool TarnwickClapPlugin::saveState (const clapabi::clap_ostream_t& stream)
{
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    return writeWholeStream (stream, state);
}

bool TarnwickClapPlugin::loadState (const clapabi::clap_istream_t& stream)
{
    juce::MemoryBlock state;

    if (tarnwick == nullptr || !readWholeStream (stream, state))
        return false;

    // The host hears exactly the processor's own verdict on the block.
    bool accepted = false;
    {
        // Parameter changes made by the load are not queued; the host rescans the values instead.
        const ScopedHostChange fromHost (stateLoadThread);
        accepted = tarnwick->loadState (state.getData(), state.getSize());
    }

    if (!accepted)
        return false;

    // After a load, the host is told to re-read every parameter value.
    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (&host, clapabi::CLAP_PARAM_RESCAN_VALUES);

    wakeIfMaySleep();
    return true;
}

//==============================================================================
uint32_t TarnwickClapPlugin::latencySamples() const
{
    // A negative latency is reported as 0.
    return static_cast<uint32_t> (std::max (0, processor->getLatencySamples()));
}

uint32_t TarnwickClapPlugin::tailSamples() const
{
    // Before the first activation no rate is known yet; hosts ask once active, so any common rate will do.
    const auto rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    const auto seconds = processor->getTailLengthSeconds();

    // An infinite tail is reported as INT32_MAX, which CLAP reads as an infinite tail.
    if (std::isinf (seconds))
        return static_cast<uint32_t> (std::numeric_limits<int32_t>::max());

    // A tail of zero, a negative tail or NaN is reported as 0.
    if (!(seconds > 0.0))
        return 0;

    // For example, 2.5 seconds at 48000 Hz gives 120000 samples; the result is rounded up and
    // capped at INT32_MAX.
    const auto samples = std::ceil (seconds * rate);
    return samples >= static_cast<double> (std::numeric_limits<int32_t>::max())
               ? static_cast<uint32_t> (std::numeric_limits<int32_t>::max())
               : static_cast<uint32_t> (samples);
}

//==============================================================================
const char* TarnwickClapPlugin::ourWindowApi()
{
#if JUCE_WINDOWS
    return clapabi::CLAP_WINDOW_API_WIN32;
#elif JUCE_LINUX || JUCE_BSD
    return clapabi::CLAP_WINDOW_API_X11;
#else
    return nullptr;
#endif
}

bool TarnwickClapPlugin::isOurWindowApi (const char* api)
{
    const auto* ours = ourWindowApi();
    // The API name must match exactly, and a platform without a window API matches none.
    return api != nullptr && ours != nullptr && std::strcmp (api, ours) == 0;
}

bool TarnwickClapPlugin::guiCreate (const char* api, bool isFloating)
{
    // Only one editor at a time, embedded and never floating.
    if (editorHost != nullptr || isFloating || !isOurWindowApi (api))
        return false;

    // Without the host's event loop nothing would draw or respond.
    if (eventLoop == nullptr || !eventLoop->isRunning())
        return false;

    // The editor asks for its new size through the host's gui extension, if the host offers
    // request_resize.
    auto requestResize = [this] (int width, int height)
    {
        if (hostGui != nullptr && hostGui->request_resize != nullptr)
            hostGui->request_resize (&host, static_cast<uint32_t> (width), static_cast<uint32_t> (height));
    };

    editorHost = std::make_unique<ClapEditorHost> (*processor, std::move (requestResize));

    // An editor that failed to come up is discarded, and the host is told the call failed.
    if (!editorHost->isValid())
    {
        editorHost.reset();
        return false;
    }

    return true;
}

void TarnwickClapPlugin::guiDestroy()
{
    // Calling this with no editor does nothing; the destructor relies on that.
    editorHost.reset();
}
