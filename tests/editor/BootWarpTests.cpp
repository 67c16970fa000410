#include <PluginEditor/BootWarp.h>
#include <PluginEditor/LeverProjection.h>
#include <PluginEditor/ShownBoot.h>

#include <gtest/gtest.h>

using namespace tarnwickui;

namespace
{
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
            const bool rim = i < w / 6 || i > w - w / 6 || j < h / 8;
            const int red = rim ? 0 : juce::jmin (255, (i - w / 6) * 4);
            mask.setPixelAt (i, j, juce::Colour ((juce::uint8)red, (juce::uint8)0, (juce::uint8)0));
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

    Warp (int w, int h, double density, juce::Point<float> stick, juce::Image maskToUse = {})
        : boot (makeBoot (w, h))
        , mask (maskToUse.isValid() ? maskToUse : makeMask (w, h))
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
    const Case cases[] = {
        {kDensity1, 217, 204, 210, 276, 448.0f, 588.8f, 462.9333f, 435.2f},
        {kDensity2, 433, 407, 421, 553, 449.0667f, 589.8667f, 461.8667f, 434.1333f},
        {kDensity3, 648, 611, 632, 829, 449.4222f, 589.5111f, 460.8f, 434.4889f},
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
    const Warp warp (217, 204, kDensity1, {0.0f, 0.0f});

    for (int j = 0; j < 204; ++j)
        for (int i = 0; i < 217; ++i)
        {
            const auto in = pixelOf (warp.boot, i, j);
            const auto out = pixelOf (warp.warped, i, j);
            ASSERT_EQ (out.getRed(), in.getRed()) << i << ", " << j;
            ASSERT_EQ (out.getGreen(), in.getGreen()) << i << ", " << j;
            ASSERT_EQ (out.getBlue(), in.getBlue()) << i << ", " << j;
            const bool moves = warp.weights[(size_t)(j * 217 + i)] > 0.0f;
            ASSERT_EQ (out.getAlpha(), moves ? 255 : in.getAlpha()) << i << ", " << j;
        }
}

namespace
{
// The bent boot pixel by pixel, straight from the rule: a pixel of weight w > 0 (the mask's red, held back near the
// boot's upper edge while the lever leans toward the viewer) samples the boot at its own centre moved by w toward
// the rest mouth (221, 79) plus its offset from the projected mouth scaled by the inverse stretch factors, never
// above the upper edge (row 36) once below it; bilinear on the stored channels, opaque. Weight 0 keeps the pixel.
std::vector<juce::PixelARGB> warpedByTheRule (const Warp& warp, double c, juce::Point<float> stick)
{
    const int w = warp.boot.getWidth(), h = warp.boot.getHeight();
    const auto pose = leverPoseFor (stick.x, stick.y);
    const auto e1 = rotateWithLever (pose.direction, {1.0, 0.0, 0.0});
    const auto e2 = rotateWithLever (pose.direction, {0.0, 1.0, 0.0});
    const auto sx = (float)(1.0 / e1.x);
    const auto sy = (float)(kViewTiltSin / (e2.z * kViewTiltCos + e2.y * kViewTiltSin));
    const float lean = juce::jlimit (0.0f, 1.0f, stick.y);
    const auto hx = (float)(pose.holeX - 450.0), hy = (float)(pose.holeY - 590.0), cf = (float)c;

    std::vector<juce::PixelARGB> out;
    for (int j = 0; j < h; ++j)
    {
        const float row = ((float)(warp.origin.y + j) + 0.5f) / cf - 590.0f;
        const float strength = lean == 0.0f ? 1.0f : 1.0f - lean * (1.0f - smoothStep (36.0f, 126.0f, row));
        for (int i = 0; i < w; ++i)
        {
            const float weight = strength * warp.weights[(size_t)(j * w + i)];
            if (weight <= 0.0f)
            {
                out.push_back (pixelOf (warp.boot, i, j));
                continue;
            }
            const float column = ((float)(warp.origin.x + i) + 0.5f) / cf - 450.0f;
            const float xs = column + weight * ((column - hx) * sx + 221.0f - column);
            float ys = row + weight * ((row - hy) * sy + 79.0f - row);
            if (row >= 36.0f)
                ys = std::max (ys, 36.0f);
            const float u = juce::jlimit (0.0f, (float)(w - 1), (xs + 450.0f) * cf - (float)warp.origin.x - 0.5f);
            const float v = juce::jlimit (0.0f, (float)(h - 1), (ys + 590.0f) * cf - (float)warp.origin.y - 0.5f);
            const int x0 = (int)u, y0 = (int)v, x1 = std::min (x0 + 1, w - 1), y1 = std::min (y0 + 1, h - 1);
            const float fx = u - (float)x0, fy = v - (float)y0;
            juce::uint8 channels[3];
            for (int k = 0; k < 3; ++k)
            {
                auto at = [&] (int x, int y)
                {
                    const auto p = pixelOf (warp.boot, x, y);
                    return (float)(k == 0 ? p.getRed() : k == 1 ? p.getGreen() : p.getBlue());
                };
                const float top = at (x0, y0) + (at (x1, y0) - at (x0, y0)) * fx;
                const float bottom = at (x0, y1) + (at (x1, y1) - at (x0, y1)) * fx;
                channels[k] = (juce::uint8)juce::jlimit (0, 255, (int)(top + (bottom - top) * fy + 0.5f));
            }
            out.emplace_back (255, channels[0], channels[1], channels[2]);
        }
    }
    return out;
}
} // namespace

// Rubber that moves everywhere but the side rims, up to the rows just below the upper edge, with weights varying
// from pixel to pixel.
juce::Image upToTheEdgeMask (int w, int h)
{
    juce::Image mask (juce::Image::RGB, w, h, true);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const bool rim = i < w / 6 || i > w - w / 6;
            mask.setPixelAt (i, j, juce::Colour ((juce::uint8) (rim ? 0 : 90 + (i * 5 + j * 3) % 166), 0, 0));
        }
    return mask;
}

