// Values from a host that are not numbers: NaN (and infinity) never reaches a parameter or its listeners, and the
// editor settles whatever value arrives.
#include "ProcessorHarness.h"

#include <Watchdog.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

// Defined in JUCE's messaging on every platform: dispatches one pending message, false when there was none.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
float floatFromBits (juce::uint32 bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}

struct BadValue
{
    const char* what;
    float normalised;
};

// NaNs of several bit patterns (JUCE's rounding turns a NaN with a payload into some index), and infinities.
const BadValue kBadValues[] = {
    {"NaN", std::numeric_limits<float>::quiet_NaN()},      {"negative NaN", -std::numeric_limits<float>::quiet_NaN()},
    {"NaN with a payload", floatFromBits (0x7fc00001u)},   {"signalling NaN", floatFromBits (0x7f800001u)},
    {"+infinity", std::numeric_limits<float>::infinity()}, {"-infinity", -std::numeric_limits<float>::infinity()},
};

// Dispatches messages until none is pending; false when they keep coming for the whole time (a feedback loop).
bool settles (int milliseconds = 2000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (juce::Time::getMillisecondCounter() < deadline)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            return true;
    return false;
}

juce::Slider* findSlider (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            return slider;
        if (auto* nested = findSlider (*child))
            return nested;
    }
    return nullptr;
}
} // namespace

TEST (HostValues, NaNAndInfinityNeverReachAParameterOrItsListeners)
{
    for (const char* id : {paramids::kGear, paramids::kBlend, paramids::kMode})
    {
        for (const auto& bad : kBadValues)
        {
            SCOPED_TRACE (juce::String (id) + ", " + bad.what);
            ProcessorHarness h;
            auto& parameter = h.parameter (id);
            const auto& range = parameter.getNormalisableRange();
            h.setPlain (id, juce::String (id) == paramids::kBlend ? 12.5f : 1.0f);

            float heardByAttachment = -1.0f;
            juce::ParameterAttachment attachment (parameter, [&] (float plain) { heardByAttachment = plain; });

            // The way JUCE's VST3 client hands on a host's value (setValueAndNotifyIfChanged), and a bare setValue.
            parameter.setValueNotifyingHost (bad.normalised);
            static_cast<juce::AudioProcessorParameter&> (parameter).setValue (bad.normalised);

            const auto plain = h.plain (id);
            ASSERT_TRUE (std::isfinite (plain));
            EXPECT_GE (plain, range.start);
            EXPECT_LE (plain, range.end);
            if (std::isnan (bad.normalised))
                EXPECT_EQ (plain, parameter.convertFrom0to1 (parameter.getDefaultValue()))
                    << "NaN reads as the default";
            else
                EXPECT_EQ (plain, bad.normalised > 0 ? range.end : range.start) << "infinity reads as the nearer end";

            EXPECT_EQ (heardByAttachment, plain) << "a listener converting the raw message hears the same value";
            EXPECT_EQ (h.processor->parameterTree.getRawParameterValue (id)->load(), plain);

            juce::MemoryBlock state;
            h.processor->getStateInformation (state);
            const auto xml =
                juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
            ASSERT_NE (xml, nullptr);
            for (auto* entry : xml->getChildIterator())
                EXPECT_TRUE (std::isfinite (entry->getDoubleAttribute ("value")))
                    << entry->getStringAttribute ("value");
        }
    }
}

TEST (HostValues, TheEditorSettlesWhateverValueArrives)
{
    ProcessorHarness h;
    testsupport::Watchdog watchdog (std::chrono::milliseconds (10000));
    auto& blend = h.parameter (paramids::kBlend);

    for (const auto& bad : kBadValues)
    {
        SCOPED_TRACE (bad.what);
        watchdog.begin (std::string ("the editor with blend given ") + bad.what);

        // Arriving before the editor opens, and while it is open.
        blend.setValueNotifyingHost (bad.normalised);
        std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor->createEditor());
        ASSERT_TRUE (settles());

        blend.setValueNotifyingHost (bad.normalised);
        ASSERT_TRUE (settles()) << "the slider and the parameter keep answering each other";

        auto* slider = findSlider (*editor);
        ASSERT_NE (slider, nullptr);
        EXPECT_TRUE (std::isfinite (slider->getValue()));
        EXPECT_EQ (static_cast<float> (slider->getValue()), h.plain (paramids::kBlend));

        // Even a NaN given to the slider itself settles on a value.
        slider->setValue (std::numeric_limits<double>::quiet_NaN());
        ASSERT_TRUE (settles());
        EXPECT_TRUE (std::isfinite (slider->getValue()));
        EXPECT_TRUE (std::isfinite (h.plain (paramids::kBlend)));

        editor.reset();
        watchdog.end();
    }
}
