#include "BootWarp.h"

#include "LeverProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#if TARNWICK_BOOT_WARP_SSE2
#include <emmintrin.h>
#endif

namespace tarnwickui
{
namespace
{
// The rest mouth (221, 79) and the row of the upper edge (36) in boot space, measured from the boot's corner.
constexpr float kRestMouthX = (float)(kRestHoleX - kBootArtX);
constexpr float kRestMouthY = (float)(kRestHoleY - kBootArtY);
constexpr float kUpperEdgeRow = kBootUpperEdgeY - (float)kBootArtY;
// Rows 90 art pixels below the upper edge and further move with the full mask weight when the lever leans toward
// the viewer.
constexpr float kFullStrengthRow = kUpperEdgeRow + 90.0f;
} // namespace

BootPixelOrigin bootPixelOrigin (double pixelsPerArtUnit)
{
    return {(int)std::floor (kBootArtX * pixelsPerArtUnit + 1.0e-9),
            (int)std::floor (kBootArtY * pixelsPerArtUnit + 1.0e-9)};
}

juce::Rectangle<float> bootTargetArea (BootPixelOrigin origin, int w, int h, double pixelsPerArtUnit, float artScale)
{
    const double c = pixelsPerArtUnit;
    return {(float)(origin.x / c) * artScale, (float)(origin.y / c) * artScale, (float)(w / c) * artScale,
            (float)(h / c) * artScale};
}

std::vector<float> bootWeightsFrom (const juce::Image& weightImage)
{
    const int w = weightImage.getWidth();
    const int h = weightImage.getHeight();
    std::vector<float> weights ((size_t)(w * h));

    const juce::Image::BitmapData pixels (weightImage, juce::Image::BitmapData::readOnly);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            weights[(size_t)(j * w + i)] = (float)pixels.getPixelColour (i, j).getRed() / 255.0f;

    return weights;
}

namespace
{
// One byte of a bilinear sample: the four neighbours' values and the fractions toward the second ones, rounded
// and limited to 0..255.
inline juce::uint8 bilinearByte (float c00, float c10, float c01, float c11, float fx, float fy)
{
    const float top = c00 + (c10 - c00) * fx;
    const float bottom = c01 + (c11 - c01) * fx;
    const float value = top + (bottom - top) * fy;
    return (juce::uint8)juce::jlimit (0, 255, (int)(value + 0.5f));
}

inline void bilinearPixelInline (const juce::uint8* p00,
                                 const juce::uint8* p10,
                                 const juce::uint8* p01,
                                 const juce::uint8* p11,
                                 float fx,
                                 float fy,
                                 juce::uint8* target)
{
#if TARNWICK_BOOT_WARP_SSE2
    // The same single-precision steps as bilinearByte, four bytes side by side.
    const __m128i zero = _mm_setzero_si128();
    const auto load = [zero] (const juce::uint8* p)
    {
        std::int32_t word;
        std::memcpy (&word, p, 4);
        const __m128i bytes = _mm_cvtsi32_si128 (word);
        return _mm_cvtepi32_ps (_mm_unpacklo_epi16 (_mm_unpacklo_epi8 (bytes, zero), zero));
    };
    const __m128 c00 = load (p00), c10 = load (p10), c01 = load (p01), c11 = load (p11);
    const __m128 vx = _mm_set1_ps (fx), vy = _mm_set1_ps (fy);
    const __m128 top = _mm_add_ps (c00, _mm_mul_ps (_mm_sub_ps (c10, c00), vx));
    const __m128 bottom = _mm_add_ps (c01, _mm_mul_ps (_mm_sub_ps (c11, c01), vx));
    const __m128 value = _mm_add_ps (top, _mm_mul_ps (_mm_sub_ps (bottom, top), vy));
    const __m128i rounded = _mm_cvttps_epi32 (_mm_add_ps (value, _mm_set1_ps (0.5f)));
    // Saturating packs limit to 0..255 as jlimit does.
    const __m128i packed = _mm_packus_epi16 (_mm_packs_epi32 (rounded, zero), zero);
    const std::int32_t word = _mm_cvtsi128_si32 (packed);
    std::memcpy (target, &word, 4);
#else
    for (int c = 0; c < 4; ++c)
        target[c] = bilinearByte (p00[c], p10[c], p01[c], p11[c], fx, fy);
#endif
}
// ARGB pixels into an RGB picture, dropping alpha (the pixels are opaque).
inline void copyWithoutAlpha (const juce::uint8* argb, juce::uint8* rgb, int count, int rgbStride)
{
    for (int k = 0; k < count; ++k, argb += 4, rgb += rgbStride)
    {
        rgb[juce::PixelRGB::indexR] = argb[juce::PixelARGB::indexR];
        rgb[juce::PixelRGB::indexG] = argb[juce::PixelARGB::indexG];
        rgb[juce::PixelRGB::indexB] = argb[juce::PixelARGB::indexB];
    }
}
// The boot picture being read: premultiplied ARGB pixels.
struct SourcePixels
{
    const juce::uint8* data;
    int lineStride;
    int maxX, maxY; // the last column and row
};

// One moved pixel: the source sampled at (x0 + fx, y0 + fy), the position already limited to the picture. The
// colour channels are as stored (premultiplied); alpha is not sampled: moved rubber is opaque.
inline void movePixel (const SourcePixels& source, int x0, int y0, float fx, float fy, juce::uint8* target)
{
    const int x1 = std::min (x0 + 1, source.maxX);
    const int y1 = std::min (y0 + 1, source.maxY);
    const juce::uint8* row0 = source.data + y0 * source.lineStride;
    const juce::uint8* row1 = source.data + y1 * source.lineStride;
    bilinearPixelInline (row0 + x0 * 4, row0 + x1 * 4, row1 + x0 * 4, row1 + x1 * 4, fx, fy, target);
    target[juce::PixelARGB::indexA] = 255;
}
} // namespace

void bilinearPixel (const juce::uint8* p00,
                    const juce::uint8* p10,
                    const juce::uint8* p01,
                    const juce::uint8* p11,
                    float fx,
                    float fy,
                    juce::uint8* target)
{
    bilinearPixelInline (p00, p10, p01, p11, fx, fy, target);
}

void bilinearPixelPlain (const juce::uint8* p00,
                         const juce::uint8* p10,
                         const juce::uint8* p01,
                         const juce::uint8* p11,
                         float fx,
                         float fy,
                         juce::uint8* target)
{
    for (int c = 0; c < 4; ++c)
        target[c] = bilinearByte (p00[c], p10[c], p01[c], p11[c], fx, fy);
}

namespace
{
// How the lever's pose bends the boot, in single precision as every sample has always been placed.
struct WarpGeometry
{
    float sx = 1.0f, sy = 1.0f; // how much the tilted rubber is foreshortened on the face, inverted: 1 and 1 at rest
    float leanTowardViewer = 0.0f;
    float hx = 0.0f, hy = 0.0f; // the lever's hole in boot space
    float cf = 1.0f;            // picture pixels per art pixel
    float maxU = 0.0f, maxV = 0.0f;
    // Boot space to source pixel coordinates: (boot + corner) * c - origin - 0.5, step by step as written.
    float cornerX = (float)kBootArtX, cornerY = (float)kBootArtY;
    float originX = 0.0f, originY = 0.0f;
    int originRow = 0;
    // Per column: the pixel centre's column in boot space, and how far full weight moves a sample from it. The
    // same single-precision expressions as per pixel, so every sample lands where it always did.
    std::vector<float> columns, columnShifts;
};

WarpGeometry warpGeometryFor (BootPixelOrigin origin, double pixelsPerArtUnit, juce::Point<float> stick, int w, int h)
{
    const auto pose = leverPoseFor ((double)stick.x, (double)stick.y);
    const auto e1 = rotateWithLever (pose.direction, {1.0, 0.0, 0.0});
    const auto e2 = rotateWithLever (pose.direction, {0.0, 1.0, 0.0});

    WarpGeometry g;
    g.sx = (float)(1.0 / e1.x);
    g.sy = (float)(1.0 / ((e2.z * kViewTiltCos + e2.y * kViewTiltSin) / kViewTiltSin));
    g.leanTowardViewer = juce::jlimit (0.0f, 1.0f, stick.y);
    g.hx = (float)(pose.holeX - kBootArtX);
    g.hy = (float)(pose.holeY - kBootArtY);
    g.cf = (float)pixelsPerArtUnit;
    g.maxU = (float)(w - 1);
    g.maxV = (float)(h - 1);
    g.originX = (float)origin.x;
    g.originY = (float)origin.y;
    g.originRow = origin.y;

    g.columns.resize ((size_t)w);
    g.columnShifts.resize ((size_t)w);
    for (int i = 0; i < w; ++i)
    {
        const float column = ((float)(origin.x + i) + 0.5f) / g.cf - g.cornerX;
        g.columns[(size_t)i] = column;
        g.columnShifts[(size_t)i] = (column - g.hx) * g.sx + kRestMouthX - column;
    }
    return g;
}

// What one row of the boot does: its row in boot space, how strongly it follows the lever, and how far full
// weight moves a sample down.
struct RowWarp
{
    float row;
    float strength;
    float rowShift;
    bool onTheFace; // rubber on the face never samples above the edge where it meets the face
};

RowWarp rowWarpFor (const WarpGeometry& g, int j)
{
    const float row = ((float)(g.originRow + j) + 0.5f) / g.cf - g.cornerY;
    const float strength = g.leanTowardViewer == 0.0f
                               ? 1.0f
                               : 1.0f - g.leanTowardViewer * (1.0f - smoothStep (kUpperEdgeRow, kFullStrengthRow, row));
    return {row, strength, (row - g.hy) * g.sy + kRestMouthY - row, row >= kUpperEdgeRow};
}

// One row of the pictures being written: the boot's own pixels, the warped row and, for an opaque boot, the row
// of its copy without alpha (null otherwise).
struct RowPixels
{
    const float* weights;
    const juce::uint8* in;
    juce::uint8* out;
    juce::uint8* opaqueOut;
    int opaqueStride;
};

// Writes pixel i sampled at source pixel (x0 + fx, y0 + fy), already limited to the picture.
inline void moveTo (const SourcePixels& source, const RowPixels& pixels, int i, int x0, int y0, float fx, float fy)
{
    juce::uint8* target = pixels.out + i * 4;
    movePixel (source, x0, y0, fx, fy, target);
    if (pixels.opaqueOut != nullptr)
        copyWithoutAlpha (target, pixels.opaqueOut + i * pixels.opaqueStride, 1, pixels.opaqueStride);
}

// Pixels that do not move are copied as they are, alpha included, a run at a time from i on. The opaque copy
// already holds the boot's own pixels wherever the mask is 0. Returns the first pixel that moves (or w).
inline int copyStillRun (const RowWarp& r, const RowPixels& pixels, int i, int w)
{
    const int runStart = i;
    while (i < w && r.strength * pixels.weights[i] <= 0.0f)
        ++i;
    if (i > runStart)
    {
        std::memcpy (pixels.out + runStart * 4, pixels.in + runStart * 4, (size_t)(i - runStart) * 4);
        if (pixels.opaqueOut != nullptr)
            for (int k = runStart; k < i; ++k)
                if (pixels.weights[k] > 0.0f)
                    copyWithoutAlpha (pixels.in + k * 4, pixels.opaqueOut + k * pixels.opaqueStride, 1,
                                      pixels.opaqueStride);
    }
    return i;
}

#if TARNWICK_BOOT_WARP_SSE2
// Moving pixels from i on, four at a time while all four move: the same operations as moveRun on each, side by
// side. Returns the first pixel not written.
inline int moveRunFourAtATime (
    const WarpGeometry& g, const RowWarp& r, const SourcePixels& source, const RowPixels& pixels, int i, int w)
{
    const __m128 strength4 = _mm_set1_ps (r.strength);
    const __m128 row4 = _mm_set1_ps (r.row), rowShift4 = _mm_set1_ps (r.rowShift);
    const __m128 edge4 = _mm_set1_ps (kUpperEdgeRow), zero4 = _mm_setzero_ps();
    const __m128 maxU4 = _mm_set1_ps (g.maxU), maxV4 = _mm_set1_ps (g.maxV), half4 = _mm_set1_ps (0.5f);
    const __m128 cf4 = _mm_set1_ps (g.cf);
    const __m128 cornerX4 = _mm_set1_ps (g.cornerX), cornerY4 = _mm_set1_ps (g.cornerY);
    const __m128 originX4 = _mm_set1_ps (g.originX), originY4 = _mm_set1_ps (g.originY);
    while (i + 4 <= w)
    {
        const __m128 weight4 = _mm_mul_ps (strength4, _mm_loadu_ps (pixels.weights + i));
        if (_mm_movemask_ps (_mm_cmple_ps (weight4, zero4)) != 0)
            break;

        const __m128 sampleX = _mm_add_ps (_mm_loadu_ps (g.columns.data() + i),
                                           _mm_mul_ps (weight4, _mm_loadu_ps (g.columnShifts.data() + i)));
        __m128 sampleY = _mm_add_ps (row4, _mm_mul_ps (weight4, rowShift4));
        if (r.onTheFace)
            sampleY = _mm_max_ps (sampleY, edge4);
        const __m128 u = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_add_ps (sampleX, cornerX4), cf4), originX4), half4);
        const __m128 v = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_add_ps (sampleY, cornerY4), cf4), originY4), half4);
        // Whole parts by truncation and what is left, as (int) u and u - (float) x0 give them.
        const __m128 uLimited = _mm_min_ps (_mm_max_ps (u, zero4), maxU4);
        const __m128 vLimited = _mm_min_ps (_mm_max_ps (v, zero4), maxV4);
        const __m128i x0 = _mm_cvttps_epi32 (uLimited), y0 = _mm_cvttps_epi32 (vLimited);
        alignas (16) std::int32_t xs[4], ys[4];
        alignas (16) float fxs[4], fys[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (xs), x0);
        _mm_store_si128 (reinterpret_cast<__m128i*> (ys), y0);
        _mm_store_ps (fxs, _mm_sub_ps (uLimited, _mm_cvtepi32_ps (x0)));
        _mm_store_ps (fys, _mm_sub_ps (vLimited, _mm_cvtepi32_ps (y0)));
        for (int k = 0; k < 4; ++k)
            moveTo (source, pixels, i + k, xs[k], ys[k], fxs[k], fys[k]);
        i += 4;
    }
    return i;
}
#endif

