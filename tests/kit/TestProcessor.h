#pragma once

#include <ParameterTreeProcessor.h>

#include "kit/EditorBase.h"

// A processor with a parameter tree for the kit's editor and button tests: "mode" (Insert, Send), a three-way
// "trio" and a float "level". Makes no sound and no editor of its own.
class TestProcessor : public ParameterTreeProcessor
{
public:
    TestProcessor()
        : ParameterTreeProcessor (createLayout())
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{"mode", 1}, "Insert or send",
                                                                  juce::StringArray{"Insert", "Send"}, 0));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{"trio", 1}, "Trio",
                                                                  juce::StringArray{"A", "B", "C"}, 0));
        layout.add (
            std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{"level", 1}, "Level", 0.0f, 1.0f, 0.5f));
        return layout;
    }
};

// The kit's editor base with nothing of its own on it, at the kit's test size of 720 by 480.
class PlainEditor : public kw::EditorBase
{
public:
    explicit PlainEditor (juce::AudioProcessor& p)
        : kw::EditorBase (p, 720, 480)
    {
    }
};
