/*
 * Gives the tests a minimal VST3 host for the deliverable. tarnwickModule opens the library once,
 * enters the module and keeps its factory for the whole program, and exitTarnwickModule exits it
 * once at the end. PluginInstance builds a component and its controller from that factory,
 * initializes both with HostApplication, connects them and hands the controller the component's
 * state; startProcessing and stopProcessing set up and tear down audio. Each block, StereoBlock
 * fills a ProcessData whose input changes come from ParameterChanges, a table with fixed limits
 * kMaxParameters and kMaxPoints. MemoryStream and SizeableMemoryStream are in-memory IBStreams for
 * saving and restoring state.
 */
#include "Vst3SdkHost.h"

#include <DeliverableUnderTest.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cstring>

namespace vst3test
{
namespace
{
// Which interfaces a host-side object answers to.
template <typename Interface> tresult answerFor (FUnknown* self, const TUID iid, void** obj)
{
    // The same pointer answers both the requested interface and FUnknown, so each host-side object
    // exposes one interface besides the base.
    if (FUnknownPrivate::iidEqual (iid, Interface::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
    {
        *obj = self;
        return kResultOk;
    }

    *obj = nullptr;
    // The out pointer is cleared on refusal, so a caller that tests it sees no interface.
    return kNoInterface;
}

#if defined(_WIN32)
using ModuleEntry = bool (*)();
// On Windows the entry and exit take no arguments, so enter ignores the handle there.
constexpr const char* kModuleEntry = "InitDll";
constexpr const char* kModuleExit = "ExitDll";
bool enter (ModuleEntry entry, void*)
{
    return entry();
}
#else
using ModuleEntry = bool (*) (void*);
// Elsewhere the entry receives the library's native handle.
constexpr const char* kModuleEntry = "ModuleEntry";
constexpr const char* kModuleExit = "ModuleExit";
bool enter (ModuleEntry entry, void* handle)
{
    return entry (handle);
}
#endif

// The module this program entered, if it did.
hostsupport::PluginLibrary* enteredModule = nullptr;
} // namespace

// Returns an empty string when the module was never entered or exited cleanly, otherwise a message
// naming the failure.
std::string exitTarnwickModule()
{
    if (enteredModule == nullptr)
        return {};

    const auto exitModule = reinterpret_cast<bool (*)()> (enteredModule->symbol (kModuleExit));
    // Cleared before the checks, so the module is exited at most once: a second call returns
    // empty, even after a failure.
    enteredModule = nullptr;

    if (exitModule == nullptr)
        return std::string ("the module does not export ") + kModuleExit;

    return exitModule() ? std::string() : std::string (kModuleExit) + " failed";
}

// The function-local statics are built on the first call only; later calls return the same
// Vst3Module, including a failed one with its error, without trying again.
Vst3Module& tarnwickModule()
{
    static const auto path = testsupport::deliverablePath ("TARNWICK_VST3_BINARY", TARNWICK_VST3_BINARY);
    static hostsupport::PluginLibrary library (path);
    static Vst3Module module = []
    {
        // Starts with no factory and no error; each failure path fills in error and leaves factory
        // null, which callers test.
        Vst3Module m{library, nullptr, {}};

        if (!library.isOpen())
        {
            m.error = "cannot open " + path + ": " + library.error();
            return m;
        }

        const auto entry = reinterpret_cast<ModuleEntry> (library.symbol (kModuleEntry));
        const auto getFactory = reinterpret_cast<GetFactoryProc> (library.symbol ("GetPluginFactory"));

        // The || short-circuits, so the module is entered only when both symbols were found.
        if (entry == nullptr || getFactory == nullptr || !enter (entry, library.nativeHandle()))
        {
            m.error = std::string ("the module does not export or accept ") + kModuleEntry + " and GetPluginFactory";
            return m;
        }

        // Recorded as soon as the module is entered, so exitTarnwickModule still exits it if
        // GetPluginFactory then returns null.
        enteredModule = &library;
        m.factory = getFactory();

        if (m.factory == nullptr)
            m.error = "GetPluginFactory returned no factory";

        return m;
    }();

    return module;
}

// Keeps code units below 0x80 and turns every other into '?', so "é" (0xE9) reads as "?". The text
// must end with a zero unit.
std::string toUtf8 (const Vst::TChar* text)
{
    std::string result;

    for (; *text != 0; ++text)
        result += *text < 0x80 ? static_cast<char> (*text) : '?';

    return result;
}

// A 31-multiplier hash over the bytes, wrapping in 32 bits, with the top bit masked off. For "ab":
// 0*31+97 = 97, then 97*31+98 = 3105.
Vst::ParamID parameterIdFor (const char* stringId)
{
    uint32 hash = 0;

    for (const auto* c = reinterpret_cast<const unsigned char*> (stringId); *c != 0; ++c)
        hash = 31u * hash + *c;

    return hash & 0x7fffffffu;
}

//==============================================================================
tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    const char* ours = "Tarnwick test host";
    // All 128 units are zeroed first so the copied name ends with a terminator; each char is
    // widened to one TChar.
    std::fill (name, name + 128, Vst::TChar (0));
    std::copy (ours, ours + std::strlen (ours), name);
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance (TUID, TUID, void** obj)
{
    *obj = nullptr;
    // The host makes no objects for the plug-in.
    return kNotImplemented;
}

tresult PLUGIN_API HostApplication::queryInterface (const TUID iid, void** obj)
{
    return answerFor<Vst::IHostApplication> (this, iid, obj);
}

//==============================================================================
PluginInstance::PluginInstance (IPluginFactory& factory)
{
    // Only the first class in the audio-effect category is used: the loop breaks after it whether
    // or not creation succeeded.
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info{};

        if (factory.getClassInfo (i, &info) != kResultOk || std::strcmp (info.category, kVstAudioEffectClass) != 0)
            continue;

        Vst::IComponent* created = nullptr;

        if (factory.createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&created)) == kResultOk)
            component = owned (created);