// Moving pixels from i on, one at a time, until one does not move. Returns the first pixel not written.
inline int
moveRun (const WarpGeometry& g, const RowWarp& r, const SourcePixels& source, const RowPixels& pixels, int i, int w)
{
    for (; i < w; ++i)
    {
        const float weight = r.strength * pixels.weights[i];
        if (weight <= 0.0f)
            break;

        const float sampleX = g.columns[(size_t)i] + weight * g.columnShifts[(size_t)i];
        float sampleY = r.row + weight * r.rowShift;
        if (r.onTheFace)
            sampleY = std::max (sampleY, kUpperEdgeRow);

        const float u = juce::jlimit (0.0f, g.maxU, (sampleX + g.cornerX) * g.cf - g.originX - 0.5f);
        const float v = juce::jlimit (0.0f, g.maxV, (sampleY + g.cornerY) * g.cf - g.originY - 0.5f);
        const int x0 = (int)u, y0 = (int)v;
        moveTo (source, pixels, i, x0, y0, u - (float)x0, v - (float)y0);
    }
    return i;
}

// One row: runs of still pixels copied, runs of moving ones resampled.
inline void
warpRow (const WarpGeometry& g, const RowWarp& r, const SourcePixels& source, const RowPixels& pixels, int w)
{
    int i = 0;
    while (i < w)
    {
        i = copyStillRun (r, pixels, i, w);
#if TARNWICK_BOOT_WARP_SSE2
        i = moveRunFourAtATime (g, r, source, pixels, i, w);
#endif
        i = moveRun (g, r, source, pixels, i, w);
    }
}
} // namespace

