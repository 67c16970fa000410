#pragma once

#include <ParameterIds.h>

#include <HostView.h>
#include <ParameterTreeProcessor.h>

// A processor that holds nothing but a parameter tree with a "gear" choice like the product's, so the gearstick
// can be bound and watched without the product's processor.
class GearTestProcessor final : public ParameterTreeProcessor
{
public:
    explicit GearTestProcessor (juce::StringArray gearChoices = {"N", "1", "2", "3", "4", "5", "R"})
        : ParameterTreeProcessor (makeLayout (gearChoices))
    {
    }

    juce::RangedAudioParameter& gear() { return *parameterTree.getParameter (paramids::kGear); }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (const juce::StringArray& choices)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (
            std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{paramids::kGear, 2}, "Gear", choices, 0));
        return layout;
    }
};