TEST (BootWarp, TiltedLeverBendsEveryPixelByTheRule)
{
    // A small boot at an eighth of an art pixel per pixel (58 by 55 pixels from (56, 73)), every gear and a point
    // mid-drag. Within one level per channel, for a faster warp that rounds in another order.
    constexpr double kSmall = 0.125;
    const juce::Point<float> positions[] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {0.0f, -1.0f}, {0.0f, 1.0f},
                                            {1.0f, -1.0f},  {1.0f, 1.0f},  {-0.4f, 0.6f}, {0.3f, 0.3f}};
    for (const auto stick : positions)
    {
        SCOPED_TRACE (testing::Message() << "stick at " << stick.x << ", " << stick.y);
        const Warp warp (58, 55, kSmall, stick, upToTheEdgeMask (58, 55));
        ASSERT_EQ (warp.origin.x, 56);
        ASSERT_EQ (warp.origin.y, 73);
        const auto expected = warpedByTheRule (warp, kSmall, stick);

        int moved = 0;
        for (int j = 0; j < 55; ++j)
            for (int i = 0; i < 58; ++i)
            {
                const auto want = expected[(size_t)(j * 58 + i)], got = pixelOf (warp.warped, i, j);
                moved += want.getNativeARGB() != pixelOf (warp.boot, i, j).getNativeARGB() ? 1 : 0;
                ASSERT_EQ (got.getAlpha(), want.getAlpha()) << i << ", " << j;
                ASSERT_NEAR (got.getRed(), want.getRed(), 1) << i << ", " << j;
                ASSERT_NEAR (got.getGreen(), want.getGreen(), 1) << i << ", " << j;
                ASSERT_NEAR (got.getBlue(), want.getBlue(), 1) << i << ", " << j;
            }
        EXPECT_GT (moved, 200) << "the fixture moves enough rubber to show the rule";
    }
}

