// A gear change keeps the old voice's pending echoes, fades its input out and the new voice's input in.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 44100.0;

// Gear 3 (22050 samples) changes to gear 1 (4851 samples, a single echo) at sample c. Clicks at c - 5000
// (before), c + 441 (half-way through the 882-sample input fades) and c + 2000 (after). Twin engines give the
// full-strength echoes: gear 3 never changed, and gear 1 restarted at c.
TEST (GearChange, OldVoiceRingsOutWhileTheInputCrossFades)
{
    const size_t c = 30000, total = 60000;
    std::vector<float> head (c, 0.0f), tail (total - c, 0.0f);
    head[c - 5000] = 1.0f;
    tail[441] = 1.0f;
    tail[2000] = 1.0f;

    auto changed = makeEngine (kRate, 2), gearThree = makeEngine (kRate, 2), gearOne = makeEngine (kRate, 0);
    for (auto* e : {changed.get(), gearThree.get(), gearOne.get()})
        runMono (*e, head);
    changed->gearIndex = 0;
    gearOne->reset(); // its voice starts at c, as the changed engine's new voice does

    const auto out = runMono (*changed, tail).left;
    const auto old = runMono (*gearThree, tail).left;
    const auto fresh = runMono (*gearOne, tail).left;

    auto compare = [&] (size_t absoluteFrom, const std::vector<float>& reference, double scale)
    {
        const size_t from = absoluteFrom - c, to = from + 1500;
        EXPECT_GT (peakAbs (reference, from, to), 1e-3);
        for (size_t i = from; i < to; ++i)
            ASSERT_NEAR (out[i], scale * reference[i], 1e-6) << "sample " << i + c;
    };
    {
        SCOPED_TRACE ("gear 3's pending echo of the click before the change plays in full");
        compare (c - 5000 + 22050, old, 1.0);
    }
    {
        SCOPED_TRACE ("the click half-way through the fades reaches each voice at half strength");
        compare (c + 441 + 22050, old, 0.5);
        compare (c + 441 + 4851, fresh, 1.0); // the restarted twin has the same fade-in
        // ... where the new gear's echo of it is half of its full echo of the later click.
        for (size_t i = 0; i < 1500; ++i)
            ASSERT_NEAR (fresh[441 + 4851 + i], 0.5 * fresh[2000 + 4851 + i], 1e-6) << i;
    }
    {
        SCOPED_TRACE ("the click after the fades reaches only the new gear");
        compare (c + 2000 + 22050, old, 0.0);
        compare (c + 2000 + 4851, fresh, 1.0);
    }
}
} // namespace
