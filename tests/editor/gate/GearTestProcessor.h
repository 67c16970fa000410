/*
 * Holds a stand-alone audio processor whose only state is a parameter tree with one choice
 * parameter under the gear id; its audio, program and state overrides all do nothing, and it has
 * no editor. HostView attaches to a parameter when built and detaches when destroyed, counting the
 * callbacks a host would receive.
 */
#pragma once

#include <ParameterIds.h>

#include <juce_audio_processors/juce_audio_processors.h>

// A processor that holds nothing but a parameter tree with a "gear" choice like the product's, so the gearstick
// can be bound and watched without the product's processor.
class GearTestProcessor final : public juce::AudioProcessor
{
public:
    // The seven choices default to N, 1–5, R, starting at index 0; other lists can be passed to
    // try other counts.
    explicit GearTestProcessor (juce::StringArray gearChoices = { "N", "1", "2", "3", "4", "5", "R" })
        : tree (*this, nullptr, "STATE", makeLayout (gearChoices))
    {
    }

    // The gear id is always added in makeLayout, so the lookup finds it.
    juce::RangedAudioParameter& gear() { return *tree.getParameter (paramids::kGear); }

    const juce::String getName() const override { return "GearTest"; }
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

    // Built with this processor and no undo manager; the layout comes from makeLayout when the
    // tree is built.
    juce::AudioProcessorValueTreeState tree;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (const juce::StringArray& choices)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { paramids::kGear, 2 }, "Gear",
                                                                  choices, 0));
        return layout;
    }
};

// Counts what the host would see of a parameter: value changes and gesture begins and ends.
struct HostView final : juce::AudioProcessorParameter::Listener
{
    explicit HostView (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostView() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++valueChanges; }
    // starting picks which counter goes up: begins when true, ends when false.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }

    // A reference only, so the parameter must outlive the view, whose destructor removes the
    // listener from it.
    juce::AudioProcessorParameter& parameter;
    int valueChanges = 0;
    int gestureBegins = 0;
    int gestureEnds = 0;
};
