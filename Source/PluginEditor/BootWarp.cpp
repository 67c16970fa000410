#include "BootWarp.h"

#include "LeverProjection.h"

#include <cmath>

namespace tarnwickui
{
namespace
{
// The boot picture's corner in art space, and the rest mouth and upper edge in boot space.
constexpr double kBootArtX = 450.0;
constexpr double kBootArtY = 590.0;
constexpr float kRestMouthX = 221.0f;
constexpr float kRestMouthY = 79.0f;
constexpr float kUpperEdgeRow = 36.0f;
// Rows this far below the upper edge move with the full mask weight when the lever leans toward the viewer.
constexpr float kFullStrengthRow = 126.0f;
} // namespace

BootPixelOrigin bootPixelOrigin (double pixelsPerArtUnit)
{
    return { (int) std::floor (kBootArtX * pixelsPerArtUnit + 1.0e-9),
             (int) std::floor (kBootArtY * pixelsPerArtUnit + 1.0e-9) };
}

juce::Rectangle<float> bootTargetArea (BootPixelOrigin origin, int w, int h, double pixelsPerArtUnit, float artScale)
{
    const double c = pixelsPerArtUnit;
    return { (float) (origin.x / c) * artScale,
             (float) (origin.y / c) * artScale,
             (float) (w / c) * artScale,
             (float) (h / c) * artScale };
}

std::vector<float> bootWeightsFrom (const juce::Image& weightImage)
{
    const int w = weightImage.getWidth();
    const int h = weightImage.getHeight();
    std::vector<float> weights ((size_t) (w * h));

    const juce::Image::BitmapData pixels (weightImage, juce::Image::BitmapData::readOnly);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            weights[(size_t) (j * w + i)] = (float) pixels.getPixelColour (i, j).getRed() / 255.0f;

    return weights;
}

void warpBoot (const juce::Image& sourceArgb,
               const std::vector<float>& weights,
               BootPixelOrigin origin,
               double pixelsPerArtUnit,
               juce::Point<float> stick,
               juce::Image& warped)
{
    const int w = sourceArgb.getWidth();
    const int h = sourceArgb.getHeight();
    if (w <= 0 || h <= 0 || warped.getWidth() != w || warped.getHeight() != h || weights.size() < (size_t) (w * h))
        return;

    const auto pose = leverPoseFor ((double) stick.x, (double) stick.y);
    const auto e1 = rotateWithLever (pose.direction, { 1.0, 0.0, 0.0 });
    const auto e2 = rotateWithLever (pose.direction, { 0.0, 1.0, 0.0 });

    // How much the tilted rubber is foreshortened on the face, inverted: 1 and 1 at rest.
    const auto sx = (float) (1.0 / e1.x);
    const auto sy = (float) (1.0 / ((e2.z * kViewTiltCos + e2.y * kViewTiltSin) / kViewTiltSin));

    const float leanTowardViewer = juce::jlimit (0.0f, 1.0f, stick.y);
    const auto hx = (float) (pose.holeX - kBootArtX);
    const auto hy = (float) (pose.holeY - kBootArtY);
    const auto cf = (float) pixelsPerArtUnit;

    const juce::Image::BitmapData src (sourceArgb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (warped, juce::Image::BitmapData::writeOnly);

    auto sourcePixel = [&] (int x, int y) -> const juce::PixelARGB&
    { return *reinterpret_cast<const juce::PixelARGB*> (src.getPixelPointer (x, y)); };

    for (int j = 0; j < h; ++j)
    {
        const float row = ((float) (origin.y + j) + 0.5f) / cf - (float) kBootArtY;
        const float strength =
            leanTowardViewer == 0.0f
                ? 1.0f
                : 1.0f - leanTowardViewer * (1.0f - smoothStep (kUpperEdgeRow, kFullStrengthRow, row));

        for (int i = 0; i < w; ++i)
        {
            auto& out = *reinterpret_cast<juce::PixelARGB*> (dst.getPixelPointer (i, j));
            const float weight = strength * weights[(size_t) (j * w + i)];

            if (weight <= 0.0f)
            {
                out = sourcePixel (i, j);
                continue;
            }

            const float column = ((float) (origin.x + i) + 0.5f) / cf - (float) kBootArtX;
            const float sampleX = column + weight * ((column - hx) * sx + kRestMouthX - column);
            float sampleY = row + weight * ((row - hy) * sy + kRestMouthY - row);
            if (row >= kUpperEdgeRow) // rubber on the face never samples above the edge where it meets the face
                sampleY = std::max (sampleY, kUpperEdgeRow);

            const float u =
                juce::jlimit (0.0f, (float) (w - 1), (sampleX + (float) kBootArtX) * cf - (float) origin.x - 0.5f);
            const float v =
                juce::jlimit (0.0f, (float) (h - 1), (sampleY + (float) kBootArtY) * cf - (float) origin.y - 0.5f);

            const int x0 = (int) u;
            const int x1 = std::min (x0 + 1, w - 1);
            const float fx = u - (float) x0;
            const int y0 = (int) v;
            const int y1 = std::min (y0 + 1, h - 1);
            const float fy = v - (float) y0;

            const auto& p00 = sourcePixel (x0, y0);
            const auto& p10 = sourcePixel (x1, y0);
            const auto& p01 = sourcePixel (x0, y1);
            const auto& p11 = sourcePixel (x1, y1);

            // Colour channels as stored (premultiplied); alpha is not sampled.
            auto channel = [&] (juce::uint8 (juce::PixelARGB::*get) () const noexcept) -> juce::uint8
            {
                const float top = (float) (p00.*get)() + ((float) (p10.*get)() - (float) (p00.*get)()) * fx;
                const float bottom = (float) (p01.*get)() + ((float) (p11.*get)() - (float) (p01.*get)()) * fx;
                const float value = top + (bottom - top) * fy;
                return (juce::uint8) juce::jlimit (0, 255, (int) (value + 0.5f));
            };

            out = juce::PixelARGB (255,
                                   channel (&juce::PixelARGB::getRed),
                                   channel (&juce::PixelARGB::getGreen),
                                   channel (&juce::PixelARGB::getBlue));
        }
    }
}

void BootWarpCache::update (const juce::Image& bootImage,
                            const juce::Image& weightImage,
                            double newPixelsPerArtUnit,
                            juce::Point<float> stick)
{
    if (source != &bootImage || pixelsPerArtUnit != newPixelsPerArtUnit)
    {
        *this = BootWarpCache {};
        source = &bootImage;
        pixelsPerArtUnit = newPixelsPerArtUnit;
        const auto origin = bootPixelOrigin (newPixelsPerArtUnit);
        originX = origin.x;
        originY = origin.y;
        sourceArgb = bootImage.convertedToFormat (juce::Image::ARGB);
        warped = juce::Image (juce::Image::ARGB, bootImage.getWidth(), bootImage.getHeight(), false);
        weights = bootWeightsFrom (weightImage);
    }

    // Exact comparison on purpose: any change of the stick warps again, and not-a-number never matches.
    if (! (stick.x == warpedX && stick.y == warpedY))
    {
        warpedX = stick.x;
        warpedY = stick.y;
        warpBoot (sourceArgb, weights, { originX, originY }, pixelsPerArtUnit, stick, warped);
    }
}
} // namespace tarnwickui
