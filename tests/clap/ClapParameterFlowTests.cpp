// Parameter values in both directions between a host and the client: what the host sets never comes back to it as
// a change of the plug-in's, what the editor sets reaches the host as a gesture, and the params extension reports
// the values as they are after either.

#include "ClapClientFixture.h"

#include <ParameterIds.h>

#include <cstring>

using namespace claptest;

namespace
{
const clap_id kGear = juceHash (paramids::kGear);
const clap_id kBlend = juceHash (paramids::kBlend);
const clap_id kMode = juceHash (paramids::kMode);

struct Values
{
    double gear, blend, mode;
};

// What the host is told about every parameter: none of it depends on the values.
std::vector<clap_param_info_t> infoOf (const clap_plugin_t* plugin, const clap_plugin_params_t& params)
{
    std::vector<clap_param_info_t> infos (params.count (plugin));
    for (uint32_t i = 0; i < infos.size(); ++i)
        EXPECT_TRUE (params.get_info (plugin, i, &infos[i]));
    return infos;
}

void expectSameInfo (const std::vector<clap_param_info_t>& now, const std::vector<clap_param_info_t>& before)
{
    ASSERT_EQ (now.size(), before.size());
    for (size_t i = 0; i < now.size(); ++i)
    {
        SCOPED_TRACE (before[i].name);
        EXPECT_EQ (now[i].id, before[i].id);
        EXPECT_EQ (now[i].flags, before[i].flags);
        EXPECT_STREQ (now[i].name, before[i].name);
        EXPECT_EQ (now[i].min_value, before[i].min_value);
        EXPECT_EQ (now[i].max_value, before[i].max_value);
        EXPECT_EQ (now[i].default_value, before[i].default_value) << "the default is not the value now";
    }
}

void expectValues (const clap_plugin_t* plugin, const clap_plugin_params_t& params, const Values& expected)
{
    for (const auto& [id, want] : {std::pair{kGear, expected.gear}, {kBlend, expected.blend}, {kMode, expected.mode}})
    {
        double v = -1.0;
        ASSERT_TRUE (params.get_value (plugin, id, &v));
        EXPECT_NEAR (v, want, 1e-4) << "parameter " << id;
    }
}

InputEvents eventsFor (const Values& values, uint32_t at = 0)
{
    InputEvents events;
    events.addParamValue (at, kGear, values.gear);
    events.addParamValue (at, kBlend, values.blend);
    events.addParamValue (at, kMode, values.mode);
    return events;
}

// One block through an active, processing plug-in: its output events.
std::vector<OutputEvent> processBlock (const clap_plugin_t* plugin, const InputEvents& events)
{
    std::vector<float> in (256, 0.1f), outL, outR;
    OutputEvents out;
    processStereo (plugin, in, in, outL, outR, events, nullptr, &out);
    return out.received;
}

std::vector<OutputEvent> flush (const clap_plugin_t* plugin, const clap_plugin_params_t& params, const InputEvents& in)
{
    OutputEvents out;
    params.flush (plugin, in.get(), out.get());
    return out.received;
}
} // namespace