void warpBoot (const juce::Image& sourceArgb,
               const std::vector<float>& weights,
               BootPixelOrigin origin,
               double pixelsPerArtUnit,
               juce::Point<float> stick,
               juce::Image& warped,
               juce::Image* opaqueCopy)
{
    const int w = sourceArgb.getWidth();
    const int h = sourceArgb.getHeight();
    if (w <= 0 || h <= 0 || warped.getWidth() != w || warped.getHeight() != h || weights.size() < (size_t)(w * h))
        return;
    if (opaqueCopy != nullptr && (opaqueCopy->getBounds() != warped.getBounds() || !opaqueCopy->isRGB()))
        opaqueCopy = nullptr;

    const auto geometry = warpGeometryFor (origin, pixelsPerArtUnit, stick, w, h);

    const juce::Image::BitmapData src (sourceArgb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (warped, juce::Image::BitmapData::writeOnly);
    jassert (src.pixelStride == 4 && dst.pixelStride == 4);
    std::optional<juce::Image::BitmapData> opaque;
    if (opaqueCopy != nullptr)
        opaque.emplace (*opaqueCopy, juce::Image::BitmapData::readWrite);

    const SourcePixels source{src.data, src.lineStride, w - 1, h - 1};
    for (int j = 0; j < h; ++j)
    {
        const RowPixels pixels{weights.data() + (size_t)j * (size_t)w, src.getLinePointer (j), dst.getLinePointer (j),
                               opaque ? opaque->getLinePointer (j) : nullptr, opaque ? opaque->pixelStride : 0};
        warpRow (geometry, rowWarpFor (geometry, j), source, pixels, w);
    }
}

void BootWarpCache::update (const juce::Image& bootImage,
                            const juce::Image& weightImage,
                            double newPixelsPerArtUnit,
                            juce::Point<float> stick)
{
    if (source != &bootImage || pixelsPerArtUnit != newPixelsPerArtUnit)
    {
        *this = BootWarpCache{};
        source = &bootImage;
        pixelsPerArtUnit = newPixelsPerArtUnit;
        const auto origin = bootPixelOrigin (newPixelsPerArtUnit);
        originX = origin.x;
        originY = origin.y;
        sourceArgb = bootImage.convertedToFormat (juce::Image::ARGB);
        warped = juce::Image (juce::Image::ARGB, bootImage.getWidth(), bootImage.getHeight(), false);
        if (!bootImage.hasAlphaChannel())
            warpedOpaque = bootImage.convertedToFormat (juce::Image::RGB).createCopy();
        weights = bootWeightsFrom (weightImage);
        const auto w = (std::ptrdiff_t)bootImage.getWidth();
        for (int j = 0; j < bootImage.getHeight(); ++j)
        {
            const auto row = weights.begin() + j * w;
            if (std::any_of (row, row + w, [] (float v) { return v > 0.0f; }))
            {
                firstMovingRow = lastMovingRow < 0 ? j : firstMovingRow;
                lastMovingRow = j;
            }
        }
    }

    // Exact comparison on purpose: any change of the stick warps again, and not-a-number never matches.
    if (!(stick.x == warpedX && stick.y == warpedY))
    {
        warpedX = stick.x;
        warpedY = stick.y;
        warpBoot (sourceArgb, weights, {originX, originY}, pixelsPerArtUnit, stick, warped,
                  warpedOpaque.isValid() ? &warpedOpaque : nullptr);
    }
}
} // namespace tarnwickui
