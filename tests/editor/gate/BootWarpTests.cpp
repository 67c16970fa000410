/*
 * Tests how a boot picture is placed on the art's pixel grid and bent by the lever.
 * bootPixelOrigin gives an integer pixel origin for each density, and bootTargetArea maps the
 * boot's pixel size back to art pixels, times a gate scale. bootWeightsFrom turns a mask into one
 * weight per pixel, where red 0 gives weight 0, and warpBoot writes the bent boot into a picture
 * of the same size. BootWarpCache keeps that picture: it rebuilds when the source or the density
 * changes, warps again in place when only the stick moves, and otherwise does nothing.
 */
#include <PluginEditor/BootWarp.h>

#include <gtest/gtest.h>

using namespace tarnwickui;

namespace
{
// Editor widths of 720, 1440 and 2160 over the 1536-pixel art width: 0.46875, 0.9375 and 1.40625.
constexpr double kDensity1 = 720.0 / 1536.0;
constexpr double kDensity2 = 1440.0 / 1536.0;
constexpr double kDensity3 = 2160.0 / 1536.0;

// A boot with every kind of pixel: alpha and colours vary across the picture, some of it transparent.
juce::Image makeBoot (int w, int h)
{
    juce::Image boot (juce::Image::ARGB, w, h, true);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            boot.setPixelAt (i, j,
                             juce::Colour ((juce::uint8) (i * 5), (juce::uint8) (j * 3), (juce::uint8) (i + j),
                                           (juce::uint8) ((i * 7 + j * 11) % 256)));
    return boot;
}

// Rubber that moves in the middle of the picture and not at its edges: red 0 at the rim, rising inward.
juce::Image makeMask (int w, int h)
{
    juce::Image mask (juce::Image::RGB, w, h, true);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            // For w = 217, w / 6 is 36, so columns 0–35 and 182–216 and rows under 204 / 8 = 25
            // are rim; red then grows as (i - 36) × 4 and reaches 255 from column 100 on, which
            // leaves column 36 at 0 too.
            const bool rim = i < w / 6 || i > w - w / 6 || j < h / 8;
            const int red = rim ? 0 : juce::jmin (255, (i - w / 6) * 4);
            mask.setPixelAt (i, j, juce::Colour ((juce::uint8) red, (juce::uint8) 0, (juce::uint8) 0));
        }
    return mask;
}

juce::PixelARGB pixelOf (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}

struct Warp
{
    juce::Image boot, mask, warped;
    std::vector<float> weights;
    BootPixelOrigin origin;

    // Members are initialised in the order declared, so boot and mask exist before weights and
    // origin are made from them; the warp runs last, in the body.
    Warp (int w, int h, double density, juce::Point<float> stick)
        : boot (makeBoot (w, h))
        , mask (makeMask (w, h))
        , warped (juce::Image::ARGB, w, h, true)
        , weights (bootWeightsFrom (mask))
        , origin (bootPixelOrigin (density))
    {
        warpBoot (boot, weights, origin, density, stick, warped);
    }
};
} // namespace

TEST (BootWarp, BootSitsOnEachDensitysPixelGrid)
{
    struct Case
    {
        double density;
        int w, h;
        int originX, originY;
        float x, y, width, height; // art pixels
    };
    // Each area is the origin and size divided by the density: 210 / 0.46875 = 448, 276 / 0.46875
    // = 588.8, 217 / 0.46875 ≈ 462.93, and for the second row 421 / 0.9375 ≈ 449.07.
    const Case cases[] = {
        { kDensity1, 217, 204, 210, 276, 448.0f, 588.8f, 462.9333f, 435.2f },
        { kDensity2, 433, 407, 421, 553, 449.0667f, 589.8667f, 461.8667f, 434.1333f },
        { kDensity3, 648, 611, 632, 829, 449.4222f, 589.5111f, 460.8f, 434.4889f },
    };
    for (const auto& c : cases)
    {
        const auto origin = bootPixelOrigin (c.density);
        EXPECT_EQ (origin.x, c.originX);
        EXPECT_EQ (origin.y, c.originY);

        const auto area = bootTargetArea (origin, c.w, c.h, c.density, 1.0f);
        EXPECT_NEAR (area.getX(), c.x, 1.0e-3f) << c.density;
        EXPECT_NEAR (area.getY(), c.y, 1.0e-3f) << c.density;
        EXPECT_NEAR (area.getWidth(), c.width, 1.0e-3f) << c.density;
        EXPECT_NEAR (area.getHeight(), c.height, 1.0e-3f) << c.density;

        const auto onGate = bootTargetArea (origin, c.w, c.h, c.density, 0.5f);
        EXPECT_NEAR (onGate.getWidth(), c.width * 0.5f, 1.0e-3f) << "scaled into gate pixels";
    }
}

