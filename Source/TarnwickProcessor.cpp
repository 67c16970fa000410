#include "TarnwickProcessor.h"

#include "FiniteParameters.h"
#include "ParameterDefinitions.h"

namespace
{
template <size_t N> juce::StringArray toStringArray (const std::array<const char*, N>& texts)
{
    juce::StringArray result;
    for (auto* text : texts)
        result.add (text);
    return result;
}
} // namespace

TarnwickProcessor::TarnwickProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , parameterTree (*this, nullptr, "STATE", createParameterLayout())
{
    gearParameter = parameterTree.getRawParameterValue (paramids::kGear);
    blendParameter = parameterTree.getRawParameterValue (paramids::kBlend);
    modeParameter = parameterTree.getRawParameterValue (paramids::kMode);
}

TarnwickProcessor::~TarnwickProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout TarnwickProcessor::createParameterLayout()
{
    using namespace paramdefs;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<tarnwickparams::ChoiceParameter> (juce::ParameterID{paramids::kGear, kGearVersionHint},
                                                                   kGearName, toStringArray (kGearChoices),
                                                                   kGearDefaultIndex));

    const auto blendRange =
        tarnwickparams::withNaNAs (kBlendDefault, {kBlendMin, kBlendMax, kBlendInterval, 1.0f, false});
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{paramids::kBlend, kBlendVersionHint}, kBlendName, blendRange, kBlendDefault,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float value, int /*maximumStringLength*/)
                                                                           { return juce::String (value, 1); })));

    layout.add (std::make_unique<tarnwickparams::ChoiceParameter> (juce::ParameterID{paramids::kMode, kModeVersionHint},
                                                                   kModeName, toStringArray (kModeChoices),
                                                                   kModeDefaultIndex));
    return layout;
}

const juce::String TarnwickProcessor::getName() const
{
    return JucePlugin_Name;
}

void TarnwickProcessor::releaseResources()
{
    // The engine's and the crossfade's buffers stay until the next prepareToPlay, so reactivating allocates nothing.
}

double TarnwickProcessor::getTailLengthSeconds() const
{
    // Fixed, and long enough for the slowest decay: gear 5's dark half notes at the slowest tempo the engine follows
    // (40 bpm, a repeat every 3 s) stay above -60 dBFS for up to 60.0 s after the input stops (a +12 dBFS tone at the
    // loop's most resonant frequency, 870 Hz; about 40 s after a second of loud noise), so 64 s leaves one more repeat.
    // A tail that followed gear and tempo could not be announced to VST3 hosts without restarting the processing
    // (which would cut the very echoes it describes), and the old voice's echoes ring on after a gear change anyway.
    return 64.0;
}

bool TarnwickProcessor::acceptsMidi() const
{
    return false;
}

bool TarnwickProcessor::producesMidi() const
{
    return false;
}

bool TarnwickProcessor::hasEditor() const
{
    return true;
}

int TarnwickProcessor::getNumPrograms()
{
    return 1;
}

int TarnwickProcessor::getCurrentProgram()
{
    return 0;
}

void TarnwickProcessor::setCurrentProgram (int) {}

const juce::String TarnwickProcessor::getProgramName (int)
{
    return {};
}

void TarnwickProcessor::changeProgramName (int, const juce::String&) {}

bool TarnwickProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    // A missing or disabled main input has an empty channel set and is refused here too.
    const auto input = layouts.getMainInputChannelSet();
    return input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();
}
