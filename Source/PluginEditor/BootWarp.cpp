#include "BootWarp.h"

#include "LeverProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if TARNWICK_BOOT_WARP_SSE2
#include <emmintrin.h>
#endif
#if TARNWICK_BOOT_WARP_AVX2
#include <ProcessorFeatures.h>
#include <immintrin.h>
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

#if TARNWICK_BOOT_WARP_SSE2
// The same single-precision steps as bilinearByte, four bytes side by side, from the four pixels as floats.
inline void bilinearFloats (__m128 c00, __m128 c10, __m128 c01, __m128 c11, float fx, float fy, juce::uint8* target)
{
    const __m128 vx = _mm_set1_ps (fx), vy = _mm_set1_ps (fy);
    const __m128 top = _mm_add_ps (c00, _mm_mul_ps (_mm_sub_ps (c10, c00), vx));
    const __m128 bottom = _mm_add_ps (c01, _mm_mul_ps (_mm_sub_ps (c11, c01), vx));
    const __m128 value = _mm_add_ps (top, _mm_mul_ps (_mm_sub_ps (bottom, top), vy));
    const __m128i rounded = _mm_cvttps_epi32 (_mm_add_ps (value, _mm_set1_ps (0.5f)));
    // Saturating packs limit to 0..255 as jlimit does.
    const __m128i zero = _mm_setzero_si128();
    const __m128i packed = _mm_packus_epi16 (_mm_packs_epi32 (rounded, zero), zero);
    const std::int32_t word = _mm_cvtsi128_si32 (packed);
    std::memcpy (target, &word, 4);
}

