#pragma once

// Tarnwick.vst3 driven through the VST3 SDK's interfaces alone (the headers JUCE ships), as a host that talks to
// the module itself: the module's factory, one component with its controller connected to it, and stereo blocks
// handed straight to IAudioProcessor::process with the host's own parameter changes. No JUCE in here, so every
// call reaches the plug-in as the host made it and nothing else runs inside a process() call.

#include "PluginLibrary.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vst3test
{
using namespace Steinberg;

// The plug-in's module, opened and entered once per program and kept, as hosts keep a plug-in's module.
struct Vst3Module
{
    hostsupport::PluginLibrary& library;
    IPluginFactory* factory = nullptr; // null when the module could not be loaded or entered
    std::string error;
};

// The module of the built Tarnwick.vst3 (TARNWICK_VST3_BINARY, or the copy the variable of that name points at).
Vst3Module& tarnwickModule();

// Exits the module tarnwickModule() entered, as a host does before it lets go of a module (the library stays
// loaded). An error text, or empty if it exited or was never entered.
std::string exitTarnwickModule();

// Plain text of a VST3 UTF-16 string (the SDK's String128); enough for the names the tests compare.
std::string toUtf8 (const Vst::TChar* text);

// The VST3 id JUCE's client gives the parameter with string id `stringId`: the 31-based hash of the string id,
// top bit cleared.
Vst::ParamID parameterIdFor (const char* stringId);

// A saved state, as bytes.
using StateBytes = std::vector<unsigned char>;

// The host object a plug-in is initialised with. It offers no other services.
class HostApplication : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API getName (Vst::String128 name) override;
    tresult PLUGIN_API createInstance (TUID cid, TUID iid, void** obj) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// The audio module and its controller, created from the factory, initialised and connected both ways as a host
// does; terminated and released again by the destructor.
class PluginInstance
{
public:
    explicit PluginInstance (IPluginFactory& factory);
    ~PluginInstance();

    bool isValid() const { return component && processor && controller; }

    // Stereo in and out, both buses active, set up for `rate` and blocks of up to `maxBlock`, active and processing.
    bool startProcessing (double rate, int32 maxBlock);
    void stopProcessing();

    // The controller's first parameter whose flags include `flag` (for example kIsBypass), or kNoParamId.
    Vst::ParamID parameterWithFlag (int32 flag) const;

    // The component's state as IComponent::getState writes it (empty if that fails).
    StateBytes savedState();

    // What a host restoring a session does with a saved state: IComponent::setState, then
    // IEditController::setComponentState with the same bytes, each from a stream of its own at its start. The
    // streams tell their size through ISizeableStream when `sizeable` (JUCE's client reads such streams in one go).
    struct StateAnswers
    {
        tresult component = kResultFalse;
        tresult controller = kResultFalse;
    };
    StateAnswers restoreState (const StateBytes& state, bool sizeable, size_t largestRead = SIZE_MAX);

    IPtr<Vst::IComponent> component;
    IPtr<Vst::IAudioProcessor> processor;
    IPtr<Vst::IEditController> controller;

private:
    HostApplication host;
    IPtr<Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool processing = false;

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;
};

// The parameter changes of one block. Fixed capacity, so that neither filling it nor the plug-in's reading of it
// allocates.
class ParameterChanges : public Vst::IParameterChanges
{
public:
    static constexpr int kMaxParameters = 8;
    static constexpr int kMaxPoints = 16;

    // Adds a point in the queue of `id` (points of one parameter must come in time order).
    void add (Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value);
    void clear() { used = 0; }

    int32 PLUGIN_API getParameterCount() override { return used; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override;
    Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue : public Vst::IParamValueQueue
    {
    public:
        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return count; }
        tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value) override;
        tresult PLUGIN_API addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index) override;
        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        Vst::ParamID id = Vst::kNoParamId;
        int32 count = 0;
        std::array<int32, kMaxPoints> offsets{};
        std::array<Vst::ParamValue, kMaxPoints> values{};
    };

    std::array<Queue, kMaxParameters> queues;
    int32 used = 0;
};

// One stereo block: the host's buffers, its parameter changes and its transport, ready to hand to process().
class StereoBlock
{
public:
    explicit StereoBlock (int32 maxSamples);

    // Sets up the ProcessData for `numSamples` (at most the block's size) with the given input in both channels.
    // A null transport leaves the plug-in without a process context, as some hosts do.
    Vst::ProcessData& prepare (int32 numSamples, const float* input, Vst::ProcessContext* transport);

    ParameterChanges changes;
    std::vector<float> outLeft, outRight;

private:
    std::vector<float> inLeft, inRight;
    float* inputs[2] = {};
    float* outputs[2] = {};
    Vst::AudioBusBuffers inputBus{}, outputBus{};
    Vst::ProcessData data;
};

// A transport that is playing at `bpm`, as a host reports it.
Vst::ProcessContext playingAt (double rate, double bpm);

// A memory stream, to save a state into.
class MemoryStream : public IBStream
{
public:
    explicit MemoryStream (size_t reserved = 0) { bytes.reserve (reserved); }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override;
    tresult PLUGIN_API tell (int64* pos) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    StateBytes bytes;
    // The most a read hands over, however much it is asked for (streams may answer with part of a request).
    size_t largestRead = SIZE_MAX;

private:
    size_t position = 0;
};

// A memory stream that also tells its size (ISizeableStream), as many hosts' streams do.
class SizeableMemoryStream : public MemoryStream, public ISizeableStream
{
public:
    tresult PLUGIN_API getStreamSize (int64& size) override;
    tresult PLUGIN_API setStreamSize (int64 size) override;
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};
} // namespace vst3test
