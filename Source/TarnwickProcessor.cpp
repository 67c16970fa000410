#include "TarnwickProcessor.h"

#include "FiniteParameters.h"
#include "ParameterDefinitions.h"
#include "PluginEditor/TarnwickEditor.h"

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
    return "Tarnwick";
}

void TarnwickProcessor::releaseResources()
{
    // The engine's and the crossfade's buffers stay until the next prepareToPlay, so reactivating allocates nothing.
}

double TarnwickProcessor::getTailLengthSeconds() const
{
    return 12.0;
}

bool TarnwickProcessor::acceptsMidi() const
{
    return false;
}

bool TarnwickProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* TarnwickProcessor::createEditor()
{
    return new TarnwickEditor (*this);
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

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnwickProcessor();
}
