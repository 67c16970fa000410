#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Parameters that never hold NaN, whichever way it arrives.
//
// JUCE 7.0.5 limits normalised values with jlimit, which lets NaN through: a host's NaN (a VST3 setParamNormalized
// or process-time change) would be stored in the parameter, saved with the state, and handed on to every listener,
// and a slider bound to the parameter never settles on it (NaN != NaN). Every way a value reaches a parameter or
// its listeners' plain value passes through the parameter's range: its setter stores convertFrom0to1 of the value,
// and attachments convert a listener's message the same way. So the ranges here snap NaN to the parameter's
// default, and infinities to the nearer end as before.
namespace tarnwickparams
{
// A copy of `range` (start, end, interval and skew; it must have no conversion functions of its own) whose
// snapping turns NaN into `fallback`, a legal value in the range's own units.
juce::NormalisableRange<float> withNaNAs (float fallback, const juce::NormalisableRange<float>& range);

// juce::AudioParameterChoice, with the choice's own rounding of values to indices and NaN read as the default
// index (JUCE's rounding would turn some NaNs into an index far outside the list).
class ChoiceParameter : public juce::AudioParameterChoice
{
public:
    ChoiceParameter (const juce::ParameterID& parameterId,
                     const juce::String& parameterName,
                     const juce::StringArray& choiceTexts,
                     int defaultIndex);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return finiteRange; }

private:
    juce::NormalisableRange<float> finiteRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceParameter)
};
} // namespace tarnwickparams
