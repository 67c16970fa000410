/*
 * Gives parameters ranges whose snapping turns NaN into a fixed fallback: withNaNAs wraps a plain
 * range, and ChoiceParameter keeps an index range that limits and rounds values but reads NaN as
 * the default index.
 */
#include "FiniteParameters.h"

#include <cmath>

namespace tarnwickparams
{
juce::NormalisableRange<float> withNaNAs (float fallback, const juce::NormalisableRange<float>& range)
{
    // Mutable so the copy takes the start and end passed at each call; apart from NaN, it snaps as
    // the copied range would.
    auto snapping = [fallback, plain = range] (float start, float end, float value) mutable
    {
        if (std::isnan (value))
            return fallback;

        plain.start = start;
        plain.end = end;
        return plain.snapToLegalValue (value);
    };

    juce::NormalisableRange<float> safe{range.start, range.end, nullptr, nullptr, std::move (snapping)};
    // The constructor taking functions has no interval or skew argument, so these are copied
    // afterwards.
    safe.interval = range.interval;
    safe.skew = range.skew;
    safe.symmetricSkew = range.symmetricSkew;
    return safe;
}

ChoiceParameter::ChoiceParameter (const juce::ParameterID& parameterId,
                                  const juce::String& parameterName,
                                  const juce::StringArray& choiceTexts,
                                  int defaultIndex)
    : juce::AudioParameterChoice (parameterId, parameterName, choiceTexts, defaultIndex)
    , finiteRange (0.0f,
                   static_cast<float> (choiceTexts.size() - 1),
                   nullptr,
                   nullptr,
                   [fallback = static_cast<float> (defaultIndex)] (float start, float end, float v) {
                       // With seven choices, 2.6 becomes 3 and 9 becomes 6; NaN becomes the
                       // default index.
                       return std::isnan (v) ? fallback
                                             : static_cast<float> (juce::roundToInt (juce::jlimit (start, end, v)));
                   })
{
    // Whole steps, so the range's legal values are exactly the indices.
    finiteRange.interval = 1.0f;
}
} // namespace tarnwickparams
