// What a host relies on when it stops and renders: a reset clears the echoes before the next block, and nothing is
// heard after the tail the processor reports.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{
float peakOf (const std::array<std::vector<float>, 2>& signal)
{
    float peak = 0.0f;
    for (const auto& channel : signal)
        for (float sample : channel)
            peak = std::max (peak, std::abs (sample));
    return peak;
}
} // namespace

TEST (HostReset, ClearsTheEchoesBeforeTheNextBlock)
{
    // Gear 5 rings for tens of seconds; a host's reset must leave none of it for the next render.
    const auto loud = noise (44100, 7);
    const auto quiet = silence (2 * 44100);

    ProcessorHarness kept;
    kept.setGear (5);
    kept.prepare (44100.0, 512);
    kept.run (loud, 512);
    const auto echoesWithoutReset = peakOf (kept.run (quiet, 512));
    EXPECT_GT (echoesWithoutReset, 0.01f) << "the render must carry echoes for the reset to clear";

    ProcessorHarness h;
    h.setGear (5);
    h.prepare (44100.0, 512);
    h.run (loud, 512);
    h.processor->reset();
    const auto echoesAfterReset = peakOf (h.run (quiet, 512));
    EXPECT_EQ (echoesAfterReset, 0.0f);
    std::cout << "  peak of 2 s of silence after 1 s of noise in gear 5: " << echoesWithoutReset << " without a reset, "
              << echoesAfterReset << " after one\n";
}

TEST (HostTail, NothingIsHeardAfterTheReportedTail)
{
    // Every gear at the slowest and fastest tempos the engine follows, blend at its hottest, after a second of
    // loud noise; and gear 5 with the tone its loop rings longest on, at +12 dBFS.
    constexpr double rate = 44100.0;
    constexpr float threshold = 0.001f; // -60 dBFS
    const int inputLength = static_cast<int> (rate);

    ProcessorHarness probe;
    const double tail = probe.processor->getTailLengthSeconds();
    ASSERT_GT (tail, 0.0);
    const int renderLength = inputLength + static_cast<int> ((tail + 3.0) * rate);

    struct Case
    {
        int gear;
        double bpm;
        bool tone;
    };
    std::vector<Case> cases;
    for (double bpm : {40.0, 300.0})
        for (int gear = 1; gear <= paramdefs::kGearReverse; ++gear)
            cases.push_back ({gear, bpm, false});
    cases.push_back ({5, 40.0, true});

    double longest = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("gear ") + juce::String (c.gear) + " at " + juce::String (c.bpm) + " bpm" +
                      (c.tone ? ", 870 Hz tone" : ""));
        ProcessorHarness h;
        FakePlayHead playHead;
        playHead.bpm = c.bpm;
        h.processor->setPlayHead (&playHead);
        h.setGear (c.gear);
        h.setBlend (100.0f);
        h.prepare (rate, 512);

        auto input = silence (renderLength);
        juce::Random random (c.gear);
        for (int i = 0; i < inputLength; ++i)
            for (auto& channel : input)
                channel[static_cast<size_t> (i)] =
                    c.tone
                        ? 4.0f *
                              static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 870.0 * i / rate))
                        : 0.9f * (2.0f * random.nextFloat() - 1.0f);

        const auto output = h.run (input, 512);
        int lastHeard = -1;
        for (const auto& channel : output)
            for (int i = inputLength; i < renderLength; ++i)
                if (std::abs (channel[static_cast<size_t> (i)]) > threshold)
                    lastHeard = std::max (lastHeard, i);

        const double heard = (lastHeard - inputLength + 1) / rate;
        std::cout << "  gear " << c.gear << " at " << c.bpm << " bpm" << (c.tone ? ", 870 Hz tone at +12 dBFS" : "")
                  << ": heard for " << heard << " s after the input\n";
        EXPECT_GT (lastHeard, inputLength) << "every gear echoes";
        EXPECT_LT (heard, tail);
        longest = std::max (longest, heard);
    }

    EXPECT_GT (longest, 40.0) << "the slowest decay must be in the table";
}
