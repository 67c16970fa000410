// The boot warp as drawn is a faster form of a plain model written pixel by pixel: every pixel it writes must be the
// model's, byte for byte, on the product's own boot at each density and on a made-up boot with alpha, at rest, in
// every gear and partway through moves. Bent onto opaque three-byte pixels, as the gate keeps its boot, it must hold
// the same colours after any sequence of moves.
#include <BinaryData.h>
#include <PluginEditor/BootWarp.h>
#include <PluginEditor/LeverProjection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

using namespace tarnwickui;

namespace
{
// The warp as first written: one pixel at a time, each colour channel through the same single-precision steps.
void modelWarp (const juce::Image& sourceArgb,
                const std::vector<float>& weights,
                BootPixelOrigin origin,
                double pixelsPerArtUnit,
                juce::Point<float> stick,
                juce::Image& warped)
{
    const int w = sourceArgb.getWidth();
    const int h = sourceArgb.getHeight();
    const auto pose = leverPoseFor ((double)stick.x, (double)stick.y);
    const auto e1 = rotateWithLever (pose.direction, {1.0, 0.0, 0.0});
    const auto e2 = rotateWithLever (pose.direction, {0.0, 1.0, 0.0});
    const auto sx = (float)(1.0 / e1.x);
    const auto sy = (float)(1.0 / ((e2.z * kViewTiltCos + e2.y * kViewTiltSin) / kViewTiltSin));
    const float lean = juce::jlimit (0.0f, 1.0f, stick.y);
    const auto hx = (float)(pose.holeX - 450.0);
    const auto hy = (float)(pose.holeY - 590.0);
    const auto cf = (float)pixelsPerArtUnit;

    // Premultiplied channels as stored, read and written straight.
    const juce::Image::BitmapData data (sourceArgb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (warped, juce::Image::BitmapData::writeOnly);
    const auto pixel = [&] (int x, int y)
    { return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y)); };

    for (int j = 0; j < h; ++j)
    {
        const float row = ((float)(origin.y + j) + 0.5f) / cf - 590.0f;
        const float strength = lean == 0.0f ? 1.0f : 1.0f - lean * (1.0f - smoothStep (36.0f, 126.0f, row));
        for (int i = 0; i < w; ++i)
        {
            const float weight = strength * weights[(size_t)(j * w + i)];
            auto& target = *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (i, j));
            if (weight <= 0.0f)
            {
                target = pixel (i, j);
                continue;
            }

            const float column = ((float)(origin.x + i) + 0.5f) / cf - 450.0f;
            const float sampleX = column + weight * ((column - hx) * sx + 221.0f - column);
            float sampleY = row + weight * ((row - hy) * sy + 79.0f - row);
            if (row >= 36.0f)
                sampleY = std::max (sampleY, 36.0f);
            const float u = juce::jlimit (0.0f, (float)(w - 1), (sampleX + 450.0f) * cf - (float)origin.x - 0.5f);
            const float v = juce::jlimit (0.0f, (float)(h - 1), (sampleY + 590.0f) * cf - (float)origin.y - 0.5f);
            const int x0 = (int)u, x1 = std::min (x0 + 1, w - 1);
            const int y0 = (int)v, y1 = std::min (y0 + 1, h - 1);
            const float fx = u - (float)x0, fy = v - (float)y0;

            const auto channel = [&] (juce::uint8 (juce::PixelARGB::*get)() const noexcept)
            {
                const float top = (float)(pixel (x0, y0).*get)() +
                                  ((float)(pixel (x1, y0).*get)() - (float)(pixel (x0, y0).*get)()) * fx;
                const float bottom = (float)(pixel (x0, y1).*get)() +
                                     ((float)(pixel (x1, y1).*get)() - (float)(pixel (x0, y1).*get)()) * fx;
                return (juce::uint8)juce::jlimit (0, 255, (int)(top + (bottom - top) * fy + 0.5f));
            };
            target = juce::PixelARGB (255, channel (&juce::PixelARGB::getRed), channel (&juce::PixelARGB::getGreen),
                                      channel (&juce::PixelARGB::getBlue));
        }
    }
}

juce::Image embeddedPicture (const char* name, int density)
{
    int size = 0;
    const auto resource = juce::String (name) + juce::String (density) + "x_png";
    const char* data = BinaryData::getNamedResource (resource.toRawUTF8(), size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t)size) : juce::Image();
}

