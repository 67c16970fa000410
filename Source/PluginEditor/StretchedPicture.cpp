#include "StretchedPicture.h"

#include "BootWarp.h" // TARNWICK_BOOT_WARP_SSE2

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if TARNWICK_BOOT_WARP_SSE2
#include <emmintrin.h>
#endif

namespace tarnwickui
{
namespace
{
// The layer pixels along one axis that an area from `start`, `length` long, touches: for each, the picture pixel
// at or before its sample, the fraction toward the next in 1/256 (the sample is the pixel's centre mapped into the
// picture, less half a picture pixel, floored to 1/256 as a graphics context's resampling takes it; at or beyond
// the picture's edges, the edge pixel with no fraction) and how much of the layer pixel the area covers, in 1/256.
// Returns the first layer pixel; the vectors end where the touched pixels do.
int mapAxis (float start,
             float length,
             int pictureSize,
             int layerSize,
             std::vector<int>& at,
             std::vector<int>& fractions,
             std::vector<int>& cover)
{
    const float end = start + length;
    const int first = std::max (0, (int)std::floor (start));
    const int last = std::min (layerSize, (int)std::ceil (end));
    const int count = std::max (0, last - first);
    at.resize ((size_t)count);
    fractions.resize ((size_t)count);
    cover.resize ((size_t)count);

    const float pictureUnitsPerPixel = (float)pictureSize / length;
    for (int k = 0; k < count; ++k)
    {
        const float pixel = (float)(first + k);
        const float sample = (pixel + 0.5f - start) * pictureUnitsPerPixel - 0.5f;
        const int inSteps = (int)std::floor (sample * 256.0f);
        int whole = inSteps >= 0 ? inSteps / 256 : -((-inSteps + 255) / 256);
        int fraction = inSteps - whole * 256;
        if (whole < 0)
            whole = 0, fraction = 0;
        if (whole >= pictureSize - 1)
            whole = pictureSize - 1, fraction = 0;
        at[(size_t)k] = whole;
        fractions[(size_t)k] = fraction;

        const float covered = std::min (pixel + 1.0f, end) - std::max (pixel, start);
        cover[(size_t)k] = juce::jlimit (0, 256, (int)std::lround (covered * 256.0f));
    }
    return first;
}

// Source over: the pixel's own colour weakened by what covers it, plus the cover, limited to 255.
inline juce::uint8 over (int cover, int coverAlpha, int below)
{
    return (juce::uint8)std::min (255, cover + ((below * (256 - coverAlpha)) >> 8));
}

// The picture's rows from firstRow to lastRow resampled across at the layer's columns: four 16-bit channels a
// pixel, each the sum of two neighbours weighted by (256 - fraction) and fraction (at most 255 * 256).
void resampleRowsAcross (
    const juce::Image::BitmapData& picture, int firstRow, int lastRow, int columnCount, StretchScratch& s, bool plain)
{
    s.rows.resize ((size_t)((lastRow - firstRow + 1) * columnCount * 4));
    // Each column's two weights, four times each, as the SSE2 form multiplies a pixel pair by them.
    s.columnWeights.resize ((size_t)columnCount * 8);
    for (int k = 0; k < columnCount; ++k)
        for (int c = 0; c < 4; ++c)
        {
            s.columnWeights[(size_t)k * 8 + (size_t)c] = (juce::uint16) (256 - s.columnFractions[(size_t)k]);
            s.columnWeights[(size_t)k * 8 + 4 + (size_t)c] = (juce::uint16)s.columnFractions[(size_t)k];
        }
    for (int r = firstRow; r <= lastRow; ++r)
    {
        const juce::uint8* line = picture.getLinePointer (r);
        juce::uint16* out = s.rows.data() + (size_t)((r - firstRow) * columnCount * 4);
#if TARNWICK_BOOT_WARP_SSE2
        if (!plain)
        {
            const __m128i zero = _mm_setzero_si128();
            const auto* weights = reinterpret_cast<const __m128i*> (s.columnWeights.data());
            for (int k = 0; k < columnCount; ++k, out += 4)
            {
                const __m128i pair = _mm_unpacklo_epi8 (
                    _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (line + s.columns[(size_t)k] * 4)), zero);
                const __m128i products = _mm_mullo_epi16 (pair, _mm_loadu_si128 (weights + k));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (out),
                                  _mm_add_epi16 (products, _mm_srli_si128 (products, 8)));
            }
            continue;
        }
#endif
        for (int k = 0; k < columnCount; ++k, out += 4)
        {
            const int f = s.columnFractions[(size_t)k];
            const juce::uint8* left = line + s.columns[(size_t)k] * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = (juce::uint16) (left[c] * (256 - f) + left[c + 4] * f);
        }
    }
}

