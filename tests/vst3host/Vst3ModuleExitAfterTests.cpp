// A host exits a plug-in's module before it lets go of it. Done after a program's last test, the plug-in's JUCE
// shuts down as it does in a host, so what JUCE's leak detector finds at exit (in the checks build) is what an
// instance left behind.

#include "Vst3SdkHost.h"

#include <gtest/gtest.h>

namespace
{
class ModuleExitAfterTheTests : public ::testing::Environment
{
public:
    void TearDown() override
    {
        const auto error = vst3test::exitTarnwickModule();
        EXPECT_TRUE (error.empty()) << error;
    }
};

[[maybe_unused]] ::testing::Environment* const moduleExit =
    ::testing::AddGlobalTestEnvironment (new ModuleExitAfterTheTests);
} // namespace
