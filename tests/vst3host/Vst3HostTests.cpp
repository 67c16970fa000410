// Tarnwick.vst3 as a host sees it: loaded from the build tree through JUCE's VST3 hosting, with nothing of the
// plug-in's code linked in.
#include <DeliverableUnderTest.h>
#include <ParameterDefinitions.h>
#include <StateBlocks.h>
#include <Watchdog.h>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// The SDK's interfaces, to stop and start processing the way a host does when its transport stops.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cmath>
#include <limits>

namespace
{
// The bundle directory, three levels above the library (Tarnwick.vst3/Contents/x86_64-linux/Tarnwick.so).
juce::File pluginBinary()
{
    return juce::File (testsupport::deliverablePath ("TARNWICK_VST3_BINARY", TARNWICK_VST3_BINARY));
}

juce::File pluginBundle()
{
    return pluginBinary().getParentDirectory().getParentDirectory().getParentDirectory();
}

// What the host is given to load: the bundle; on Windows JUCE 7.0.5's hosting loads only the module file inside
// it (Contents/x86_64-win/Tarnwick.vst3), which is also what its scan of a folder finds.
juce::File pluginToLoad()
{
#if JUCE_WINDOWS
    return pluginBinary();
#else
    return pluginBundle();
#endif
}

// JUCE's VST3 client gives each parameter the 32-bit hash of its string id with the top bit cleared.
juce::String hostParameterIdFor (const char* id)
{
    // hashCode is a signed int; it is cast to 32 bits unsigned, masked, and turned into decimal
    // text, the form getParameterID returns.
    return juce::String (static_cast<juce::uint32> (juce::String (id).hashCode()) & 0x7fffffffu);
}

class Vst3Host : public ::testing::Test
{
protected:
    // One JUCE GUI runtime for the whole suite, created before any test's fixture (and its
    // VST3PluginFormat) exists.
    static void SetUpTestSuite() { juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { juceRuntime.reset(); }

    juce::OwnedArray<juce::PluginDescription> describe()
    {
        juce::OwnedArray<juce::PluginDescription> types;
        // Leaves types empty when the file cannot be loaded as a VST3.
        format.findAllTypesForFile (types, pluginToLoad().getFullPathName());
        return types;
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        auto types = describe();
        // An empty pointer lets each test stop on its ASSERT_NE.
        if (types.isEmpty())
            return {};
        juce::String error;
        // The same sample rate and block size that the tests later pass to prepareToPlay.
        auto instance = format.createInstanceFromDescription (*types[0], 44100.0, 512, error);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the failure is still recorded.
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    static juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        // Matched against the name truncated to 100 characters; nullptr if no parameter matches.
        for (auto* p : instance.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    // Runs the signal through in blocks of 512 and returns the left output.
    static std::vector<float> processLeft (juce::AudioPluginInstance& instance, const std::vector<float>& input)
    {
        std::vector<float> output (input.size());
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (size_t start = 0; start < input.size(); start += 512)
        {
            // The last block takes the remainder: 12000 samples give 23 full blocks (11776) and
            // one of 224.
            const int n = static_cast<int> (std::min<size_t> (512, input.size() - start));
            // Shrinks or regrows the buffer without reallocating, and without keeping or clearing
            // the old contents, since both channels are overwritten next.
            buffer.setSize (2, n, false, false, true);
            buffer.copyFrom (0, 0, input.data() + start, n);
            // The same mono signal goes to both channels; processing is in place and only channel
            // 0 is copied out.
            buffer.copyFrom (1, 0, input.data() + start, n);
            instance.processBlock (buffer, midi);
            std::copy_n (buffer.getReadPointer (0), n, output.data() + start);
        }
        return output;
    }

    // The plug-in's own state block inside the host's wrapper (JUCE's VST3 hosting keeps it in "IComponent").
    static std::unique_ptr<juce::XmlElement> pluginStateOf (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock saved;
        instance.getStateInformation (saved);
        // Two layers: the host's binary XML, then its IComponent child, whose text is the
        // plug-in's own binary block in base64. Null at any failed step.
        const auto hostXml =
            juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        if (hostXml == nullptr || hostXml->getChildByName ("IComponent") == nullptr)
            return {};
        juce::MemoryBlock componentBlock;
        if (!componentBlock.fromBase64Encoding (hostXml->getChildByName ("IComponent")->getAllSubText()))
            return {};
        return juce::AudioProcessor::getXmlFromBinary (componentBlock.getData(),
                                                       static_cast<int> (componentBlock.getSize()));
    }

    static float peakOf (const std::vector<float>& signal, size_t from = 0)
    {
        float peak = 0.0f;
        for (size_t i = from; i < signal.size(); ++i)
            peak = std::max (peak, std::abs (signal[i]));
        return peak;
    }

    static std::vector<float> noise (size_t length)
    {
        // A fixed seed, so each call returns the same signal; samples fall in [-0.9, 0.9).
        juce::Random random (5);
        std::vector<float> signal (length);
        for (auto& sample : signal)
            sample = 0.9f * (2.0f * random.nextFloat() - 1.0f);
        return signal;
    }

    // An inline static, so the runtime needs no definition outside the class.
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceRuntime;
    juce::VST3PluginFormat format;
};
} // namespace

TEST_F (Vst3Host, DescribesItselfAsTarnwick)
{
    ASSERT_TRUE (pluginBundle().isDirectory()) << pluginBundle().getFullPathName();
    const auto types = describe();
    ASSERT_EQ (types.size(), 1);
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "Tarnwick");
    EXPECT_EQ (d.manufacturerName, "Plovermoor");
    EXPECT_EQ (d.version, "0.1.0");
    EXPECT_EQ (d.category, "Fx");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);

    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Tarnwick");
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_NEAR (instance->getTailLengthSeconds(), 64.0, 1e-9);
}

TEST_F (Vst3Host, ShowsTheThreeParametersAndTheClientsBypass)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto& parameters = instance->getParameters();
    // The three plug-in parameters plus the bypass parameter that JUCE's client adds.
    ASSERT_EQ (parameters.size(), 4);