inline __m128 pixelFloats (const juce::uint8* p)
{
    std::int32_t word;
    std::memcpy (&word, p, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps (_mm_unpacklo_epi16 (_mm_unpacklo_epi8 (_mm_cvtsi32_si128 (word), zero), zero));
}
#endif

inline void bilinearPixelInline (const juce::uint8* p00,
                                 const juce::uint8* p10,
                                 const juce::uint8* p01,
                                 const juce::uint8* p11,
                                 float fx,
                                 float fy,
                                 juce::uint8* target)
{
#if TARNWICK_BOOT_WARP_SSE2
    bilinearFloats (pixelFloats (p00), pixelFloats (p10), pixelFloats (p01), pixelFloats (p11), fx, fy, target);
#else
    for (int c = 0; c < 4; ++c)
        target[c] = bilinearByte (p00[c], p10[c], p01[c], p11[c], fx, fy);
#endif
}

// A pixel and its right neighbour, both read at once (the padded source always has the neighbour).
inline void bilinearPairs (const juce::uint8* row0, const juce::uint8* row1, float fx, float fy, juce::uint8* target)
{
#if TARNWICK_BOOT_WARP_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (row0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (row1)), zero);
    bilinearFloats (_mm_cvtepi32_ps (_mm_unpacklo_epi16 (top, zero)), _mm_cvtepi32_ps (_mm_unpackhi_epi16 (top, zero)),
                    _mm_cvtepi32_ps (_mm_unpacklo_epi16 (bottom, zero)),
                    _mm_cvtepi32_ps (_mm_unpackhi_epi16 (bottom, zero)), fx, fy, target);
#else
    bilinearPixelInline (row0, row0 + 4, row1, row1 + 4, fx, fy, target);
#endif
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

//==============================================================================
BootSource::BootSource (const juce::Image& boot, std::vector<float> maskWeights, double c)
    : picture (boot)
    , weights (std::move (maskWeights))
    , origin (bootPixelOrigin (c))
    , pixelsPerArtUnit (c)
{
    if (weights.size() < (size_t)(picture.width * picture.height))
        weights.assign ((size_t)(picture.width * picture.height), 0.0f);
}

namespace
{
// The mask's weight at a point of the boot picture (its pixel coordinates), sampled bilinearly: at a pixel centre
// exactly that pixel's weight.
float weightAt (const BootSource& s, float u, float v)
{
    const int width = s.picture.width, height = s.picture.height;
    u = juce::jlimit (0.0f, (float)(width - 1), u);
    v = juce::jlimit (0.0f, (float)(height - 1), v);
    const int x0 = (int)u, y0 = (int)v;
    const int x1 = std::min (x0 + 1, width - 1), y1 = std::min (y0 + 1, height - 1);
    const float fx = u - (float)x0, fy = v - (float)y0;
    const auto w = [&s, width] (int x, int y) { return s.weights[(size_t)(y * width + x)]; };
    const float top = w (x0, y0) + (w (x1, y0) - w (x0, y0)) * fx;
    const float bottom = w (x0, y1) + (w (x1, y1) - w (x0, y1)) * fx;
    return top + (bottom - top) * fy;
}
} // namespace

BootRaster::BootRaster (const BootSource& source,
                        float gridPixelsPerArtUnit_,
                        juce::Point<float> gridArtOrigin,
                        juce::Rectangle<int> area_)
    : gridArea (area_)
    , gridPixelsPerArtUnit (gridPixelsPerArtUnit_)
{
    const int w = gridArea.getWidth(), h = gridArea.getHeight();
    if (!source.isValid() || w <= 0 || h <= 0 || !(gridPixelsPerArtUnit > 0.0f))
    {
        gridArea = {};
        return;
    }

    // Grid pixel centres in boot space, and in the boot picture's pixels (where its weights are read). On the
    // picture's own grid the latter are exactly the picture's pixels.
    const float f = gridPixelsPerArtUnit;
    const auto pictureToGrid = (float)(source.pixelsPerArtUnit / (double)f);
    columns.resize ((size_t)w);
    rows.resize ((size_t)h);
    columnShifts.resize ((size_t)w);
    std::vector<float> pictureColumns ((size_t)w), pictureRows ((size_t)h);
    for (int i = 0; i < w; ++i)
    {
        const float centre = (float)(gridArea.getX() + i) + 0.5f - gridArtOrigin.x;
        columns[(size_t)i] = centre / f - (float)kBootArtX;
        pictureColumns[(size_t)i] = centre * pictureToGrid - 0.5f - (float)source.origin.x;
    }
    for (int j = 0; j < h; ++j)
    {
        const float centre = (float)(gridArea.getY() + j) + 0.5f - gridArtOrigin.y;
        rows[(size_t)j] = centre / f - (float)kBootArtY;
        pictureRows[(size_t)j] = centre * pictureToGrid - 0.5f - (float)source.origin.y;
    }

    weights.resize ((size_t)(w * h));
    firstMoving.assign ((size_t)h, w);
    endMoving.assign ((size_t)h, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const float weight = weightAt (source, pictureColumns[(size_t)i], pictureRows[(size_t)j]);
            weights[(size_t)(j * w + i)] = weight;
            if (weight > 0.0f)
            {
                firstMoving[(size_t)j] = std::min (firstMoving[(size_t)j], i);
                endMoving[(size_t)j] = i + 1;
                moving = moving.isEmpty() ? juce::Rectangle<int> (i, j, 1, 1)
                                          : moving.getUnion (juce::Rectangle<int> (i, j, 1, 1));
            }
        }
    moving += gridArea.getPosition();
}

namespace
{
// How the lever's pose bends the boot, in single precision as every sample has always been placed.
struct BendGeometry
{
    float sx = 1.0f, sy = 1.0f; // how much the tilted rubber is foreshortened on the face, inverted: 1 and 1 at rest
    float leanTowardViewer = 0.0f;
    float hx = 0.0f, hy = 0.0f; // the lever's hole in boot space
    float cf = 1.0f;            // picture pixels per art pixel
    float maxU = 0.0f, maxV = 0.0f;
    // Boot space to source pixel coordinates: (boot + corner) * c - origin - 0.5, step by step as written.
    float cornerX = (float)kBootArtX, cornerY = (float)kBootArtY;
    float originX = 0.0f, originY = 0.0f;
};

BendGeometry bendGeometryFor (const BootSource& source, juce::Point<float> stick)
{
    const auto pose = leverPoseFor ((double)stick.x, (double)stick.y);
    const auto e1 = rotateWithLever (pose.direction, {1.0, 0.0, 0.0});
    const auto e2 = rotateWithLever (pose.direction, {0.0, 1.0, 0.0});

    BendGeometry g;
    g.sx = (float)(1.0 / e1.x);
    g.sy = (float)(1.0 / ((e2.z * kViewTiltCos + e2.y * kViewTiltSin) / kViewTiltSin));
    g.leanTowardViewer = juce::jlimit (0.0f, 1.0f, stick.y);
    g.hx = (float)(pose.holeX - kBootArtX);
    g.hy = (float)(pose.holeY - kBootArtY);
    g.cf = (float)source.pixelsPerArtUnit;
    g.maxU = (float)(source.picture.width - 1);
    g.maxV = (float)(source.picture.height - 1);
    g.originX = (float)source.origin.x;
    g.originY = (float)source.origin.y;
    return g;
}

// What one row does: its row in boot space, how strongly it follows the lever, and how far full weight moves a
// sample down.
struct RowBend
{
    float row;
    float strength;
    float rowShift;
    bool onTheFace; // rubber on the face never samples above the edge where it meets the face
};

RowBend rowBendFor (const BendGeometry& g, float row)
{
    const float strength = g.leanTowardViewer == 0.0f
                               ? 1.0f
                               : 1.0f - g.leanTowardViewer * (1.0f - smoothStep (kUpperEdgeRow, kFullStrengthRow, row));
    return {row, strength, (row - g.hy) * g.sy + kRestMouthY - row, row >= kUpperEdgeRow};
}

// One row being written: the weights, and the unbent and the written pixels from the row's first pixel.
struct RowPixels
{
    const float* weights;
    const juce::uint8* rest;
    juce::uint8* out;
};

// An opaque pixel from four ARGB bytes (alpha not read) into an ARGB (4 bytes) or RGB (3 bytes) picture.
template <int PixelSize> inline void putPixel (juce::uint8* target, const juce::uint8* argb)
{
    if constexpr (PixelSize == 4)
    {
        std::memcpy (target, argb, 4);
        target[juce::PixelARGB::indexA] = 255;
    }
    else
    {
        target[juce::PixelRGB::indexR] = argb[juce::PixelARGB::indexR];
        target[juce::PixelRGB::indexG] = argb[juce::PixelARGB::indexG];
        target[juce::PixelRGB::indexB] = argb[juce::PixelARGB::indexB];
    }
}

// The source sampled at (u, v), both already limited to the picture, into pixel i of the row.
template <int PixelSize>
inline void sampleInto (const juce::Image::BitmapData& source, const RowPixels& pixels, int i, float u, float v)
{
    const int x0 = (int)u, y0 = (int)v;
    const juce::uint8* row0 = source.getLinePointer (y0) + x0 * 4;
    juce::uint8 argb[4];
    bilinearPairs (row0, row0 + source.lineStride, u - (float)x0, v - (float)y0, argb);
    putPixel<PixelSize> (pixels.out + i * PixelSize, argb);
}

// Pixels of weight 0 are left alone and those this lean holds still take the unbent pixel, a run at a time from i
// on. Returns the first pixel that moves (or end).
template <int PixelSize> inline int stillRun (const RowBend& r, const RowPixels& pixels, int i, int end)
{
    while (i < end && r.strength * pixels.weights[i] <= 0.0f)
    {
        if (pixels.weights[i] > 0.0f)
            std::memcpy (pixels.out + i * PixelSize, pixels.rest + i * PixelSize, (size_t)PixelSize);
        ++i;
    }
    return i;
}

#if TARNWICK_BOOT_WARP_SSE2
// The bilinear sum of one pixel's four neighbours (a pixel and its right neighbour from each of two rows) as in
// bilinearFloats, left as 32-bit integers before packing.
inline __m128i bilinearSum (const juce::uint8* row0, const juce::uint8* row1, __m128 fx, __m128 fy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (row0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (row1)), zero);
    const __m128 c00 = _mm_cvtepi32_ps (_mm_unpacklo_epi16 (top, zero));
    const __m128 c10 = _mm_cvtepi32_ps (_mm_unpackhi_epi16 (top, zero));
    const __m128 c01 = _mm_cvtepi32_ps (_mm_unpacklo_epi16 (bottom, zero));
    const __m128 c11 = _mm_cvtepi32_ps (_mm_unpackhi_epi16 (bottom, zero));
    const __m128 upper = _mm_add_ps (c00, _mm_mul_ps (_mm_sub_ps (c10, c00), fx));
    const __m128 lower = _mm_add_ps (c01, _mm_mul_ps (_mm_sub_ps (c11, c01), fx));
    const __m128 value = _mm_add_ps (upper, _mm_mul_ps (_mm_sub_ps (lower, upper), fy));
    return _mm_cvttps_epi32 (_mm_add_ps (value, _mm_set1_ps (0.5f)));
}

// Moving pixels from i on, four at a time while all four move: the same operations as moveRun on each, side by
// side, and the four written together. Returns the first pixel not written.
template <int PixelSize>
inline int moveRunFourAtATime (const BendGeometry& g,
                               const RowBend& r,
                               const float* columns,
                               const float* columnShifts,
                               const juce::Image::BitmapData& source,
                               const RowPixels& pixels,
                               int i,
                               int end)
{
    const __m128 strength4 = _mm_set1_ps (r.strength);
    const __m128 row4 = _mm_set1_ps (r.row), rowShift4 = _mm_set1_ps (r.rowShift);
    const __m128 edge4 = _mm_set1_ps (kUpperEdgeRow), zero4 = _mm_setzero_ps();
    const __m128 maxU4 = _mm_set1_ps (g.maxU), maxV4 = _mm_set1_ps (g.maxV), half4 = _mm_set1_ps (0.5f);
    const __m128 cf4 = _mm_set1_ps (g.cf);
    const __m128 cornerX4 = _mm_set1_ps (g.cornerX), cornerY4 = _mm_set1_ps (g.cornerY);
    const __m128 originX4 = _mm_set1_ps (g.originX), originY4 = _mm_set1_ps (g.originY);
    const __m128i opaque = _mm_set1_epi32 ((int)(0xffu << (8 * juce::PixelARGB::indexA)));
    const juce::uint8* data = source.data;
    const int stride = source.lineStride;
    while (i + 4 <= end)
    {
        const __m128 weight4 = _mm_mul_ps (strength4, _mm_loadu_ps (pixels.weights + i));
        if (_mm_movemask_ps (_mm_cmple_ps (weight4, zero4)) != 0)
            break;

        const __m128 sampleX =
            _mm_add_ps (_mm_loadu_ps (columns + i), _mm_mul_ps (weight4, _mm_loadu_ps (columnShifts + i)));
        __m128 sampleY = _mm_add_ps (row4, _mm_mul_ps (weight4, rowShift4));
        if (r.onTheFace)
            sampleY = _mm_max_ps (sampleY, edge4);
        const __m128 u = _mm_min_ps (
            _mm_max_ps (_mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_add_ps (sampleX, cornerX4), cf4), originX4), half4),
                        zero4),
            maxU4);
        const __m128 v = _mm_min_ps (
            _mm_max_ps (_mm_sub_ps (_mm_sub_ps (_mm_mul_ps (_mm_add_ps (sampleY, cornerY4), cf4), originY4), half4),
                        zero4),
            maxV4);
        // Whole parts by truncation and what is left, as (int) u and u - (float) x0 give them.
        const __m128i x0 = _mm_cvttps_epi32 (u), y0 = _mm_cvttps_epi32 (v);
        const __m128 fx = _mm_sub_ps (u, _mm_cvtepi32_ps (x0)), fy = _mm_sub_ps (v, _mm_cvtepi32_ps (y0));
        alignas (16) std::int32_t xs[4], ys[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (xs), x0);
        _mm_store_si128 (reinterpret_cast<__m128i*> (ys), y0);

        const auto at = [&] (int k) { return data + ys[k] * stride + xs[k] * 4; };
        const __m128i s0 =
            bilinearSum (at (0), at (0) + stride, _mm_shuffle_ps (fx, fx, 0x00), _mm_shuffle_ps (fy, fy, 0x00));
        const __m128i s1 =
            bilinearSum (at (1), at (1) + stride, _mm_shuffle_ps (fx, fx, 0x55), _mm_shuffle_ps (fy, fy, 0x55));
        const __m128i s2 =
            bilinearSum (at (2), at (2) + stride, _mm_shuffle_ps (fx, fx, 0xaa), _mm_shuffle_ps (fy, fy, 0xaa));
        const __m128i s3 =
            bilinearSum (at (3), at (3) + stride, _mm_shuffle_ps (fx, fx, 0xff), _mm_shuffle_ps (fy, fy, 0xff));
        // Saturating packs limit to 0..255 as jlimit does; then every alpha is made opaque.
        const __m128i four =
            _mm_or_si128 (_mm_packus_epi16 (_mm_packs_epi32 (s0, s1), _mm_packs_epi32 (s2, s3)), opaque);

        juce::uint8* target = pixels.out + i * PixelSize;
        if constexpr (PixelSize == 4)
        {
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (target), four);
        }
        else
        {
            alignas (16) juce::uint8 argb[16];
            _mm_store_si128 (reinterpret_cast<__m128i*> (argb), four);
            for (int k = 0; k < 4; ++k)
                putPixel<3> (target + k * 3, argb + k * 4);
        }
        i += 4;
    }
    return i;
}
#endif

