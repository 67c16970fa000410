#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Counts what the host would see of a parameter: value changes and gesture begins and ends.
struct HostView final : juce::AudioProcessorParameter::Listener
{
    explicit HostView (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~HostView() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++valueChanges; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }

    juce::AudioProcessorParameter& parameter;
    int valueChanges = 0;
    int gestureBegins = 0;
    int gestureEnds = 0;
};