    struct Expected
    {
        const char* id;
        const char* name;
        const char* defaultText;
        int steps; // of a choice; 0 for the continuous blend
    };
    const Expected expected[] = {
        {paramids::kGear, paramdefs::kGearName, "N", 7},
        {paramids::kBlend, paramdefs::kBlendName, "50.0", 0},
        {paramids::kMode, paramdefs::kModeName, "Insert", 2},
    };
    for (int i = 0; i < 3; ++i)
    {
        // Only hosted parameters expose the host's parameter ID.
        auto* p = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (p->getName (100), expected[i].name);
        EXPECT_EQ (p->getParameterID(), hostParameterIdFor (expected[i].id));
        EXPECT_EQ (p->getCurrentValueAsText(), expected[i].defaultText);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), expected[i].defaultText);
        if (expected[i].steps > 0)
        {
            EXPECT_EQ (p->getNumSteps(), expected[i].steps);
        }
    }
    // At normalised 1.0 the gear choice reads "R", its last entry. The blend text follows value ×
    // 100 with one decimal (0.333 reads 33.3).
    EXPECT_EQ (parameters[0]->getText (1.0f, 100), "R");
    EXPECT_EQ (parameters[1]->getText (0.333f, 100), "33.3");
    EXPECT_EQ (parameters[2]->getText (1.0f, 100), "Send");

    auto* bypass = parameters[3];
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_EQ (bypass->getValue(), 0.0f);
    EXPECT_EQ (instance->getBypassParameter(), bypass);
}

