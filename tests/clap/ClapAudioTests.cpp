// Audio through Tarnwick.clap: the engine's echoes where a host expects them, the host's tempo followed, and
// parameter events applied at their own sample inside a block.

#include "ClapPluginFixture.h"

using namespace claptest;

namespace
{
constexpr float kSilence = 1.0e-6f;
} // namespace

TEST_F (ClapPluginTest, ClickThroughGearOneEchoesAfterExactly110Milliseconds)
{
    setOffline ({{kGearId, 1}});
    activate (44100.0, 512);

    const auto out = clickResponse (8192, 512, nullptr);
    ASSERT_GT (std::abs (out[kClickAt]), 0.5f) << "the dry click";
    EXPECT_EQ (firstAbove (out, kClickAt + 1, kSilence), static_cast<long> (kClickAt + 4851));
}

TEST_F (ClapPluginTest, TempoFromTheTransportMovesGearThreesEcho)
{
    setOffline ({{kGearId, 3}});
    activate (44100.0, 1024);

    struct Case
    {
        double bpm;
        long echoAt; // one beat at 44100 Hz
    };

    for (const auto& c : {Case{120.0, 22050}, Case{90.0, 29400}})
    {
        SCOPED_TRACE (c.bpm);
        reactivate();
        const auto transport = tempoTransport (c.bpm);
        const auto out = clickResponse (kClickAt + 32768, 1024, &transport);
        EXPECT_EQ (firstAbove (out, kClickAt + 1, kSilence), static_cast<long> (kClickAt) + c.echoAt);
    }
}

TEST_F (ClapPluginTest, ParameterEventInsideABlockTakesEffectAtItsSample)
{
    setOffline ({{kGearId, 1}});
    activate (44100.0, 256);

    // A steady voice, so that the dry level shows in every sample; Send then takes the dry voice away.
    const std::vector<float> in (256, 0.5f);
    std::vector<float> plainL, plainR, changedL, changedR;
    ASSERT_EQ (processStereo (plugin, in, in, plainL, plainR, InputEvents()), CLAP_PROCESS_CONTINUE);
    reactivate();

    constexpr uint32_t at = 100;
    InputEvents events;
    events.addParamValue (at, kModeId, 1.0);
    ASSERT_EQ (processStereo (plugin, in, in, changedL, changedR, events), CLAP_PROCESS_CONTINUE);

    for (uint32_t i = 0; i < at; ++i)
        ASSERT_EQ (changedL[i], plainL[i]) << "sample " << i << " comes before the change";

    EXPECT_LT (changedL[at], plainL[at]) << "the dry level starts to fall at the event's own sample";
    EXPECT_LT (changedR[255], plainR[255]);
    EXPECT_EQ (value (kModeId), 1.0);
}
