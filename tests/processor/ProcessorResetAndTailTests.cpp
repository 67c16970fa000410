// What a host relies on when it stops: a reset clears the echoes before the next block.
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