// Premultiplied bytes, as the warp reads and writes them.
juce::uint32 rawPixel (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getNativeARGB();
}

// First pixel (as "x, y") where two pictures of one size differ, or an empty string.
std::string firstDifference (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (rawPixel (a, x, y) != rawPixel (b, x, y))
                return std::to_string (x) + ", " + std::to_string (y);
    return {};
}

// At rest, in every gear, on the bar, and partway into and out of slots in both halves of the gate.
const juce::Point<float> kStickPositions[] = {
    {0.0f, 0.0f},   {-1.0f, -1.0f}, {-1.0f, 1.0f}, {0.0f, -1.0f},   {0.0f, 1.0f}, {1.0f, -1.0f},
    {1.0f, 1.0f},   {-0.5f, 0.0f},  {1.0f, 0.0f},  {-1.0f, -0.55f}, {1.0f, 0.6f}, {0.0f, 0.45f},
    {-1.0f, 0.03f}, {0.35f, 0.0f},  {1.0f, -0.8f}, {0.0f, 0.999f},
};

TEST (BootWarpModel, ProductBootMatchesTheModelAtEveryDensity)
{
    for (int density = 1; density <= 3; ++density)
    {
        const auto boot = embeddedPicture ("boot", density).convertedToFormat (juce::Image::ARGB);
        const auto weights = bootWeightsFrom (embeddedPicture ("bootweight", density));
        const double c = embeddedPicture ("panel", density).getWidth() / 1536.0;
        const auto origin = bootPixelOrigin (c);
        ASSERT_TRUE (boot.isValid());

        for (const auto stick : kStickPositions)
        {
            juce::Image fast (juce::Image::ARGB, boot.getWidth(), boot.getHeight(), true);
            juce::Image model (juce::Image::ARGB, boot.getWidth(), boot.getHeight(), true);
            warpBoot (boot, weights, origin, c, stick, fast);
            modelWarp (boot, weights, origin, c, stick, model);
            ASSERT_EQ (firstDifference (fast, model), "") << "@" << density << "x at " << stick.toString();
        }
    }
}

TEST (BootWarpModel, BootWithAlphaAndAPatchyMaskMatchesTheModel)
{
    // Every kind of pixel (alpha and colours vary), and a mask whose zeros break the moving rubber into runs of
    // every length, so runs of four and single pixels both start and end everywhere.
    constexpr int w = 217, h = 204;
    juce::Image boot (juce::Image::ARGB, w, h, true);
    std::vector<float> weights ((size_t)(w * h));
    std::mt19937 random (13);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            boot.setPixelAt (i, j,
                             juce::Colour ((juce::uint8) (i * 5), (juce::uint8) (j * 3), (juce::uint8) (i + j),
                                           (juce::uint8) ((i * 7 + j * 11) % 256)));
            const bool hole = random() % 5 == 0;
            weights[(size_t)(j * w + i)] = hole ? 0.0f : (float)(random() % 256) / 255.0f;
        }

    const double c = 720.0 / 1536.0;
    for (const auto stick : kStickPositions)
    {
        juce::Image fast (juce::Image::ARGB, w, h, true), model (juce::Image::ARGB, w, h, true);
        warpBoot (boot, weights, bootPixelOrigin (c), c, stick, fast);
        modelWarp (boot, weights, bootPixelOrigin (c), c, stick, model);
        ASSERT_EQ (firstDifference (fast, model), "") << "at " << stick.toString();
    }
}

TEST (BootWarpModel, BilinearPixelAgreesWithThePlainForm)
{
    // Neighbours at the extremes and in between, fractions from 0 to just below 1.
    std::mt19937 random (7);
    const juce::uint8 extremes[] = {0, 1, 127, 128, 254, 255};
    for (int n = 0; n < 200000; ++n)
    {
        juce::uint8 p[4][4];
        for (auto& pixel : p)
            for (auto& byte : pixel)
                byte = n % 3 == 0 ? extremes[random() % 6] : (juce::uint8) (random() % 256);
        const float fx = n % 7 == 0 ? 0.0f : (float)(random() % 65536) / 65536.0f;
        const float fy = n % 11 == 0 ? 0.0f : (float)(random() % 65536) / 65536.0f;

        juce::uint8 fast[4], plain[4];
        bilinearPixel (p[0], p[1], p[2], p[3], fx, fy, fast);
        bilinearPixelPlain (p[0], p[1], p[2], p[3], fx, fy, plain);
        ASSERT_TRUE (std::equal (fast, fast + 4, plain)) << "case " << n;
    }
}