TEST (BootWarp, LeaningTowardTheViewerHoldsTheRubberAtTheUpperEdge)
{
    // At gear 2 (gate y 1) rows down to art y 626 (boot row 36) keep their pixels; rows from art y 716 move fully.
    const Warp warp (217, 204, kDensity1, {-1.0f, 1.0f});

    auto artYOfRow = [] (int j) { return (276.0f + (float)j + 0.5f) / (float)kDensity1; };

    int kept = 0;
    for (int j = 0; artYOfRow (j) - 590.0f <= 36.0f; ++j)
        for (int i = 0; i < 217; ++i, ++kept)
            ASSERT_EQ (pixelOf (warp.warped, i, j).getNativeARGB(), pixelOf (warp.boot, i, j).getNativeARGB());
    EXPECT_GT (kept, 0);

    int differs = 0;
    for (int j = 0; j < 204; ++j)
        for (int i = 0; i < 217; ++i)
            if (artYOfRow (j) >= 716.0f && warp.weights[(size_t)(j * 217 + i)] > 0.0f &&
                pixelOf (warp.warped, i, j).getNativeARGB() != pixelOf (warp.boot, i, j).getNativeARGB())
                ++differs;
    EXPECT_GT (differs, 0);
}

// The boot the gate keeps at the window's pixels, on a grid that is the picture's own (a 720 pixel wide gate at
// scale 1 shows the @1x picture, at scale 2 the @2x one): the warp itself, colour for colour (the kept boot is
// opaque, so it holds the warp's stored channels). It is made again for another density, bent again in place when
// the stick moves, and left alone while nothing changes.
TEST (ShownBoot, IsTheWarpOnThePicturesOwnPixelsAndBendsOnlyWhenTheStickMoves)
{
    const auto boot1 = makeBoot (217, 204);
    const auto mask1 = makeMask (217, 204);
    const auto boot2 = makeBoot (433, 407);
    const auto mask2 = makeMask (433, 407);
    constexpr float gateArtScale = 720.0f / 1536.0f;

    const auto expectWarp = [] (const ShownBoot& shown, const Warp& expected)
    {
        const auto& picture = shown.picture();
        ASSERT_EQ (picture.getBounds(), expected.warped.getBounds());
        EXPECT_EQ (shown.deviceArea().getPosition(), juce::Point<int> (expected.origin.x, expected.origin.y));
        for (int j = 0; j < picture.getHeight(); ++j)
            for (int i = 0; i < picture.getWidth(); ++i)
            {
                const auto want = pixelOf (expected.warped, i, j);
                const auto got = picture.getPixelAt (i, j);
                ASSERT_TRUE (got.getRed() == want.getRed() && got.getGreen() == want.getGreen() &&
                             got.getBlue() == want.getBlue())
                    << i << ", " << j;
            }
    };

    ShownBoot shown;
    shown.update (boot1, mask1, kDensity1, {1.0f, {}}, gateArtScale, {-1.0f, -1.0f});
    expectWarp (shown, Warp (217, 204, kDensity1, {-1.0f, -1.0f}));

    // Same pictures, grid and stick: nothing is bent again (a mark left on moving rubber survives).
    auto picture = shown.picture();
    const auto* pixels = picture.getPixelData();
    picture.setPixelAt (108, 102, juce::Colours::magenta);
    shown.update (boot1, mask1, kDensity1, {1.0f, {}}, gateArtScale, {-1.0f, -1.0f});
    EXPECT_EQ (shown.picture().getPixelAt (108, 102), juce::Colours::magenta);

    // The stick moved: bent again in the same picture.
    shown.update (boot1, mask1, kDensity1, {1.0f, {}}, gateArtScale, {-0.5f, 0.0f});
    EXPECT_EQ (shown.picture().getPixelData(), pixels);
    expectWarp (shown, Warp (217, 204, kDensity1, {-0.5f, 0.0f}));

    // A window of twice the pixels, and the @2x pictures with it, the stick where it was: made again and bent.
    shown.update (boot2, mask2, kDensity2, {2.0f, {}}, gateArtScale, {-0.5f, 0.0f});
    expectWarp (shown, Warp (433, 407, kDensity2, {-0.5f, 0.0f}));
}