TEST (BootWarp, NeutralLeavesTheBootAsItIsButOpaqueWhereTheRubberMoves)
{
    const Warp warp (217, 204, kDensity1, { 0.0f, 0.0f });

    for (int j = 0; j < 204; ++j)
        for (int i = 0; i < 217; ++i)
        {
            const auto in = pixelOf (warp.boot, i, j);
            const auto out = pixelOf (warp.warped, i, j);
            ASSERT_EQ (out.getRed(), in.getRed()) << i << ", " << j;
            ASSERT_EQ (out.getGreen(), in.getGreen()) << i << ", " << j;
            ASSERT_EQ (out.getBlue(), in.getBlue()) << i << ", " << j;
            // Weights are laid out row by row, one per pixel, at j × width + i.
            const bool moves = warp.weights[(size_t) (j * 217 + i)] > 0.0f;
            // With the stick at rest only alpha changes, and only where the weight is above 0,
            // where it becomes fully opaque.
            ASSERT_EQ (out.getAlpha(), moves ? 255 : in.getAlpha()) << i << ", " << j;
        }
}

TEST (BootWarp, TiltedLeverMovesOnlyTheMaskedRubber)
{
    const Warp warp (217, 204, kDensity1, { -1.0f, -1.0f }); // gear 1

    int moved = 0;
    for (int j = 0; j < 204; ++j)
        for (int i = 0; i < 217; ++i)
        {
            const auto in = pixelOf (warp.boot, i, j);
            const auto out = pixelOf (warp.warped, i, j);
            if (warp.weights[(size_t) (j * 217 + i)] == 0.0f)
                ASSERT_EQ (out.getNativeARGB(), in.getNativeARGB()) << "red 0 in the mask keeps the pixel, alpha too";
            else if (out.getNativeARGB() != in.getNativeARGB())
                ++moved;
        }
    EXPECT_GT (moved, 1000) << "the rubber around the mouth follows the lever";
}

TEST (BootWarp, LeaningTowardTheViewerHoldsTheRubberAtTheUpperEdge)
{
    // At gear 2 (gate y 1) rows down to art y 626 (boot row 36) keep their pixels; rows from art y 716 move fully.
    const Warp warp (217, 204, kDensity1, { -1.0f, 1.0f });

    // The art y of a row's centre: row 0 is (276 + 0.5) / 0.46875 ≈ 589.87.
    auto artYOfRow = [] (int j) { return (276.0f + (float) j + 0.5f) / (float) kDensity1; };

    int kept = 0;
    // The rows kept are those with art y at most 626, which is 276.5 + j ≤ 293.44, so rows 0 to
    // 16; each has 217 pixels.
    for (int j = 0; artYOfRow (j) - 590.0f <= 36.0f; ++j)
        for (int i = 0; i < 217; ++i, ++kept)
            ASSERT_EQ (pixelOf (warp.warped, i, j).getNativeARGB(), pixelOf (warp.boot, i, j).getNativeARGB());
    EXPECT_GT (kept, 0);

    int differs = 0;
    // Art y 716 and below starts at 276.5 + j ≥ 335.625, which is row 60.
    for (int j = 0; j < 204; ++j)
        for (int i = 0; i < 217; ++i)
            if (artYOfRow (j) >= 716.0f && warp.weights[(size_t) (j * 217 + i)] > 0.0f
                && pixelOf (warp.warped, i, j).getNativeARGB() != pixelOf (warp.boot, i, j).getNativeARGB())
                ++differs;
    EXPECT_GT (differs, 0);
}

TEST (BootWarp, CacheRebuildsForANewDensityAndWarpsOnlyWhenTheStickMoves)
{
    const auto boot1 = makeBoot (217, 204);
    const auto mask1 = makeMask (217, 204);
    const auto boot2 = makeBoot (433, 407);
    const auto mask2 = makeMask (433, 407);

    BootWarpCache cache;
    cache.update (boot1, mask1, kDensity1, { -1.0f, -1.0f });
    ASSERT_TRUE (cache.warped.isValid());
    EXPECT_EQ (cache.originX, 210);
    // The pixel pointer lets the test check that a warp after the stick moves reuses the same
    // buffer.
    const auto* firstPixels = cache.warped.getPixelData();

    // Same picture, same stick: nothing is warped again (a mark left in the picture survives).
    cache.warped.setPixelAt (0, 0, juce::Colours::magenta);
    cache.update (boot1, mask1, kDensity1, { -1.0f, -1.0f });
    EXPECT_EQ (cache.warped.getPixelAt (0, 0), juce::Colours::magenta);

    // The stick moved: the same picture is warped again in place.
    cache.update (boot1, mask1, kDensity1, { -0.5f, 0.0f });
    EXPECT_EQ (cache.warped.getPixelData(), firstPixels);
    EXPECT_NE (cache.warped.getPixelAt (0, 0), juce::Colours::magenta);
    EXPECT_EQ (cache.warpedX, -0.5f);

    // A new density with the stick where it was: rebuilt and warped at once.
    cache.update (boot2, mask2, kDensity2, { -0.5f, 0.0f });
    EXPECT_EQ (cache.warped.getWidth(), 433);
    EXPECT_EQ (cache.originX, 421);
    // The cache tells sources apart by address, so it points at boot2 itself.
    EXPECT_EQ (cache.source, &boot2);
    const Warp expected (433, 407, kDensity2, { -0.5f, 0.0f });
    for (int j = 0; j < 407; j += 13)
        for (int i = 0; i < 433; i += 7)
            ASSERT_EQ (pixelOf (cache.warped, i, j).getNativeARGB(), pixelOf (expected.warped, i, j).getNativeARGB());
}
