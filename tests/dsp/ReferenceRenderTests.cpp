// The engine's output against renders stored from an earlier build: every gear, gear and tempo changes,
// Neutral, blend and mode ramps. Speed work on the engine must leave the sound where it was: within 1e-5 of
// the peak (-100 dB) in gears 1 to 5, within 1e-3 in R, whose splice search may break a near-tie the other way.
// Regenerate the files only for a change that is meant to alter the sound: tarnwick_write_reference_renders.
#include "ReferenceRenders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using reference::Case;

const Case& caseNamed (const std::string& name)
{
    const auto& all = reference::cases();
    return *std::find_if (all.begin(), all.end(), [&] (const Case& c) { return c.name == name; });
}

TEST (ReferenceRenders, EveryCaseMatchesItsStoredRender)
{
    for (const auto& c : reference::cases())
    {
        SCOPED_TRACE (c.name);
        std::vector<float> stored;
        ASSERT_TRUE (reference::readStored (c, stored)) << reference::storedPath (c);
        ASSERT_EQ (stored.size(), static_cast<size_t> (reference::keptSamples (c)));
        double peak = 0.0;
        for (float x : stored)
            peak = std::max (peak, static_cast<double> (std::fabs (x)));
        ASSERT_GT (peak, 1e-3); // the windows hold sound

        const auto rendered = reference::render (c);
        ASSERT_EQ (rendered.size(), stored.size());
        size_t worst = 0;
        for (size_t i = 0; i < stored.size(); ++i)
            if (!(std::fabs (rendered[i] - stored[i]) <= std::fabs (rendered[worst] - stored[worst])))
                worst = i;
        EXPECT_LE (std::fabs (rendered[worst] - stored[worst]), c.tolerance * peak)
            << "kept sample " << worst << ": " << rendered[worst] << " against " << stored[worst] << ", peak " << peak;
    }
}

// Zero-crossing frequency of the sum of both sides (R's repeats alternate sides), in Hz.
double frequencyOf (const std::vector<float>& kept, size_t leftStart, size_t length)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    float previous = kept[leftStart] + kept[leftStart + length];
    for (size_t i = 1; i < length; ++i)
    {
        const float x = kept[leftStart + i] + kept[leftStart + length + i];
        if (previous < 0.0f && x >= 0.0f)
        {
            const double at = static_cast<double> (i - 1) + previous / (previous - x);
            first = first < 0.0 ? at : first;
            last = at;
            ++crossings;
        }
        previous = x;
    }
    return crossings > 1 ? (crossings - 1) * reference::kSampleRate / (last - first) : 0.0;
}

// Each of R's repeats of a 440 Hz tone is 0.75 semitone above the one before, as in the stored render.
TEST (ReferenceRenders, ReverseRepeatsStillRiseByThreeQuartersOfASemitone)
{
    const auto& c = caseNamed ("gearRTone");
    std::vector<float> stored;
    ASSERT_TRUE (reference::readStored (c, stored)) << reference::storedPath (c);
    ASSERT_EQ (stored.size(), static_cast<size_t> (reference::keptSamples (c)));
    const auto rendered = reference::render (c);

    double previousRendered = 440.0, previousStored = 440.0;
    size_t offset = 0;
    for (const auto& w : c.windows)
    {
        SCOPED_TRACE (w.start);
        const auto length = static_cast<size_t> (w.length);
        const double fRendered = frequencyOf (rendered, offset, length);
        const double fStored = frequencyOf (stored, offset, length);
        const double rise = 12.0 * std::log2 (fRendered / previousRendered);
        EXPECT_NEAR (rise, 0.75, 0.05);
        EXPECT_NEAR (rise, 12.0 * std::log2 (fStored / previousStored), 0.005);
        previousRendered = fRendered;
        previousStored = fStored;
        offset += 2 * length;
    }
}
} // namespace
