// What the controller of Tarnwick.vst3 tells a host about each parameter (IEditController::getParameterInfo), and
// the names it gives for values, as hosts ask when they draw a control or an automation lane.
#include "Vst3SdkHost.h"

#include <ParameterDefinitions.h>

#include <gtest/gtest.h>

#include <vector>

using namespace vst3test;

namespace
{
Vst::ParameterInfo infoOf (Vst::IEditController& controller, Vst::ParamID id)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info{};
        if (controller.getParameterInfo (i, info) == kResultOk && info.id == id)
            return info;
    }

    ADD_FAILURE() << "no parameter with id " << id;
    return {};
}
} // namespace

// A choice is a list: its step count and every step's name, so that a host can offer the names and step its
// automation. The continuous blend is no list, and the bypass stays a switch that hosts know as the bypass.
TEST (Vst3Parameters, ChoicesAreListsWithANameForEveryStep)
{
    auto& module = tarnwickModule();
    ASSERT_NE (module.factory, nullptr) << module.error;
    PluginInstance plugin (*module.factory);
    ASSERT_TRUE (plugin.isValid());
    auto& controller = *plugin.controller;
    ASSERT_EQ (controller.getParameterCount(), 4);

    struct Expected
    {
        Vst::ParamID id;
        const char* title;
        int32 flags;
        std::vector<const char*> names; // one for each step of a list; none for the others
    };
    const auto listOf = [] (const auto& choices) { return std::vector<const char*> (choices.begin(), choices.end()); };
    const auto bypass = plugin.parameterWithFlag (Vst::ParameterInfo::kIsBypass);
    const Expected expected[] = {
        {parameterIdFor (paramids::kGear), paramdefs::kGearName,
         Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsList, listOf (paramdefs::kGearChoices)},
        {parameterIdFor (paramids::kMode), paramdefs::kModeName,
         Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsList, listOf (paramdefs::kModeChoices)},
        {parameterIdFor (paramids::kBlend), paramdefs::kBlendName, Vst::ParameterInfo::kCanAutomate, {}},
        {bypass, "Bypass", Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass, {}},
    };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.title);
        const auto info = infoOf (controller, e.id);
        EXPECT_EQ (toUtf8 (info.title), e.title);
        EXPECT_EQ (info.flags, e.flags);

        if (e.names.empty())
        {
            // A switch has one step, a continuous parameter none.
            EXPECT_EQ (info.stepCount, e.id == bypass ? 1 : 0);
            continue;
        }

        ASSERT_EQ (info.stepCount, static_cast<int32> (e.names.size()) - 1);
        for (int32 step = 0; step <= info.stepCount; ++step)
        {
            SCOPED_TRACE (step);
            const auto value = static_cast<Vst::ParamValue> (step) / info.stepCount;
            Vst::String128 name{};
            ASSERT_EQ (controller.getParamStringByValue (e.id, value, name), kResultOk);
            EXPECT_EQ (toUtf8 (name), e.names[static_cast<size_t> (step)]);

            Vst::String128 typed{};
            const std::string text = e.names[static_cast<size_t> (step)];
            std::copy (text.begin(), text.end(), typed);
            Vst::ParamValue read = -1.0;
            ASSERT_EQ (controller.getParamValueByString (e.id, typed, read), kResultOk);
            EXPECT_NEAR (read, value, 1e-6);
        }
    }
}
