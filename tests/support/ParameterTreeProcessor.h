#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A silent processor that holds nothing but a parameter tree built from the given layout, so editor parts can be
// bound to parameters and watched without the product's processor.
class ParameterTreeProcessor : public juce::AudioProcessor
{
public:
    explicit ParameterTreeProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : parameterTree (*this, nullptr, "STATE", std::move (layout))
    {
    }

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameterTree;
};
