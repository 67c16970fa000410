/*
 * Checks the free functions that place the fixed design area inside a resized editor and choose
 * the first window size. designBoxFor fits the design rectangle uniformly and centres it,
 * uiScaleFor gives the scale from the box width, designToEditor maps design rectangles to editor
 * pixels, and initialScaleForScreens picks a scale from the screens' user areas.
 */
#include "kit/DesignBox.h"

#include <gtest/gtest.h>

namespace
{
struct BoxCase
{
    int editorWidth, editorHeight;
    juce::Rectangle<int> expectedBox;
    float expectedScale;
};

TEST (DesignBox, FitsUniformlyAndCentresWithIntegerHalving)
{
    // 1000 x 480 is limited by height at scale 1, so the 720-wide box is centred at (1000 − 720) /
    // 2 = 140; 764 x 510 gives scale about 1.061, height 509.3 → 509 and y = 255 − 254 = 1.
    const BoxCase cases[] = {
        {1080, 720, {0, 0, 1080, 720}, 1.5f},
        {1000, 480, {140, 0, 720, 480}, 1.0f},
        {1001, 700, {0, 17, 1001, 667}, 1001.0f / 720.0f}, // 667.33 rounds down; 350 - 333 = 17
        {764, 510, {0, 1, 764, 509}, 764.0f / 720.0f},
        {720, 480, {0, 0, 720, 480}, 1.0f},
    };

    for (const auto& c : cases)
    {
        const auto box = kw::designBoxFor ({0, 0, c.editorWidth, c.editorHeight}, 720, 480);
        EXPECT_EQ (box, c.expectedBox) << c.editorWidth << " x " << c.editorHeight;
        EXPECT_FLOAT_EQ (kw::uiScaleFor (box, 720), c.expectedScale) << c.editorWidth << " x " << c.editorHeight;
    }
}

TEST (DesignBox, ZeroDesignSizeUsesTheWholeEditorAtScaleOne)
{
    const juce::Rectangle<int> bounds (0, 0, 333, 222);
    // A zero or negative design extent returns the editor bounds unchanged.
    EXPECT_EQ (kw::designBoxFor (bounds, 0, 480), bounds);
    EXPECT_EQ (kw::designBoxFor (bounds, 720, -1), bounds);
    EXPECT_FLOAT_EQ (kw::uiScaleFor (bounds, 0), 1.0f);
}

TEST (DesignBox, DesignRectanglesRoundEachNumberOnItsOwn)
{
    // Scale 1.5 in a box at (140, 10): 0.5 * 1.5 = 0.75 -> 1; 3.0 * 1.5 = 4.5 -> 4 (halves to even).
    const auto r = kw::designToEditor ({0.5f, 3.0f, 3.0f, 1.0f}, {140, 10, 1080, 720}, 1.5f);
    // The height 1.0 × 1.5 = 1.5 rounds to 2, also the even neighbour.
    EXPECT_EQ (r, juce::Rectangle<int> (141, 14, 4, 2));
}

struct ScreenCase
{
    const char* what;
    std::vector<juce::Rectangle<int>> userAreas;
    int expectedWidth, expectedHeight;
};

TEST (InitialSize, FollowsTheSmallestScreenWithinOneToOneAndAHalf)
{
    // 0.7 × 1040 / 480 ≈ 1.517 is capped at 1.5, while 0.7 × 728 / 480 ≈ 1.062 gives 764.4 ×
    // 509.6, rounded to 764 × 510; with two screens the smaller one decides.
    const ScreenCase cases[] = {
        {"1920 x 1040: limited to 1.5", {{0, 0, 1920, 1040}}, 1080, 720},
        {"1366 x 728: 0.7 * 728 / 480", {{0, 0, 1366, 728}}, 764, 510},
        {"1280 x 680: raised to 1", {{0, 0, 1280, 680}}, 720, 480},
        {"1024 x 600: raised to 1", {{0, 0, 1024, 600}}, 720, 480},
        {"no display known", {}, 1080, 720},
        {"only empty areas count as none", {{0, 0, 0, 900}}, 1080, 720},
        {"primary large, mouse on a small one", {{0, 0, 1920, 1040}, {1920, 0, 1366, 728}}, 764, 510},
    };

    for (const auto& c : cases)
    {
        const auto s = kw::initialScaleForScreens (720, 480, c.userAreas);
        EXPECT_EQ (juce::roundToInt (720.0f * s), c.expectedWidth) << c.what;
        EXPECT_EQ (juce::roundToInt (480.0f * s), c.expectedHeight) << c.what;
    }

    EXPECT_FLOAT_EQ (kw::initialScaleForScreens (0, 480, {{0, 0, 1920, 1040}}), 1.0f);
}
} // namespace