TEST_F (Vst3Host, Gear1EchoesAt4851SamplesAndBypassPassesThrough)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);
    // Seven gear steps sit at k/6, so 1/6 selects the second choice, gear 1.
    parameterNamed (*instance, paramdefs::kGearName)->setValueNotifyingHost (1.0f / 6.0f);

    // The impulse comes after the 25 ms fade out of Neutral, so it and its echo are heard at full strength.
    std::vector<float> input (12000, 0.0f);
    input[2000] = 1.0f;
    const auto output = processLeft (*instance, input);
    // The dry impulse passes at exactly full level.
    EXPECT_EQ (output[2000], 1.0f);
    // ASSERT so that the first nonzero sample before the echo stops the test and reports its
    // index. 4851 samples is 110 ms at 44100 Hz.
    for (int i = 2001; i < 2000 + 4851; ++i)
        ASSERT_EQ (output[static_cast<size_t> (i)], 0.0f) << i;
    EXPECT_GT (std::abs (output[2000 + 4851]), 1e-3f);

    // Normalised 1.0 turns the bypass on; the output must then equal the input exactly, sample for
    // sample.
    instance->getBypassParameter()->setValueNotifyingHost (1.0f);
    juce::Random random (5);
    std::vector<float> noise (4096);
    for (auto& sample : noise)
        sample = random.nextFloat() - 0.5f;
    EXPECT_EQ (processLeft (*instance, noise), noise);
    instance->releaseResources();
}

TEST_F (Vst3Host, StateRoundTripsThroughThePluginBinary)
{
    const auto source = load();
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (44100.0, 512);
    // Gear 5/6 selects choice 5, blend 0.876 reads 87.6, and mode 1.0 is Send; the target must
    // read these back.
    const float values[] = {5.0f / 6.0f, 0.876f, 1.0f};
    for (int i = 0; i < 3; ++i)
        source->getParameters()[i]->setValueNotifyingHost (values[i]);
    processLeft (*source, std::vector<float> (512)); // the processor takes the host's changes with a block

    juce::MemoryBlock saved;
    source->getStateInformation (saved);

    // Inside the host's wrapper, the plug-in's own block: our wrapped XML of version 2.
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (hostXml, nullptr);
    auto* componentState = hostXml->getChildByName ("IComponent");
    ASSERT_NE (componentState, nullptr);
    juce::MemoryBlock componentBlock;
    ASSERT_TRUE (componentBlock.fromBase64Encoding (componentState->getAllSubText()));
    const auto ours =
        juce::AudioProcessor::getXmlFromBinary (componentBlock.getData(), static_cast<int> (componentBlock.getSize()));
    ASSERT_NE (ours, nullptr);
    EXPECT_EQ (ours->getTagName(), "STATE");
    EXPECT_EQ (ours->getIntAttribute ("tarnwickStateVersion"), 2);

    const auto target = load();
    ASSERT_NE (target, nullptr);
    // The target receives the whole host block; JUCE's hosting passes the IComponent part on to
    // the plug-in.
    target->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (target->getParameters()[0]->getCurrentValueAsText(), "5");
    EXPECT_EQ (target->getParameters()[1]->getCurrentValueAsText(), "87.6");
    EXPECT_EQ (target->getParameters()[2]->getCurrentValueAsText(), "Send");

    juce::MemoryBlock savedAgain;
    target->getStateInformation (savedAgain);
    const auto againXml =
        juce::AudioProcessor::getXmlFromBinary (savedAgain.getData(), static_cast<int> (savedAgain.getSize()));
    ASSERT_NE (againXml, nullptr);
    // Equal base64 text means the reloaded plug-in writes its block byte for byte as the source
    // did.
    EXPECT_EQ (againXml->getChildByName ("IComponent")->getAllSubText(), componentState->getAllSubText());
}

TEST_F (Vst3Host, NaNFromTheHostNeverReachesAParameter)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);
    auto& parameters = instance->getParameters();

    // Off the audio thread (setParamNormalized) and then with a block (a process-time change).
    for (int i = 0; i < 3; ++i)
        parameters[i]->setValueNotifyingHost (0.6f);
    processLeft (*instance, std::vector<float> (512));
    for (int i = 0; i < 3; ++i)
        parameters[i]->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    const auto output = processLeft (*instance, noise (4096));

    // Every output sample must be a finite number.
    for (float sample : output)
        ASSERT_TRUE (std::isfinite (sample));

    // What the plug-in holds, as its saved state shows: each parameter at its default.
    const auto ours = pluginStateOf (*instance);
    ASSERT_NE (ours, nullptr);
    // Raw values as the saved entries hold them, not normalised ones.
    const std::map<juce::String, double> defaults{
        {paramids::kGear, 0.0}, {paramids::kBlend, 50.0}, {paramids::kMode, 0.0}};
    // Exactly three entries; defaults.at throws on an unknown id, which also fails the test.
    ASSERT_EQ (ours->getNumChildElements(), 3);
    for (auto* entry : ours->getChildIterator())
    {
        const auto id = entry->getStringAttribute ("id");
        SCOPED_TRACE (id);
        EXPECT_EQ (entry->getDoubleAttribute ("value"), defaults.at (id));
    }
    instance->releaseResources();
}

