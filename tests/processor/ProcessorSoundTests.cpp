// What the processor does around the delay engine, heard at the output: the 25 ms crossfade into and out of Neutral,
// its reversal, the engine reset after Neutral and bypass, the host's tempo, and block-size independence.
// At 44100 Hz gear 1's only echo comes 4851 samples after its input, and gear 3's (one beat) 22050 at 120 bpm.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int kGear1Delay = 4851;
constexpr int kFadeSamples = 1103; // ceil (0.025 * 44100): the mix steps by 1 / 1102.5 per sample
constexpr float kStep = static_cast<float> (1.0 / 1102.5);

std::array<std::vector<float>, 2> impulseAt (int length, int position)
{
    auto signal = silence (length);
    signal[0][static_cast<size_t> (position)] = signal[1][static_cast<size_t> (position)] = 1.0f;
    return signal;
}

// Send mode: the output is the echoes alone, so the dry share of a crossfade shows directly.
ProcessorHarness& sendingInGear (ProcessorHarness& h, int gear)
{
    h.setSend (true);
    h.setGear (gear);
    h.prepare (44100.0, 64);
    return h;
}

float peakOf (const std::vector<float>& samples, int from, int to)
{
    float peak = 0.0f;
    for (int i = from; i < to; ++i)
        peak = std::max (peak, std::abs (samples[static_cast<size_t> (i)]));
    return peak;
}
} // namespace

TEST (ProcessorSound, LeavingNeutralFadesFromDryToProcessedOver25ms)
{
    ProcessorHarness h;
    h.setSend (true);
    h.prepare (44100.0, 64);
    h.setGear (1);

    // A steady 1.0 whose echo has not arrived yet: the output is exactly the dry share of the mix.
    auto input = silence (4096);
    for (auto& channel : input)
        std::fill (channel.begin(), channel.end(), 1.0f);
    const auto output = h.run (input, 64);

    EXPECT_EQ (output[0][0], 1.0f - kStep);
    for (int i = 0; i < kFadeSamples - 1; ++i)
        ASSERT_NEAR (output[0][static_cast<size_t> (i)], 1.0 - (i + 1) / 1102.5, 1e-4) << i; // float steps add up
    EXPECT_GT (output[0][kFadeSamples - 2], 0.0f);
    EXPECT_EQ (peakOf (output[0], kFadeSamples - 1, 4096), 0.0f);
    EXPECT_EQ (output[1], output[0]);
}

TEST (ProcessorSound, EnteringNeutralFadesTheOldGearsEchoesToDryThenPassesThroughExactly)
{
    // The echo of an impulse at 1000 arrives at 5851; the switch to Neutral comes at 5824, just before it.
    constexpr int kSwitch = 5824;
    auto input = impulseAt (12000, 1000);
    const auto tail = noise (4000, 9);
    for (int c = 0; c < 2; ++c)
        std::copy (tail[static_cast<size_t> (c)].begin(), tail[static_cast<size_t> (c)].end(),
                   input[static_cast<size_t> (c)].begin() + 8000);

    ProcessorHarness engaged;
    const auto reference = sendingInGear (engaged, 1).run (input, 64);
    ASSERT_GT (peakOf (reference[0], 5851, 5900), 1e-3f);

    ProcessorHarness h;
    const auto output = sendingInGear (h, 1).run (input, 64,
                                                  [&h] (int start)
                                                  {
                                                      if (start == kSwitch)
                                                          h.setGear (paramdefs::kGearNeutral);
                                                      return false;
                                                  });

    for (int c = 0; c < 2; ++c)
        for (int i = kSwitch; i < kSwitch + kFadeSamples; ++i)
        {
            const double mix = std::min (1.0, (i - kSwitch + 1) / 1102.5);
            ASSERT_NEAR (output[static_cast<size_t> (c)][static_cast<size_t> (i)],
                         (1.0 - mix) * reference[static_cast<size_t> (c)][static_cast<size_t> (i)], 1e-6)
                << i;
        }
    EXPECT_EQ (peakOf (output[0], kSwitch + kFadeSamples, 8000), 0.0f);
    for (int i = 8000; i < 12000; ++i)
        ASSERT_EQ (output[0][static_cast<size_t> (i)], input[0][static_cast<size_t> (i)]) << i;
}