// Every way a host hands values over: events in process, params flush (inactive, and active between blocks), and a
// state load. None of them comes back as an output event, then or with a later block or flush, and none asks for a
// flush; the params extension reports the new values and the same info as before.
TEST_F (ClapClientTest, WhatTheHostSetsNeverComesBackToIt)
{
    const Values target{4, 12.5, 1};

    // The state to load: saved by another instance holding the target values.
    const auto* other = host.create (TARNWICK_CLAP_ID);
    ASSERT_NE (other, nullptr);
    flush (other, *params, eventsFor (target));
    MemoryOStream saved;
    ASSERT_TRUE (TestHost::extension<clap_plugin_state_t> (other, CLAP_EXT_STATE)->save (other, saved.get()));
    other->destroy (other);

    enum class Path
    {
        processEvents,
        flushInactive,
        flushActive,
        stateLoad
    };
    const struct
    {
        const char* what;
        Path path;
        bool active;
    } cases[] = {
        {"events in process", Path::processEvents, true},     {"flush while inactive", Path::flushInactive, false},
        {"flush while active", Path::flushActive, true},      {"a state load", Path::stateLoad, false},
        {"a state load while active", Path::stateLoad, true},
    };

    const auto before = infoOf (plugin, *params);
    const auto* state = TestHost::extension<clap_plugin_state_t> (plugin, CLAP_EXT_STATE);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        flush (plugin, *params, eventsFor ({2, 50, 0}));
        if (c.active)
        {
            ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
            ASSERT_TRUE (plugin->start_processing (plugin));
        }
        host.requestFlushCount = 0;

        std::vector<OutputEvent> sent;
        switch (c.path)
        {
        case Path::processEvents:
            sent = processBlock (plugin, eventsFor (target, 17));
            break;
        case Path::flushActive:
            plugin->stop_processing (plugin);
            sent = flush (plugin, *params, eventsFor (target));
            ASSERT_TRUE (plugin->start_processing (plugin));
            break;
        case Path::flushInactive:
            sent = flush (plugin, *params, eventsFor (target));
            break;
        case Path::stateLoad:
        {
            MemoryIStream in (saved.bytes);
            ASSERT_TRUE (state->load (plugin, in.get()));
            break;
        }
        }

        EXPECT_TRUE (sent.empty()) << sent.size() << " events came back";
        const auto later = c.active ? processBlock (plugin, InputEvents()) : flush (plugin, *params, InputEvents());
        EXPECT_TRUE (later.empty()) << later.size() << " events came back later";
        EXPECT_EQ (host.requestFlushCount, 0);
        expectValues (plugin, *params, target);
        expectSameInfo (infoOf (plugin, *params), before);

        if (c.active)
        {
            plugin->stop_processing (plugin);
            plugin->deactivate (plugin);
        }
    }
}

// Changes made inside the plug-in, as its editor makes them: each gesture reaches the host once, as begin, the
// values in the parameter's own range, and end, with the next block while the host processes and with the flush
// it is asked for otherwise. The params extension reports the value the editor set.
TEST_F (ClapClientTest, EditorGesturesReachTheHostAsBeginValuesEnd)
{
    const struct
    {
        const char* stringId;
        std::vector<float> drag; // the values of one gesture, plain
    } gestures[] = {
        {paramids::kGear, {6.0f}},   {paramids::kGear, {2.0f, 3.0f, 4.0f}},
        {paramids::kBlend, {33.3f}}, {paramids::kBlend, {10.0f, 20.0f, 30.0f, 100.0f}},
        {paramids::kMode, {1.0f}},
    };

    const auto before = infoOf (plugin, *params);

    for (const bool processing : {false, true})
    {
        if (processing)
        {
            ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
            ASSERT_TRUE (plugin->start_processing (plugin));
        }

        for (const auto& g : gestures)
        {
            SCOPED_TRACE (std::string (g.stringId) + (processing ? ", processing" : ", idle"));
            auto& p = parameter (plugin, g.stringId);
            host.requestFlushCount = 0;

            p.beginChangeGesture();
            for (const auto v : g.drag)
                p.setValueNotifyingHost (p.convertTo0to1 (v));
            p.endChangeGesture();

            EXPECT_EQ (host.requestFlushCount > 0, !processing) << "a flush is asked for only while not processing";
            const auto sent = processing ? processBlock (plugin, InputEvents()) : flush (plugin, *params, {});
            const auto id = juceHash (g.stringId);
            ASSERT_EQ (sent.size(), g.drag.size() + 2);
            EXPECT_EQ (sent.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
            EXPECT_EQ (sent.back().type, CLAP_EVENT_PARAM_GESTURE_END);
            for (size_t i = 0; i < sent.size(); ++i)
            {
                EXPECT_EQ (sent[i].paramId, id);
                if (i > 0 && i <= g.drag.size())
                {
                    EXPECT_EQ (sent[i].type, CLAP_EVENT_PARAM_VALUE);
                    EXPECT_NEAR (sent[i].value, g.drag[i - 1], 1e-4);
                }
            }

            double v = -1.0;
            ASSERT_TRUE (params->get_value (plugin, id, &v));
            EXPECT_NEAR (v, g.drag.back(), 1e-4);
            const auto again = processing ? processBlock (plugin, InputEvents()) : flush (plugin, *params, {});
            EXPECT_TRUE (again.empty()) << "each change goes out once";
        }
    }

    expectSameInfo (infoOf (plugin, *params), before);
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);
}