        break;
    }

    // A component that is missing or fails to initialize is dropped, leaving the instance empty;
    // the destructor then terminates nothing.
    if (!component || component->initialize (&host) != kResultOk)
    {
        component = nullptr;
        return;
    }

    // Queried from the component, so this may be null if the component does not answer
    // IAudioProcessor.
    processor = FUnknownPtr<Vst::IAudioProcessor> (component);

    TUID controllerId{};
    Vst::IEditController* created = nullptr;

    if (component->getControllerClassId (controllerId) == kResultOk &&
        factory.createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&created)) ==
            kResultOk)
        controller = owned (created);

    // A failed controller is dropped but the initialized component is kept, so the destructor
    // terminates only the component.
    if (!controller || controller->initialize (&host) != kResultOk)
    {
        controller = nullptr;
        return;
    }

    // A host connects a component and its separate controller both ways, so that they can talk to each other.
    componentConnection = FUnknownPtr<Vst::IConnectionPoint> (component);
    controllerConnection = FUnknownPtr<Vst::IConnectionPoint> (controller);

    // Connected only when both sides answer IConnectionPoint; the destructor checks the same pair
    // before disconnecting.
    if (componentConnection && controllerConnection)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }

    // And hand the controller the component's state, as a host does after creating both.
    MemoryStream state;

    if (component->getState (&state) == kResultOk)
    {
        // getState leaves the position at the end, so without this seek the controller would read
        // nothing.
        state.seek (0, IBStream::kIBSeekSet, nullptr);
        controller->setComponentState (&state);
    }
}

// Undoes construction in reverse: processing off, connections cut, then the controller terminated
// before the component.
PluginInstance::~PluginInstance()
{
    stopProcessing();

    if (componentConnection && controllerConnection)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    if (controller)
        controller->terminate();

    if (component)
        component->terminate();
}