TEST (ProcessorSound, TurningBackWithinTheFadeKeepsTheEchoesAlive)
{
    // Gear 1, then Neutral for 128 samples, then gear 2: the ramp turns round without a reset, so gear 1's pending
    // echo (impulse at 1400, echo at 6251) still sounds exactly as if the stick had never moved.
    auto input = impulseAt (8000, 1400);

    ProcessorHarness engaged;
    const auto reference = sendingInGear (engaged, 1).run (input, 64);

    ProcessorHarness h;
    const auto output = sendingInGear (h, 1).run (input, 64,
                                                  [&h] (int start)
                                                  {
                                                      if (start == 5824)
                                                          h.setGear (paramdefs::kGearNeutral);
                                                      if (start == 5952)
                                                          h.setGear (2);
                                                      return false;
                                                  });

    ASSERT_GT (peakOf (reference[0], 6251, 6300), 1e-3f);
    for (int c = 0; c < 2; ++c)
        for (int i = 6100; i < 8000; ++i)
            ASSERT_EQ (output[static_cast<size_t> (c)][static_cast<size_t> (i)],
                       reference[static_cast<size_t> (c)][static_cast<size_t> (i)])
                << i;
}

TEST (ProcessorSound, ATimeInNeutralOrBypassDropsTheOldEchoes)
{
    // The impulse at 1000 would echo at 5851. The engine does not run while fully in Neutral or bypassed, so without
    // the reset that follows such a stretch the old echo would still come, that much later: at 6747 after the
    // Neutral stretch below, at 8923 after the bypassed one. The steady input from 2048 on is heard only from the
    // new voice's start plus 4851 (7923 and 8947), so until then the output must be silent.
    auto input = impulseAt (12000, 1000);
    for (int c = 0; c < 2; ++c)
        std::fill (input[static_cast<size_t> (c)].begin() + 2048, input[static_cast<size_t> (c)].end(), 1.0f);

    ProcessorHarness viaNeutral;
    const auto afterNeutral = sendingInGear (viaNeutral, 1)
                                  .run (input, 64,
                                        [&viaNeutral] (int start)
                                        {
                                            if (start == 1024)
                                                viaNeutral.setGear (paramdefs::kGearNeutral);
                                            if (start == 3072)
                                                viaNeutral.setGear (1);
                                            return false;
                                        });
    EXPECT_EQ (peakOf (afterNeutral[0], 4200, 3072 + kGear1Delay), 0.0f);
    EXPECT_GT (peakOf (afterNeutral[0], 3072 + kGear1Delay, 12000), 1e-3f) << "the new voice does sound";

    ProcessorHarness viaBypass;
    const auto afterBypass =
        sendingInGear (viaBypass, 1).run (input, 64, [] (int start) { return start >= 1024 && start < 4096; });
    for (int i = 2048; i < 4096; ++i)
        ASSERT_EQ (afterBypass[0][static_cast<size_t> (i)], 1.0f) << i;
    // The first processed block after the bypass is the engine's output straight away, with no crossfade from the
    // dry 1.0 passed a sample earlier, and the old echo is gone.
    EXPECT_EQ (peakOf (afterBypass[0], 4096, 4096 + kGear1Delay), 0.0f);
    EXPECT_GT (peakOf (afterBypass[0], 4096 + kGear1Delay, 12000), 1e-3f) << "the new voice does sound";
}

