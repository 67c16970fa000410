#pragma once

#include <DelayEngine.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

// The plug-in's audio processor: one per plug-in instance, made by createPluginFilter for every format client.
// The editor touches only parameterTree. Everything from `engine` on belongs to the audio thread and prepareToPlay.
// As a VST3ClientStateJudge it lets the VST3 client tell a host whether a state was loaded.
class TarnwickProcessor : public juce::AudioProcessor, public juce::VST3ClientStateJudge
{
public:
    TarnwickProcessor();
    ~TarnwickProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Loads a saved state block if it is one this processor accepts (see tarnwickstate::readStateBlock) and says
    // whether it did; a refused block changes nothing. setStateInformation is this without the answer. Message thread.
    bool loadState (const void* data, size_t sizeInBytes);

    // Whether loadState would load the block; changes nothing. Message thread.
    bool isStateInformationAccepted (const void* data, int sizeInBytes) override;

    // True when the processor can make no sound without new input (a host may then stop calling it until input or
    // a change arrives): fully in Neutral, or the engine at rest with no crossfade or reset pending. While it is at
    // rest, blocks of exact silence leave it as it is. Audio thread, between blocks.
    bool isAtRest() const;
    // A host did not call processBlock for this many samples while the processor was at rest: the engine moves on as
    // the silence would have moved it. Audio thread, between blocks.
    void restedFor (int64_t samples);

    // Double precision is not offered; JUCE's own versions stay.
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    // "gear", "blend" and "mode"; state type "STATE"; no undo manager.
    juce::AudioProcessorValueTreeState parameterTree;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    void passThrough (juce::AudioBuffer<float>& buffer);
    void processWithNeutralFade (juce::AudioBuffer<float>& buffer, int numInputChannels, float target);
    void followHostTempo();
    void takeResetRequest();

    // The tree's plain values, read once per block by the audio thread without locking.
    std::atomic<float>* gearParameter = nullptr;  // choice index 0 to 6 as a float
    std::atomic<float>* blendParameter = nullptr; // 0 to 100
    std::atomic<float>* modeParameter = nullptr;  // 0 Insert, 1 Send

    // Set by reset() on whatever thread the client calls it; the audio thread takes it at its next block.
    std::atomic<bool> resetRequested{false};

    DelayEngine engine;
    bool needsReset = false;                      // the next block that runs the engine resets it first
    float neutralMix = 1.0f;                      // share of the dry signal: 1 fully dry (Neutral), 0 fully processed
    float neutralStep = 1.0f;                     // change of neutralMix per sample while it ramps (25 ms end to end)
    std::array<std::vector<float>, 2> dryScratch; // dry left and right for the crossfade, one prepared block long

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnwickProcessor)
};