TEST (BootWarpModel, BendingOntoOpaquePixelsKeepsTheColoursOfEveryWarp)
{
    // The gate bends its opaque boot onto RGB pixels, three bytes each, over the unbent boot; the warp writes ARGB.
    // A mask that moves everything but the border, so that rows the lever's lean holds still (strength 0 in the
    // bottom half of the gate) come back to the boot's own pixels after a tilt.
    const auto boot = embeddedPicture ("boot", 1);
    ASSERT_FALSE (boot.hasAlphaChannel());
    const int w = boot.getWidth(), h = boot.getHeight();
    juce::Image mask (juce::Image::RGB, w, h, true);
    for (int j = 1; j < h - 1; ++j)
        for (int i = 1; i < w - 1; ++i)
            mask.setPixelAt (i, j, juce::Colour ((juce::uint8) (40 + (i * j) % 216), 0, 0));

    const double c = 720.0 / 1536.0;
    const auto weights = bootWeightsFrom (mask);
    const auto origin = bootPixelOrigin (c);
    const BootSource source (boot, weights, c);
    BootRaster raster (source, (float)c, {}, {origin.x, origin.y, w, h});
    const auto rest = boot.convertedToFormat (juce::Image::RGB);
    auto bent = rest.createCopy();
    const auto argb = boot.convertedToFormat (juce::Image::ARGB);
    for (const auto stick : {juce::Point<float> (-1.0f, -1.0f),
                             {-1.0f, 1.0f},
                             {0.0f, 0.0f},
                             {1.0f, -0.5f},
                             {1.0f, 1.0f},
                             {1.0f, 0.5f},
                             {-1.0f, -1.0f},
                             {0.0f, 1.0f}})
    {
        {
            const juce::Image::BitmapData restPixels (rest, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData out (bent, juce::Image::BitmapData::readWrite);
            raster.bend (source, stick, restPixels, out);
        }
        juce::Image warped (juce::Image::ARGB, w, h, true);
        warpBoot (argb, weights, origin, c, stick, warped);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ (bent.getPixelAt (x, y), warped.getPixelAt (x, y))
                    << x << ", " << y << " at " << stick.toString();
    }
}

TEST (BootWarpModel, EveryFormOfTheBendGivesTheSameBytes)
{
    // The @3x boot on the pixels of a 1050 by 700 window at display scale 2 (not the picture's own, and half a
    // pixel off them), into RGB as the gate keeps it and into ARGB: eight pixels at a time (on a processor with
    // AVX2) and four at a time must agree byte for byte.
    const auto boot = embeddedPicture ("boot", 3);
    const double c = embeddedPicture ("panel", 3).getWidth() / 1536.0;
    const BootSource source (boot, bootWeightsFrom (embeddedPicture ("bootweight", 3)), c);
    const float gridScale = 1050.0f / 1536.0f * 2.0f;
    const juce::Rectangle<int> area (612, 806, 626, 590);
    BootRaster raster (source, gridScale, {0.5f, 0.25f}, area);
    ASSERT_FALSE (raster.movingArea().isEmpty());

    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
    {
        juce::Image rest (format, area.getWidth(), area.getHeight(), false);
        rest.clear (rest.getBounds(), juce::Colours::darkolivegreen);
        auto fastest = rest.createCopy(), fourAtATime = rest.createCopy();
        for (const auto stick : kStickPositions)
        {
            {
                const juce::Image::BitmapData restPixels (rest, juce::Image::BitmapData::readOnly);
                const juce::Image::BitmapData a (fastest, juce::Image::BitmapData::readWrite);
                const juce::Image::BitmapData b (fourAtATime, juce::Image::BitmapData::readWrite);
                raster.bend (source, stick, restPixels, a, BootRaster::BendForm::fastest);
                raster.bend (source, stick, restPixels, b, BootRaster::BendForm::fourAtATime);
            }
            const juce::Image::BitmapData a (fastest, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData b (fourAtATime, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < area.getHeight(); ++y)
                ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t)(a.pixelStride * a.width)),
                           0)
                    << "row " << y << " at " << stick.toString();
        }
    }
}
} // namespace
