// The processor as a host first meets it: identity, parameters, bus layouts, the gear-to-engine-row mapping.
#include "ProcessorHarness.h"

#include <EngineGearIndex.h>
#include <gtest/gtest.h>

#include <climits>

// Fixed answers a host reads before playing: name, a 64-second tail, no MIDI either way, an
// editor, a single unnamed program, and one stereo input and output bus.
TEST (ProcessorFrame, AnswersTheHostsFixedQuestions)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    EXPECT_EQ (p.getName(), "Tarnwick");
    EXPECT_EQ (p.getTailLengthSeconds(), 64.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "");
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);

    // Latency is checked after prepare, where a processor would set it. Here it stays 0 at the
    // default 44100 Hz and 512-sample blocks.
    h.prepare();
    EXPECT_EQ (p.getLatencySamples(), 0);
}

TEST (ProcessorFrame, ParametersInHostOrderWithTheirNamesDefaultsAndTexts)
{
    ProcessorHarness h;
    const auto& parameters = h.processor->getParameters();
    // Host order is gear, blend, mode. Adding or reordering a parameter changes this count and the
    // table below.
    ASSERT_EQ (parameters.size(), 3);

    struct Expected
    {
        const char* id;
        const char* name;
        int versionHint;
        const char* defaultText;
    };
    // Gear carries version hint 2 and the others carry 1. Default texts are the first gear choice
    // "N", blend at 50.0, and mode "Insert".
    const Expected expected[] = {
        {paramids::kGear, paramdefs::kGearName, 2, "N"},
        {paramids::kBlend, paramdefs::kBlendName, 1, "50.0"},
        {paramids::kMode, paramdefs::kModeName, 1, "Insert"},
    };

    for (int i = 0; i < 3; ++i)
    {
        // Every parameter must be ranged, or the text and range checks below cannot run.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (p->paramID, expected[i].id);
        // A length of 100 asks for the full name without shortening.
        EXPECT_EQ (p->getName (100), expected[i].name);
        EXPECT_EQ (p->getVersionHint(), expected[i].versionHint);
        EXPECT_EQ (p->getCurrentValueAsText(), expected[i].defaultText);
        // Right after construction each value equals its default.
        EXPECT_EQ (p->getValue(), p->getDefaultValue());
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
    }

    EXPECT_EQ (h.processor->parameterTree.state.getType().toString(), "STATE");
}

TEST (ProcessorFrame, ChoiceTextsAndBlendTextsAndRange)
{
    ProcessorHarness h;
    auto& gear = h.parameter (paramids::kGear);
    // Seven gear choices, indexed 0 to 6, whose plain value equals their index: N, 1 to 5, then R.
    const juce::StringArray gearTexts{"N", "1", "2", "3", "4", "5", "R"};
    for (int index = 0; index < gearTexts.size(); ++index)
    {
        h.setGear (index);
        EXPECT_EQ (gear.getCurrentValueAsText(), gearTexts[index]);
        EXPECT_EQ (h.plain (paramids::kGear), static_cast<float> (index));
    }

    h.setSend (true);
    EXPECT_EQ (h.parameter (paramids::kMode).getCurrentValueAsText(), "Send");

    // One decimal place whatever the value, no unit; the range is linear from 0 to 100 in steps of 0.1.
    auto& blend = h.parameter (paramids::kBlend);
    EXPECT_EQ (blend.getText (blend.convertTo0to1 (0.0f), 100), "0.0");
    EXPECT_EQ (blend.getText (blend.convertTo0to1 (33.3f), 100), "33.3");
    EXPECT_EQ (blend.getText (blend.convertTo0to1 (100.0f), 100), "100.0");
    EXPECT_FLOAT_EQ (blend.convertTo0to1 (25.0f), 0.25f);
    // 12.34 snaps to 12.3 through the 0.1 step.
    EXPECT_FLOAT_EQ (blend.convertFrom0to1 (blend.convertTo0to1 (12.34f)), 12.3f);
    // Text "75" on the 0 to 100 range becomes normalised 0.75.
    EXPECT_FLOAT_EQ (blend.getValueForText ("75"), 0.75f);
}

TEST (ProcessorFrame, BusLayouts)
{
    ProcessorHarness h;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* what;
        Set input;
        Set output;
        bool accepted;
    };
    // Only stereo output is accepted, with either mono or stereo input. Every other input or
    // output, including a disabled one, is refused.
    const Case cases[] = {
        {"stereo in, stereo out", Set::stereo(), Set::stereo(), true},
        {"mono in, stereo out", Set::mono(), Set::stereo(), true},
        {"mono out", Set::mono(), Set::mono(), false},
        {"stereo in, mono out", Set::stereo(), Set::mono(), false},
        {"no input", Set::disabled(), Set::stereo(), false},
        {"three channels in", Set::createLCR(), Set::stereo(), false},
        {"quad in", Set::quadraphonic(), Set::stereo(), false},
        {"three channels out", Set::stereo(), Set::createLCR(), false},
        {"no output", Set::stereo(), Set::disabled(), false},
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (h.processor->checkBusesLayoutSupported (layout), c.accepted) << c.what;
    }

    // A disabled input bus is refused through the bus itself as well.
    EXPECT_FALSE (h.processor->getBus (true, 0)->enable (false));
    // The refused disable leaves the input bus on.
    EXPECT_TRUE (h.processor->getBus (true, 0)->isEnabled());
}

TEST (ProcessorFrame, EngineGearIndexMapsChoicesToEngineRows)
{
    // The rows follow choice − 1 clamped to 0 to 5. Neutral (0) and first gear (1) both reach row
    // 0, 6 (R) reaches row 5, and out-of-range choices clamp: −1 and INT_MIN give 0, while 7 and
    // INT_MAX give 5.
    const std::pair<int, int> cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {5, 4}, {6, 5}, {7, 5}, {-1, 0}, {INT_MIN, 0}, {INT_MAX, 5},
    };
    for (auto [choice, row] : cases)
        EXPECT_EQ (engineGearIndex (choice), row) << "choice " << choice;
}

TEST (ProcessorFrame, CreatesAnEditor)
{
    ProcessorHarness h;
    // The unique_ptr owns the editor; the processor only records it as active.
    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (h.processor->getActiveEditor(), editor.get());

    // As a host closes it: the processor is told before the editor goes.
    h.processor->editorBeingDeleted (editor.get());
    editor.reset();
    // After the host's notice and the deletion, no editor is left active.
    EXPECT_EQ (h.processor->getActiveEditor(), nullptr);
}