// Follows the VST3 setup order: stereo in and out arrangements, activate both buses,
// setupProcessing, setActive, then setProcessing.
bool PluginInstance::startProcessing (double rate, int32 maxBlock)
{
    if (!isValid())
        return false;

    Vst::SpeakerArrangement in = Vst::SpeakerArr::kStereo, out = Vst::SpeakerArr::kStereo;

    // kResultOk is not enough here; the plug-in must answer kResultTrue to accept stereo.
    if (processor->setBusArrangements (&in, 1, &out, 1) != kResultTrue)
        return false;

    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlock, rate};

    if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        return false;

    processor->setProcessing (true);
    // Recorded only after every step succeeded, so stopProcessing undoes nothing for an instance
    // that failed part way.
    processing = true;
    return true;
}

void PluginInstance::stopProcessing()
{
    if (!processing)
        return;

    processor->setProcessing (false);
    component->setActive (false);
    processing = false;
}

// Returns the id of the first parameter whose flags share any bit with flag, or kNoParamId when
// there is no controller or no match.
Vst::ParamID PluginInstance::parameterWithFlag (int32 flag) const
{
    for (int32 i = 0; controller && i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};

        if (controller->getParameterInfo (i, info) == kResultOk && (info.flags & flag) != 0)
            return info.id;
    }

    return Vst::kNoParamId;
}

StateBytes PluginInstance::savedState()
{
    MemoryStream state;

    // A missing component and a failed getState both yield empty bytes, the same as an empty
    // state.
    if (!component || component->getState (&state) != kResultOk)
        return {};

    return state.bytes;
}

PluginInstance::StateAnswers PluginInstance::restoreState (const StateBytes& state, bool sizeable, size_t largestRead)
{
    // Each call gets a fresh stream holding a copy of the bytes at position 0, so the component's
    // reads do not move the controller's. sizeable picks a stream that also answers
    // ISizeableStream; largestRead caps every single read.
    const auto answer = [&state, sizeable, largestRead] (auto&& set)
    {
        MemoryStream plain;
        SizeableMemoryStream sized;
        MemoryStream& stream = sizeable ? sized : plain;
        stream.bytes = state;
        stream.largestRead = largestRead;
        return set (static_cast<IBStream*> (&stream));
    };

    StateAnswers answers;
    answers.component = answer ([this] (IBStream* stream) { return component->setState (stream); });
    answers.controller = answer ([this] (IBStream* stream) { return controller->setComponentState (stream); });
    return answers;
}

//==============================================================================
void ParameterChanges::add (Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value)
{
    int32 index = 0;

    // A change is silently dropped when the table already holds kMaxParameters queues or the queue
    // holds kMaxPoints points.
    if (auto* queue = addParameterData (id, index))
        queue->addPoint (sampleOffset, value, index);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    // Only the first used queues are visible; any other index gives null.
    return index >= 0 && index < used ? &queues[static_cast<size_t> (index)] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // An id already present returns its queue and index, so repeated adds for one parameter
    // collect their points in a single queue.
    for (index = 0; index < used; ++index)
        if (queues[static_cast<size_t> (index)].id == id)
            return &queues[static_cast<size_t> (index)];

    if (used == kMaxParameters)
        return nullptr;

    auto& queue = queues[static_cast<size_t> (used)];
    queue.id = id;
    // A slot taken anew starts with no points, whatever it held before.
    queue.count = 0;
    index = used++;
    return &queue;
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** obj)
{
    return answerFor<Vst::IParameterChanges> (this, iid, obj);
}

tresult PLUGIN_API ParameterChanges::Queue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= count)
        return kResultFalse;

    sampleOffset = offsets[static_cast<size_t> (index)];
    value = values[static_cast<size_t> (index)];
    return kResultOk;
}

tresult PLUGIN_API ParameterChanges::Queue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // Points beyond kMaxPoints are refused with kResultFalse and leave index unchanged.
    if (count == kMaxPoints)
        return kResultFalse;

    index = count++;
    offsets[static_cast<size_t> (index)] = sampleOffset;
    values[static_cast<size_t> (index)] = value;
    return kResultOk;
}

tresult PLUGIN_API ParameterChanges::Queue::queryInterface (const TUID iid, void** obj)
{
    return answerFor<Vst::IParamValueQueue> (this, iid, obj);
}

