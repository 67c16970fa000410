// What Tarnwick.vst3 answers through the VST3 interfaces themselves, as hosts and Steinberg's validator ask.
#include "Vst3SdkHost.h"

#include <gtest/gtest.h>

using namespace vst3test;

// The processor has one program, with no name. One program is no choice to offer, so the controller publishes no
// program list (a host would show a preset menu with one blank entry, and the validator fails an unnamed
// program) and no program-change parameter; and whatever it does list, every program has a name.
TEST (Vst3Interfaces, OffersNoProgramListForItsSingleProgram)
{
    auto& module = tarnwickModule();
    ASSERT_NE (module.factory, nullptr) << module.error;
    PluginInstance plugin (*module.factory);
    ASSERT_TRUE (plugin.isValid());

    const FUnknownPtr<Vst::IUnitInfo> units (plugin.controller);
    ASSERT_TRUE (units) << "the controller answers IUnitInfo";
    EXPECT_EQ (units->getProgramListCount(), 0);

    ASSERT_GE (units->getUnitCount(), 1);
    Vst::UnitInfo root{};
    ASSERT_EQ (units->getUnitInfo (0, root), kResultTrue);
    EXPECT_EQ (root.id, Vst::kRootUnitId);
    EXPECT_EQ (root.programListId, Vst::kNoProgramListId);

    for (int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Vst::ProgramListInfo info{};
        ASSERT_EQ (units->getProgramListInfo (list, info), kResultTrue);

        for (int32 program = 0; program < info.programCount; ++program)
        {
            Vst::String128 name{};
            ASSERT_EQ (units->getProgramName (info.id, program, name), kResultTrue);
            EXPECT_FALSE (toUtf8 (name).empty()) << "program " << program << " of list " << toUtf8 (info.name);
        }
    }

    EXPECT_EQ (plugin.parameterWithFlag (Vst::ParameterInfo::kIsProgramChange), Vst::kNoParamId);
    EXPECT_NE (plugin.parameterWithFlag (Vst::ParameterInfo::kIsBypass), Vst::kNoParamId);
}