// Moving pixels from i on, one at a time, until one does not move. Returns the first pixel not written.
template <int PixelSize>
inline int moveRun (const BendGeometry& g,
                    const RowBend& r,
                    const float* columns,
                    const float* columnShifts,
                    const juce::Image::BitmapData& source,
                    const RowPixels& pixels,
                    int i,
                    int end)
{
    for (; i < end; ++i)
    {
        const float weight = r.strength * pixels.weights[i];
        if (weight <= 0.0f)
            break;

        const float sampleX = columns[i] + weight * columnShifts[i];
        float sampleY = r.row + weight * r.rowShift;
        if (r.onTheFace)
            sampleY = std::max (sampleY, kUpperEdgeRow);

        const float u = juce::jlimit (0.0f, g.maxU, (sampleX + g.cornerX) * g.cf - g.originX - 0.5f);
        const float v = juce::jlimit (0.0f, g.maxV, (sampleY + g.cornerY) * g.cf - g.originY - 0.5f);
        sampleInto<PixelSize> (source, pixels, i, u, v);
    }
    return i;
}

#if TARNWICK_BOOT_WARP_AVX2
// Two pixels' bilinear sums side by side, pixel a in the low half: as bilinearSum, on eight lanes.
__attribute__ ((target ("avx2"))) inline __m256i
bilinearSumPair (const juce::uint8* a, const juce::uint8* b, int stride, __m256 fx, __m256 fy)
{
    // Each row: a's pixel and its neighbour, b's pixel and its neighbour, as a00 b00 a10 b10.
    const __m128i top = _mm_unpacklo_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a)),
                                            _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (b)));
    const __m128i bottom = _mm_unpacklo_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a + stride)),
                                               _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (b + stride)));
    const __m256 c00 = _mm256_cvtepi32_ps (_mm256_cvtepu8_epi32 (top));
    const __m256 c10 = _mm256_cvtepi32_ps (_mm256_cvtepu8_epi32 (_mm_srli_si128 (top, 8)));
    const __m256 c01 = _mm256_cvtepi32_ps (_mm256_cvtepu8_epi32 (bottom));
    const __m256 c11 = _mm256_cvtepi32_ps (_mm256_cvtepu8_epi32 (_mm_srli_si128 (bottom, 8)));
    const __m256 upper = _mm256_add_ps (c00, _mm256_mul_ps (_mm256_sub_ps (c10, c00), fx));
    const __m256 lower = _mm256_add_ps (c01, _mm256_mul_ps (_mm256_sub_ps (c11, c01), fx));
    const __m256 value = _mm256_add_ps (upper, _mm256_mul_ps (_mm256_sub_ps (lower, upper), fy));
    return _mm256_cvttps_epi32 (_mm256_add_ps (value, _mm256_set1_ps (0.5f)));
}