TEST_F (Vst3Host, StoppingProcessingClearsTheEchoes)
{
    const auto instance = load();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 512);
    // 5/6 selects gear 5.
    parameterNamed (*instance, paramdefs::kGearName)->setValueNotifyingHost (5.0f / 6.0f);

    processLeft (*instance, noise (44100));
    // One second of noise loads the echoes, and half a second of silence afterwards must still be
    // above 0.01.
    EXPECT_GT (peakOf (processLeft (*instance, std::vector<float> (22050))), 0.01f) << "gear 5 is still ringing";

    // A host stops and restarts processing (JUCE's client resets the processor) without deactivating it.
    struct ComponentOf : juce::ExtensionsVisitor
    {
        // getExtensions calls this only for a VST3 instance; otherwise component stays null.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    instance->getExtensions (visitor);
    auto* component = visitor.component;
    ASSERT_NE (component, nullptr);
    Steinberg::Vst::IAudioProcessor* audio = nullptr;
    // A successful queryInterface adds a reference, which release gives back.
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&audio)),
               Steinberg::kResultOk);
    audio->setProcessing (false);
    audio->setProcessing (true);
    audio->release();

    // Two seconds of silence must come out exactly zero, so the echoes were cleared and not just
    // left to fade.
    EXPECT_EQ (peakOf (processLeft (*instance, std::vector<float> (2 * 44100))), 0.0f);
    instance->releaseResources();
}

TEST_F (Vst3Host, HarmfulStateInTheHostsWrapperIsRefused)
{
    const auto source = load();
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (44100.0, 512);
    // Every parameter is set to 1.0, so the host wrapper that is saved holds a non-default state.
    for (int i = 0; i < 3; ++i)
        source->getParameters()[i]->setValueNotifyingHost (1.0f);
    processLeft (*source, std::vector<float> (512));
    juce::MemoryBlock saved;
    source->getStateInformation (saved);

    // The host's wrapper around the plug-in's block, with the plug-in's block swapped for a harmful one.
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (hostXml, nullptr);
    auto* componentState = hostXml->getChildByName ("IComponent");
    ASSERT_NE (componentState, nullptr);

    // A single watchdog guards every load, and each load is timed separately between begin and
    // end.
    testsupport::Watchdog watchdog (std::chrono::milliseconds (5000));
    for (const auto& harmful : stateblocks::harmfulBlocks())
    {
        SCOPED_TRACE (harmful.what);
        // Only the plug-in's base64 block is replaced; the rest of the host wrapper stays as
        // saved.
        componentState->deleteAllTextElements();
        componentState->addTextElement (
            juce::MemoryBlock (harmful.block.data(), harmful.block.size()).toBase64Encoding());
        juce::MemoryBlock crafted;
        juce::AudioProcessor::copyXmlToBinary (*hostXml, crafted);

        const auto target = load();
        ASSERT_NE (target, nullptr);
        // Blend is moved to 25.0 before loading. A refused block must leave it there, and leave
        // gear and mode at their defaults N and Insert.
        target->getParameters()[1]->setValueNotifyingHost (0.25f);
        watchdog.begin ("loading a harmful state through the VST3 client: " + harmful.what);
        target->setStateInformation (crafted.getData(), static_cast<int> (crafted.getSize()));
        watchdog.end();
        EXPECT_EQ (target->getParameters()[0]->getCurrentValueAsText(), "N");
        EXPECT_EQ (target->getParameters()[1]->getCurrentValueAsText(), "25.0");
        EXPECT_EQ (target->getParameters()[2]->getCurrentValueAsText(), "Insert");
    }
}