//==============================================================================
StereoBlock::StereoBlock (int32 maxSamples)
    : outLeft (static_cast<size_t> (maxSamples))
    , outRight (static_cast<size_t> (maxSamples))
    , inLeft (static_cast<size_t> (maxSamples))
    , inRight (static_cast<size_t> (maxSamples))
{
    // The channel pointers point into vectors sized once here; prepare only copies into and fills
    // them, so the pointers stay valid.
    inputs[0] = inLeft.data();
    inputs[1] = inRight.data();
    outputs[0] = outLeft.data();
    outputs[1] = outRight.data();
    inputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputs;
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = outputs;

    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    // The same changes object serves every block; callers clear it between blocks.
    data.inputParameterChanges = &changes;
}

Vst::ProcessData& StereoBlock::prepare (int32 numSamples, const float* input, Vst::ProcessContext* transport)
{
    // Clamped to the buffer size, so 600 with 512-sample buffers processes 512; input must hold at
    // least that many samples.
    numSamples = std::min (numSamples, static_cast<int32> (inLeft.size()));
    std::copy (input, input + numSamples, inLeft.begin());
    std::copy (input, input + numSamples, inRight.begin());
    // Whole outputs are zeroed, so samples past a short block never carry a previous block's
    // output.
    std::fill (outLeft.begin(), outLeft.end(), 0.0f);
    std::fill (outRight.begin(), outRight.end(), 0.0f);
    data.numSamples = numSamples;
    data.processContext = transport;
    return data;
}

Vst::ProcessContext playingAt (double rate, double bpm)
{
    // Value-initialized, so the transport starts at sample 0; only the fields below are set, with
    // a 4/4 signature.
    Vst::ProcessContext context{};
    context.state =
        Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid;
    context.sampleRate = rate;
    context.tempo = bpm;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    return context;
}

//==============================================================================
tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // The smallest of the request (negative counts as 0), the bytes left and largestRead: asking
    // for 100 with 40 left and a cap of 16 reads 16. Short reads still return kResultOk, with the
    // count reported in numBytesRead.
    const auto count = std::min ({static_cast<size_t> (std::max (numBytes, 0)), bytes.size() - position, largestRead});
    if (count > 0) // an empty stream's data() may be null, which memcpy must not be given even for no bytes
        std::memcpy (buffer, bytes.data() + position, count);
    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32> (count);

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;

    const auto* from = static_cast<const unsigned char*> (buffer);
    const auto count = static_cast<size_t> (numBytes);

    // Writes at the current position, growing the buffer only when writing past its end; earlier
    // bytes are overwritten in place.
    if (position + count > bytes.size())
        bytes.resize (position + count);

    if (count > 0)
        std::memcpy (bytes.data() + position, from, count);
    position += count;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // Any mode other than current or end counts from the start.
    const auto base = mode == kIBSeekCur   ? static_cast<int64> (position)
                      : mode == kIBSeekEnd ? static_cast<int64> (bytes.size())
                                           : 0;
    const auto target = base + pos;

    // Seeking to exactly the end is allowed; before the start or past the end is refused and the
    // position stays put.
    if (target < 0 || target > static_cast<int64> (bytes.size()))
        return kInvalidArgument;

    position = static_cast<size_t> (target);

    if (result != nullptr)
        *result = target;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;

    *pos = static_cast<int64> (position);
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** obj)
{
    return answerFor<IBStream> (this, iid, obj);
}

//==============================================================================
tresult PLUGIN_API SizeableMemoryStream::getStreamSize (int64& size)
{
    size = static_cast<int64> (bytes.size());
    return kResultOk;
}

tresult PLUGIN_API SizeableMemoryStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;

    bytes.resize (static_cast<size_t> (size));
    return kResultOk;
}

tresult PLUGIN_API SizeableMemoryStream::queryInterface (const TUID iid, void** obj)
{
    // Only ISizeableStream is answered here; IBStream and FUnknown fall through to MemoryStream's
    // answer.
    if (FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
    {
        *obj = static_cast<ISizeableStream*> (this);
        return kResultOk;
    }

    return MemoryStream::queryInterface (iid, obj);
}
} // namespace vst3test