// Moving pixels from i on, eight at a time while all eight move: the same operations as moveRun on each, eight and
// two side by side. Returns the first pixel not written.
template <int PixelSize>
__attribute__ ((target ("avx2"))) int moveRunEightAtATime (const BendGeometry& g,
                                                           const RowBend& r,
                                                           const float* columns,
                                                           const float* columnShifts,
                                                           const juce::Image::BitmapData& source,
                                                           const RowPixels& pixels,
                                                           int i,
                                                           int end)
{
    const __m256 strength8 = _mm256_set1_ps (r.strength);
    const __m256 row8 = _mm256_set1_ps (r.row), rowShift8 = _mm256_set1_ps (r.rowShift);
    const __m256 edge8 = _mm256_set1_ps (kUpperEdgeRow), zero8 = _mm256_setzero_ps();
    const __m256 maxU8 = _mm256_set1_ps (g.maxU), maxV8 = _mm256_set1_ps (g.maxV), half8 = _mm256_set1_ps (0.5f);
    const __m256 cf8 = _mm256_set1_ps (g.cf);
    const __m256 cornerX8 = _mm256_set1_ps (g.cornerX), cornerY8 = _mm256_set1_ps (g.cornerY);
    const __m256 originX8 = _mm256_set1_ps (g.originX), originY8 = _mm256_set1_ps (g.originY);
    const __m256i opaque = _mm256_set1_epi32 ((int)(0xffu << (8 * juce::PixelARGB::indexA)));
    const __m256i stride8 = _mm256_set1_epi32 (source.lineStride);
    // Pixel k's fractions in lanes 0-3 and pixel k + 1's in lanes 4-7.
    const __m256i pairs[4] = {_mm256_setr_epi32 (0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32 (2, 2, 2, 2, 3, 3, 3, 3),
                              _mm256_setr_epi32 (4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32 (6, 6, 6, 6, 7, 7, 7, 7)};
    // After the packs, the pixels lie as 0 2 4 6 | 1 3 5 7.
    const __m256i inOrder = _mm256_setr_epi32 (0, 4, 1, 5, 2, 6, 3, 7);
    // Within each half: the four ARGB pixels' colour bytes in RGB order, then nothing.
    alignas (32) std::int8_t rgbOrder[32];
    for (int half = 0; half < 2; ++half)
        for (int b = 0; b < 16; ++b)
        {
            const int pixel = b / 3, channel = b % 3;
            const int from = channel == juce::PixelRGB::indexR   ? juce::PixelARGB::indexR
                             : channel == juce::PixelRGB::indexG ? juce::PixelARGB::indexG
                                                                 : juce::PixelARGB::indexB;
            rgbOrder[half * 16 + b] = (std::int8_t) (b < 12 ? pixel * 4 + from : -1);
        }
    const __m256i toRgb = _mm256_load_si256 (reinterpret_cast<const __m256i*> (rgbOrder));
    const juce::uint8* data = source.data;
    while (i + 8 <= end)
    {
        const __m256 weight8 = _mm256_mul_ps (strength8, _mm256_loadu_ps (pixels.weights + i));
        if (_mm256_movemask_ps (_mm256_cmp_ps (weight8, zero8, _CMP_LE_OQ)) != 0)
            break;

        const __m256 sampleX =
            _mm256_add_ps (_mm256_loadu_ps (columns + i), _mm256_mul_ps (weight8, _mm256_loadu_ps (columnShifts + i)));
        __m256 sampleY = _mm256_add_ps (row8, _mm256_mul_ps (weight8, rowShift8));
        if (r.onTheFace)
            sampleY = _mm256_max_ps (sampleY, edge8);
        const __m256 u = _mm256_min_ps (
            _mm256_max_ps (
                _mm256_sub_ps (_mm256_sub_ps (_mm256_mul_ps (_mm256_add_ps (sampleX, cornerX8), cf8), originX8), half8),
                zero8),
            maxU8);
        const __m256 v = _mm256_min_ps (
            _mm256_max_ps (
                _mm256_sub_ps (_mm256_sub_ps (_mm256_mul_ps (_mm256_add_ps (sampleY, cornerY8), cf8), originY8), half8),
                zero8),
            maxV8);
        const __m256i x0 = _mm256_cvttps_epi32 (u), y0 = _mm256_cvttps_epi32 (v);
        const __m256 fx = _mm256_sub_ps (u, _mm256_cvtepi32_ps (x0)), fy = _mm256_sub_ps (v, _mm256_cvtepi32_ps (y0));
        alignas (32) std::int32_t offsets[8];
        _mm256_store_si256 (reinterpret_cast<__m256i*> (offsets),
                            _mm256_add_epi32 (_mm256_mullo_epi32 (y0, stride8), _mm256_slli_epi32 (x0, 2)));

        __m256i sums[4];
        for (int k = 0; k < 4; ++k)
            sums[k] =
                bilinearSumPair (data + offsets[2 * k], data + offsets[2 * k + 1], source.lineStride,
                                 _mm256_permutevar8x32_ps (fx, pairs[k]), _mm256_permutevar8x32_ps (fy, pairs[k]));
        // Saturating packs limit to 0..255 as jlimit does; then every alpha is made opaque.
        const __m256i eight =
            _mm256_or_si256 (_mm256_permutevar8x32_epi32 (_mm256_packus_epi16 (_mm256_packs_epi32 (sums[0], sums[1]),
                                                                               _mm256_packs_epi32 (sums[2], sums[3])),
                                                          inOrder),
                             opaque);

        juce::uint8* target = pixels.out + i * PixelSize;
        if constexpr (PixelSize == 4)
        {
            _mm256_storeu_si256 (reinterpret_cast<__m256i*> (target), eight);
        }
        else
        {
            // Four pixels' colour bytes to the front of each half, then twelve bytes from each.
            const __m256i rgb = _mm256_shuffle_epi8 (eight, toRgb);
            const __m128i first = _mm256_castsi256_si128 (rgb), second = _mm256_extracti128_si256 (rgb, 1);
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (target), first);
            const std::int32_t firstTail = _mm_cvtsi128_si32 (_mm_srli_si128 (first, 8));
            std::memcpy (target + 8, &firstTail, 4);
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (target + 12), second);
            const std::int32_t secondTail = _mm_cvtsi128_si32 (_mm_srli_si128 (second, 8));
            std::memcpy (target + 20, &secondTail, 4);
        }
        i += 8;
    }
    return i;
}
#endif