// One layer row: the two resampled rows mixed by (256 - fraction) and fraction, rounded from 1/65536, weakened
// where the area covers the pixel only in part, and composited over the layer's pixels.
void mixRowOnto (const juce::uint16* upper,
                 const juce::uint16* lower,
                 int fraction,
                 int rowCover,
                 const StretchScratch& s,
                 juce::uint8* out,
                 int columnCount,
                 bool plain)
{
    constexpr int indexA = juce::PixelARGB::indexA;
    int k = 0;
#if TARNWICK_BOOT_WARP_SSE2
    if (!plain)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i upperWeight = _mm_set1_epi16 ((short)(256 - fraction));
        const __m128i lowerWeight = _mm_set1_epi16 ((short)fraction);
        const __m128i half = _mm_set1_epi32 (32768);
        const __m128i full = _mm_set1_epi16 (256);
        for (; k + 2 <= columnCount; k += 2)
        {
            // Two pixels, eight channels: exact 32-bit sums of the 16-bit products.
            const __m128i a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (upper + k * 4));
            const __m128i b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (lower + k * 4));
            const __m128i aLow = _mm_mullo_epi16 (a, upperWeight), aHigh = _mm_mulhi_epu16 (a, upperWeight);
            const __m128i bLow = _mm_mullo_epi16 (b, lowerWeight), bHigh = _mm_mulhi_epu16 (b, lowerWeight);
            const __m128i first = _mm_srli_epi32 (
                _mm_add_epi32 (_mm_add_epi32 (_mm_unpacklo_epi16 (aLow, aHigh), _mm_unpacklo_epi16 (bLow, bHigh)),
                               half),
                16);
            const __m128i second = _mm_srli_epi32 (
                _mm_add_epi32 (_mm_add_epi32 (_mm_unpackhi_epi16 (aLow, aHigh), _mm_unpackhi_epi16 (bLow, bHigh)),
                               half),
                16);
            __m128i colour = _mm_packs_epi32 (first, second); // eight channels, 0..255

            // Where the area covers a pixel only in part, its colour is weakened by that share (256: all of it).
            const int cover0 = (s.columnCover[(size_t)k] * rowCover) >> 8;
            const int cover1 = (s.columnCover[(size_t)k + 1] * rowCover) >> 8;
            if (cover0 < 256 || cover1 < 256)
            {
                const __m128i cover = _mm_set_epi16 ((short)cover1, (short)cover1, (short)cover1, (short)cover1,
                                                     (short)cover0, (short)cover0, (short)cover0, (short)cover0);
                colour = _mm_srli_epi16 (_mm_mullo_epi16 (colour, cover), 8);
            }

            // Each pixel's alpha in its four lanes, then below * (256 - alpha) >> 8 added.
            const __m128i alpha =
                _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (colour, _MM_SHUFFLE (indexA, indexA, indexA, indexA)),
                                     _MM_SHUFFLE (indexA, indexA, indexA, indexA));
            juce::uint8* target = out + k * 4;
            const __m128i below = _mm_unpacklo_epi8 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (target)), zero);
            const __m128i kept = _mm_srli_epi16 (_mm_mullo_epi16 (below, _mm_sub_epi16 (full, alpha)), 8);
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (target),
                              _mm_packus_epi16 (_mm_add_epi16 (colour, kept), zero));
        }
    }
#endif
    for (; k < columnCount; ++k)
    {
        int colour[4];
        for (int c = 0; c < 4; ++c)
            colour[c] = (int)(((juce::uint32)upper[k * 4 + c] * (juce::uint32) (256 - fraction) +
                               (juce::uint32)lower[k * 4 + c] * (juce::uint32)fraction + 32768u) >>
                              16);

        const int cover = (s.columnCover[(size_t)k] * rowCover) >> 8;
        if (cover < 256)
            for (auto& c : colour)
                c = (c * cover) >> 8;

        juce::uint8* target = out + k * 4;
        for (int c = 0; c < 4; ++c)
            target[c] = over (colour[c], colour[indexA], target[c]);
    }
}

void drawStretched (const PaddedPicture& picture,
                    juce::Rectangle<float> area,
                    const juce::Image::BitmapData& layer,
                    StretchScratch& s,
                    bool plain)
{
    if (!picture.isValid() || layer.pixelStride != 4 || !(area.getWidth() > 0.0f) || !(area.getHeight() > 0.0f))
        return;

    const int firstColumn =
        mapAxis (area.getX(), area.getWidth(), picture.width, layer.width, s.columns, s.columnFractions, s.columnCover);
    const int firstRow =
        mapAxis (area.getY(), area.getHeight(), picture.height, layer.height, s.rowsAt, s.rowFractions, s.rowCover);
    const int columnCount = (int)s.columns.size(), rowCount = (int)s.rowsAt.size();
    if (columnCount == 0 || rowCount == 0)
        return;

    // Every picture row a layer row reads, and the one below each (the padding repeats the last).
    const int firstPictureRow = *std::min_element (s.rowsAt.begin(), s.rowsAt.end());
    const int lastPictureRow = *std::max_element (s.rowsAt.begin(), s.rowsAt.end()) + 1;
    const juce::Image::BitmapData pixels (picture.pixels, juce::Image::BitmapData::readOnly);
    resampleRowsAcross (pixels, firstPictureRow, lastPictureRow, columnCount, s, plain);

    for (int k = 0; k < rowCount; ++k)
    {
        const auto* upper = s.rows.data() + (size_t)((s.rowsAt[(size_t)k] - firstPictureRow) * columnCount * 4);
        mixRowOnto (upper, upper + columnCount * 4, s.rowFractions[(size_t)k], s.rowCover[(size_t)k], s,
                    layer.getLinePointer (firstRow + k) + firstColumn * 4, columnCount, plain);
    }
}
} // namespace

void drawStretchedPicture (const PaddedPicture& picture,
                           juce::Rectangle<float> area,
                           const juce::Image::BitmapData& layer,
                           StretchScratch& scratch)
{
    drawStretched (picture, area, layer, scratch, false);
}

void drawStretchedPicturePlain (const PaddedPicture& picture,
                                juce::Rectangle<float> area,
                                const juce::Image::BitmapData& layer,
                                StretchScratch& scratch)
{
    drawStretched (picture, area, layer, scratch, true);
}
} // namespace tarnwickui
