// Audio through Tarnwick.clap: the engine's echoes where a host expects them, the host's tempo followed, and
// parameter events applied at their own sample inside a block.

#include "ClapPluginFixture.h"

using namespace claptest;

namespace
{
// A sample counts as heard once its magnitude is above this.
constexpr float kSilence = 1.0e-6f;
} // namespace

TEST_F (ClapPluginTest, ClickThroughGearOneEchoesAfterExactly110Milliseconds)
{
    setOffline ({{kGearId, 1}});
    activate (44100.0, 512);

    const auto out = clickResponse (8192, 512, nullptr);
    ASSERT_GT (std::abs (out[kClickAt]), 0.5f) << "the dry click";
    // 110 ms at 44100 Hz is 0.110 × 44100 = 4851 samples after the click.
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

    // One beat lasts 60 / bpm seconds. At 120 bpm that is 0.5 × 44100 = 22050 samples, and at 90
    // bpm it is 29400.
    for (const auto& c : {Case{120.0, 22050}, Case{90.0, 29400}})
    {
        SCOPED_TRACE (c.bpm);
        reactivate();
        const auto transport = tempoTransport (c.bpm);
        // The 32768 samples after the click leave room for the later echo at 29400 samples.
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
    // This first run, without events, is the reference the second run is compared against.
    ASSERT_TRUE (keepsProcessing (processStereo (plugin, in, in, plainL, plainR, InputEvents())));
    reactivate();

    constexpr uint32_t at = 100;
    InputEvents events;
    // Mode changes to 1 at sample 100 of the block.
    events.addParamValue (at, kModeId, 1.0);
    ASSERT_TRUE (keepsProcessing (processStereo (plugin, in, in, changedL, changedR, events)));

    // Every sample before the event must match the reference exactly.
    for (uint32_t i = 0; i < at; ++i)
        ASSERT_EQ (changedL[i], plainL[i]) << "sample " << i << " comes before the change";

    EXPECT_LT (changedL[at], plainL[at]) << "the dry level starts to fall at the event's own sample";
    // By the block's last sample the right channel has dropped too.
    EXPECT_LT (changedR[255], plainR[255]);
    EXPECT_EQ (value (kModeId), 1.0);
}

namespace
{
// Runs a stereo signal through in blocks and returns the larger of the two outputs' magnitudes per sample.
std::vector<float> render (const clap_plugin_t* plugin,
                           const std::vector<float>& input,
                           uint32_t block,
                           const clap_event_transport_t* transport = nullptr)
{
    std::vector<float> loudest;
    loudest.reserve (input.size());
    std::vector<float> outL, outR;

    for (size_t start = 0; start < input.size(); start += block)
    {
        // The last block may be short. 44100 samples in blocks of 512 give 86 full blocks and one
        // of 68.
        const auto n = std::min<size_t> (block, input.size() - start);
        const std::vector<float> in (input.begin() + static_cast<long> (start),
                                     input.begin() + static_cast<long> (start + n));
        EXPECT_TRUE (keepsProcessing (processStereo (plugin, in, in, outL, outR, InputEvents(), transport)));
        for (size_t i = 0; i < n; ++i)
            loudest.push_back (std::max (std::abs (outL[i]), std::abs (outR[i])));
    }
    return loudest;
}

std::vector<float> loudNoise (size_t length)
{
    std::vector<float> noise (length);
    // The fixed seed gives the same noise on every run.
    uint32_t state = 12345;
    for (auto& sample : noise)
    {
        state = state * 1664525u + 1013904223u;
        // state >> 8 keeps 24 bits, 0 to 16777215. Dividing by 8388608 gives 0 up to just under 2,
        // so after the shift and scaling each sample lies between -0.9 and 0.9.
        sample = 0.9f * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
    }
    return noise;
}

float peakOf (const std::vector<float>& signal)
{
    return signal.empty() ? 0.0f : *std::max_element (signal.begin(), signal.end());
}
} // namespace

TEST_F (ClapPluginTest, ResetClearsTheEchoesOfEarlierPlayback)
{
    setOffline ({{kGearId, 5}});
    activate (44100.0, 512);

    // One second of noise fills the echoes; the half second of silence that follows measures what
    // still rings.
    render (plugin, loudNoise (44100), 512);
    const auto echoes = peakOf (render (plugin, std::vector<float> (22050), 512));
    EXPECT_GT (echoes, 0.01f) << "gear 5 is still ringing";

    plugin->reset (plugin);
    // After reset, two seconds of silence must come out as exact zeros.
    EXPECT_EQ (peakOf (render (plugin, std::vector<float> (2 * 44100), 512)), 0.0f);
}

TEST_F (ClapPluginTest, NothingIsHeardAfterTheTailItReports)
{
    // Gear 5 at the slowest tempo it follows, blend at its hottest: the longest echoes there are.
    setOffline ({{kGearId, 5}, {kBlendId, 100}});
    activate (44100.0, 1024);
    const auto* tail = TestHost::extension<clap_plugin_tail_t> (plugin, CLAP_EXT_TAIL);
    ASSERT_NE (tail, nullptr);
    const auto tailSamples = tail->get (plugin);

    auto input = loudNoise (44100);
    // The input is 1 s of noise, then the reported tail plus one more second of silence.
    input.resize (44100 + tailSamples + 44100, 0.0f);
    const auto transport = tempoTransport (40.0);
    const auto out = render (plugin, input, 1024, &transport);

    // Index 31 s is 30 s after the noise stops, which shows the echoes really are that long.
    EXPECT_GT (firstAbove (out, 44100 + 30 * 44100, 0.001f), 0) << "still heard 30 s after the input";
    // -1 means that from the end of the tail on, no sample is above 0.001, which is -60 dBFS.
    EXPECT_EQ (firstAbove (out, 44100 + tailSamples, 0.001f), -1) << "nothing above -60 dBFS after the tail";
}