// The pixels of one row from start to end: runs of still pixels and runs of moving ones.
template <int PixelSize>
inline void bendRow (const BendGeometry& g,
                     const RowBend& r,
                     const float* columns,
                     const float* columnShifts,
                     const juce::Image::BitmapData& source,
                     const RowPixels& pixels,
                     int start,
                     int end,
                     bool wide)
{
    juce::ignoreUnused (wide);
    int i = start;
    while (i < end)
    {
        i = stillRun<PixelSize> (r, pixels, i, end);
#if TARNWICK_BOOT_WARP_AVX2
        if (wide)
            i = moveRunEightAtATime<PixelSize> (g, r, columns, columnShifts, source, pixels, i, end);
#endif
#if TARNWICK_BOOT_WARP_SSE2
        i = moveRunFourAtATime<PixelSize> (g, r, columns, columnShifts, source, pixels, i, end);
#endif
        i = moveRun<PixelSize> (g, r, columns, columnShifts, source, pixels, i, end);
    }
}

#if TARNWICK_BOOT_WARP_AVX2
const bool processorIsWide = tarnwick::processorHasAvx2();
#else
const bool processorIsWide = false;
#endif
} // namespace

void BootRaster::bend (const BootSource& source,
                       juce::Point<float> stick,
                       const juce::Image::BitmapData& rest,
                       const juce::Image::BitmapData& out,
                       BendForm form)
{
    if (!source.isValid() || moving.isEmpty() || out.width < gridArea.getWidth() || out.height < gridArea.getHeight() ||
        rest.width < gridArea.getWidth() || rest.height < gridArea.getHeight() || rest.pixelStride != out.pixelStride ||
        (out.pixelStride != 3 && out.pixelStride != 4))
        return;

    const auto g = bendGeometryFor (source, stick);
    const int w = gridArea.getWidth();
    for (size_t i = 0; i < columns.size(); ++i)
        columnShifts[i] = (columns[i] - g.hx) * g.sx + kRestMouthX - columns[i];

    const juce::Image::BitmapData pixels (source.picture.pixels, juce::Image::BitmapData::readOnly);
    const auto firstRow = moving.getY() - gridArea.getY();
    for (int j = firstRow; j < firstRow + moving.getHeight(); ++j)
    {
        const int start = firstMoving[(size_t)j], end = endMoving[(size_t)j];
        if (start >= end)
            continue;

        const auto r = rowBendFor (g, rows[(size_t)j]);
        const RowPixels row{weights.data() + (size_t)(j * w), rest.getLinePointer (j), out.getLinePointer (j)};
        const bool wide = form == BendForm::fastest && processorIsWide;
        if (out.pixelStride == 4)
            bendRow<4> (g, r, columns.data(), columnShifts.data(), pixels, row, start, end, wide);
        else
            bendRow<3> (g, r, columns.data(), columnShifts.data(), pixels, row, start, end, wide);
    }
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
    if (w <= 0 || h <= 0 || warped.getWidth() != w || warped.getHeight() != h || weights.size() < (size_t)(w * h))
        return;

    // The picture's own grid: its pixel (i, j) is grid pixel (origin + i, origin + j), and art lies at grid 0.
    BootSource source (sourceArgb, weights, pixelsPerArtUnit);
    source.origin = origin;
    BootRaster raster (source, (float)pixelsPerArtUnit, {}, {origin.x, origin.y, w, h});
    {
        const juce::Image::BitmapData in (sourceArgb, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (warped, juce::Image::BitmapData::writeOnly);
        for (int j = 0; j < h; ++j)
            std::memcpy (out.getLinePointer (j), in.getLinePointer (j), (size_t)w * 4);
    }
    const juce::Image::BitmapData rest (sourceArgb, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (warped, juce::Image::BitmapData::readWrite);
    raster.bend (source, stick, rest, out);
}
} // namespace tarnwickui