TEST (ProcessorSound, AQuickTripThroughNeutralMixesEachSideWithItsOwnDryAndKeepsTheGear)
{
    // Gears 2 to 5 and R, each left for Neutral for 640 samples and then taken back, with different noise on the two
    // sides. In Neutral the engine keeps its gear row, so nothing in it changes: its output is that of a twin that
    // never moved, even a delay and more after the trip. The output moves toward each side's own dry input by
    // 1 / 1102.5 per sample, the mix stepping before the sample it weights, and back.
    constexpr int kLeave = 23040, kBack = kLeave + 640, kLength = kLeave + 88200 + 3000;
    auto input = noise (kLength, 5);

    for (int gear = 2; gear <= paramdefs::kGearReverse; ++gear)
    {
        SCOPED_TRACE (testing::Message() << "gear " << gear);
        ProcessorHarness still, moved;
        const auto reference = sendingInGear (still, gear).run (input, 64);
        const auto output = sendingInGear (moved, gear)
                                .run (input, 64,
                                      [&moved, gear] (int start)
                                      {
                                          if (start == kLeave)
                                              moved.setGear (paramdefs::kGearNeutral);
                                          if (start == kBack)
                                              moved.setGear (gear);
                                          return false;
                                      });
        ASSERT_GT (peakOf (reference[0], kLength - 3000, kLength), 1e-3f) << "echoes after the trip";

        float mix = 0.0f;
        for (int i = 0; i < kLength; ++i)
        {
            if (i >= kLeave)
                mix = i < kBack ? std::min (mix + kStep, 1.0f) : std::max (mix - kStep, 0.0f);
            for (size_t c = 0; c < 2; ++c)
            {
                const auto n = static_cast<size_t> (i);
                ASSERT_NEAR (output[c][n], mix * input[c][n] + (1.0f - mix) * reference[c][n], 2e-5)
                    << (c == 0 ? "left " : "right ") << i;
            }
        }
    }
}

TEST (ProcessorSound, EchoesFollowTheHostsTempo)
{
    // Gear 3 echoes one beat later: 22050 samples at 120 bpm, 26460 at 100.
    struct Case
    {
        const char* what;
        bool hasPlayHead;
        bool reportsPosition;
        std::optional<double> firstTempo;
        std::optional<double> laterTempo;
        int expectedDelay;
    };
    const Case cases[] = {
        {"no play head: 120", false, true, {}, {}, 22050},
        {"no position: 120", true, false, {}, {}, 22050},
        {"no tempo: 120", true, true, {}, {}, 22050},
        {"tempo 0: 120", true, true, 0.0, 0.0, 22050},
        {"negative tempo: 120", true, true, -100.0, -100.0, 22050},
        {"100 bpm", true, true, 100.0, 100.0, 26460},
        {"100 bpm, then no tempo keeps 100", true, true, 100.0, std::nullopt, 26460},
        {"100 bpm, then 0 keeps 100", true, true, 100.0, 0.0, 26460},
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        FakePlayHead playHead;
        playHead.reportsPosition = c.reportsPosition;
        playHead.bpm = c.firstTempo;
        if (c.hasPlayHead)
            h.processor->setPlayHead (&playHead);
        sendingInGear (h, 3);

        const auto output = h.run (impulseAt (30000, 1000), 64,
                                   [&] (int start)
                                   {
                                       if (start > 0)
                                           playHead.bpm = c.laterTempo;
                                       return false;
                                   });
        EXPECT_EQ (firstNonZeroFrom (output[0], 0), 1000 + c.expectedDelay) << c.what;
    }
}

TEST (ProcessorSound, OutputDoesNotDependOnTheHostsBlockSizes)
{
    // Leaving Neutral into gear 4 (diffused ping-pong) with noise, then its echoes: every split of the same signal
    // gives the same samples, also for blocks longer than the prepared one and a prepared block below 64.
    const int length = 40000;
    auto input = noise (length, 4);
    for (auto& channel : input)
        std::fill (channel.begin() + 20000, channel.end(), 0.0f);

    auto render = [&input] (int preparedBlock, int hostBlock)
    {
        ProcessorHarness h;
        h.prepare (44100.0, preparedBlock);
        h.setGear (4);
        return h.run (input, hostBlock);
    };

    const auto reference = render (512, 512);
    ASSERT_GT (peakOf (reference[1], 30000, 40000), 1e-3f);
    const std::pair<int, int> splits[] = {{512, 1}, {512, 63}, {512, 64}, {512, 4096}, {16, 100}};
    for (auto [prepared, host] : splits)
        EXPECT_TRUE (render (prepared, host) == reference) << "prepared " << prepared << ", blocks of " << host;
}
