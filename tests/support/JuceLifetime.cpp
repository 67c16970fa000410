// JUCE's lifetime in every test program that uses JUCE: started before the first test and shut down after the
// last, as an application's would be. The thread that runs the tests is then JUCE's message thread, as the
// components, timers and parameter attachments under test expect. Shutting down deletes JUCE's singletons (the
// desktop, the typeface cache, pending messages) before the program ends, so JUCE's leak detector, which counts
// at exit, sees only objects a test really left behind. Tests that start JUCE themselves only nest inside this.
//
// Added to those programs by tarnwick_add_test_program (tests/TestPrograms.cmake).

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
class JuceLifetime : public ::testing::Environment
{
public:
    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

// GoogleTest owns the environment, and runs it around all the tests of the program.
[[maybe_unused]] ::testing::Environment* const juceLifetime = ::testing::AddGlobalTestEnvironment (new JuceLifetime);
} // namespace
