#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor with a parameter tree for the kit's editor and button tests: "mode" (Insert, Send), a three-way
// "trio" and a float "level". Makes no sound and no editor of its own.
class TestProcessor : public juce::AudioProcessor
{
public:
    // No undo manager is given, and the state tree's type is "STATE".
    TestProcessor()
        : parameterTree (*this, nullptr, "STATE", createLayout())
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // Each choice defaults to index 0, so mode starts at "Insert" and trio at "A". All IDs
        // carry version hint 1.
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Insert or send",
                                                                  juce::StringArray { "Insert", "Send" }, 0));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "trio", 1 }, "Trio",
                                                                  juce::StringArray { "A", "B", "C" }, 0));
        // Level runs from 0 to 1 with default 0.5, and has no step size given.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "level", 1 }, "Level", 0.0f, 1.0f, 0.5f));
        return layout;
    }

    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // Consistent with hasEditor returning false: asking for an editor yields null.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    // Saving and loading do nothing, so parameter values never round-trip through the state block.
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The tree is the only member, and tests reach the parameters through it.
    juce::AudioProcessorValueTreeState parameterTree;
};
