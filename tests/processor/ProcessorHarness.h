#pragma once

#include <ParameterDefinitions.h>
#include <TarnwickProcessor.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// A play head that reports a tempo the test chooses; no value means the host reports no tempo, and
// reportsPosition false means the host has no position at all.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    std::optional<double> bpm;
    bool reportsPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!reportsPosition)
            return {};
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }
};

// One processor the way a host drives it: parameters set through their normalised values (as a host does), then
// prepareToPlay, then blocks.
struct ProcessorHarness
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<TarnwickProcessor> processor{static_cast<TarnwickProcessor*> (createPluginFilter())};
    juce::MidiBuffer midi;

    juce::RangedAudioParameter& parameter (const char* id) { return *processor->parameterTree.getParameter (id); }

    void setPlain (const char* id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float plain (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    void setGear (int index) { setPlain (paramids::kGear, static_cast<float> (index)); }
    void setBlend (float value) { setPlain (paramids::kBlend, value); }
    void setSend (bool send) { setPlain (paramids::kMode, send ? 1.0f : 0.0f); }

    // The state block getStateInformation writes, as bytes.
    std::vector<unsigned char> savedBlock()
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        const auto* bytes = static_cast<const unsigned char*> (block.getData());
        return {bytes, bytes + block.getSize()};
    }

    void prepare (double sampleRate = 44100.0, int blockSize = 512)
    {
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void useMonoInput()
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor->setBusesLayout (layout);
    }

    // Runs a stereo signal through in blocks of blockSize, calling beforeBlock with each block's first sample index
    // (to change parameters between blocks, as a host does) and processing the block bypassed when it says so.
    // Returns the two output channels.
    std::array<std::vector<float>, 2> run (const std::array<std::vector<float>, 2>& input,
                                           int blockSize,
                                           const std::function<bool (int)>& beforeBlock = {})
    {
        const int total = static_cast<int> (input[0].size());
        std::array<std::vector<float>, 2> output{std::vector<float> (input[0].size()),
                                                 std::vector<float> (input[0].size())};
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);
            const bool bypassed = beforeBlock ? beforeBlock (start) : false;
            buffer.setSize (2, n, false, false, true);
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, input[static_cast<size_t> (channel)].data() + start, n);
            if (bypassed)
                processor->processBlockBypassed (buffer, midi);
            else
                processor->processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                std::copy_n (buffer.getReadPointer (channel), n, output[static_cast<size_t> (channel)].data() + start);
        }
        return output;
    }
};

// The three plain values, for comparing states at a glance.
struct Values
{
    float gear, blend, mode;
    bool operator== (const Values& o) const { return gear == o.gear && blend == o.blend && mode == o.mode; }
};

inline std::ostream& operator<< (std::ostream& os, const Values& v)
{
    return os << "gear " << v.gear << ", blend " << v.blend << ", mode " << v.mode;
}

inline Values valuesOf (ProcessorHarness& h)
{
    return {h.plain (paramids::kGear), h.plain (paramids::kBlend), h.plain (paramids::kMode)};
}

// `values` with the parameter `id` at its default instead.
inline Values withDefaultOf (ProcessorHarness& h, Values values, const juce::String& id)
{
    auto& parameter = h.parameter (id.toRawUTF8());
    const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    if (id == paramids::kGear)
        values.gear = defaultValue;
    else if (id == paramids::kBlend)
        values.blend = defaultValue;
    else
        values.mode = defaultValue;
    return values;
}

// Test signals, the same on both channels unless made otherwise.
inline std::array<std::vector<float>, 2> silence (int length)
{
    return {std::vector<float> (static_cast<size_t> (length)), std::vector<float> (static_cast<size_t> (length))};
}

inline std::array<std::vector<float>, 2> noise (int length, int seed)
{
    juce::Random random (seed);
    auto signal = silence (length);
    for (auto& channel : signal)
        for (auto& sample : channel)
            sample = random.nextFloat() * 1.6f - 0.8f;
    return signal;
}

inline int firstNonZeroFrom (const std::vector<float>& samples, int from)
{
    for (size_t i = static_cast<size_t> (from); i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            return static_cast<int> (i);
    return -1;
}
