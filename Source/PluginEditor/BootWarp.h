#pragma once

#include "PaddedPicture.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#define TARNWICK_BOOT_WARP_SSE2 1
#else
#define TARNWICK_BOOT_WARP_SSE2 0
#endif
// On x86-64 built by GCC, a form for processors with AVX2 too, chosen when the library loads.
#if defined(__x86_64__) && defined(__GNUC__)
#define TARNWICK_BOOT_WARP_AVX2 1
#else
#define TARNWICK_BOOT_WARP_AVX2 0
#endif

// The rubber boot bent toward the lever. Boot space is art space (1536 by 1024 face pixels) measured from the
// boot picture's corner (kBootArtX, kBootArtY); the mouth at rest is at boot (221, 79) and the rubber meets the face
// at boot row 36. c is the picture pixels per art pixel of the chosen density (face picture width / 1536).
//
// The bent boot can be written onto any grid of pixels laid over art space (a BootRaster): the boot picture's own
// (warpBoot) or the device pixels a window shows (ShownBoot), so that it is resampled once, where it is shown.
namespace tarnwickui
{
struct BootPixelOrigin
{
    int x = 0;
    int y = 0;
};

// The boot picture's top-left pixel in the face picture of density c: (210, 276) at @1x.
BootPixelOrigin bootPixelOrigin (double pixelsPerArtUnit);

// Where a boot picture of w by h pixels is drawn, in gate pixels (artScale = gate pixels per art pixel); it sits
// on its density's pixel grid rather than exactly at the boot's corner.
juce::Rectangle<float> bootTargetArea (BootPixelOrigin origin, int w, int h, double pixelsPerArtUnit, float artScale);

// One weight per boot pixel, row by row: the red of the mask picture over 255.
std::vector<float> bootWeightsFrom (const juce::Image& weightImage);

// The boot picture ready to be sampled, its mask's weights, and where it sits.
struct BootSource
{
    BootSource() = default;
    // boot: any format; weights: one per boot pixel, row by row (bootWeightsFrom); none (or too few): nothing moves.
    BootSource (const juce::Image& boot, std::vector<float> weights, double pixelsPerArtUnit);

    PaddedPicture picture;
    std::vector<float> weights;
    BootPixelOrigin origin;
    double pixelsPerArtUnit = 0.0;

    bool isValid() const noexcept { return picture.isValid(); }
};

// A rectangle of a grid of pixels laid over art space, where the bent boot is written: grid pixel (x, y) has its
// centre at art ((x + 0.5 - artOrigin.x) / pixelsPerArtUnit, likewise for y). Holds what does not change while
// the stick moves: each pixel's place in boot space and its weight (the mask sampled there), so a bend only works
// out the samples. Built when the grid changes (it allocates); a bend allocates nothing.
class BootRaster
{
public:
    BootRaster() = default;
    BootRaster (const BootSource& source,
                float gridPixelsPerArtUnit,
                juce::Point<float> gridArtOrigin,
                juce::Rectangle<int> gridArea);

    // The grid pixels written, and those among them whose weight is above 0 (the only ones a stick ever moves).
    juce::Rectangle<int> area() const noexcept { return gridArea; }
    juce::Rectangle<int> movingArea() const noexcept { return moving; }

    // How a bend works its pixels out; every form gives the same bytes. fastest takes eight pixels at a time with
    // AVX2 where the processor has it; fourAtATime takes four with SSE2 (for checking the two agree).
    enum class BendForm
    {
        fastest,
        fourAtATime
    };

    // Writes every pixel of the moving area whose weight is above 0 into `out`, whose pixel (0, 0) is the area's
    // top-left grid pixel: the boot sampled toward the lever at gate position `stick`, opaque; where this stick's
    // lean holds a pixel still (strength 0) it is the pixel of `rest` (the unbent boot on the same pixels, same
    // format as out). out and rest are ARGB or RGB; pixels of weight 0 are left alone.
    void bend (const BootSource& source,
               juce::Point<float> stick,
               const juce::Image::BitmapData& rest,
               const juce::Image::BitmapData& out,
               BendForm form = BendForm::fastest);

private:
    juce::Rectangle<int> gridArea, moving;
    float gridPixelsPerArtUnit = 1.0f;
    std::vector<float> columns, rows;        // pixel centres in boot space
    std::vector<float> weights;              // per pixel of the area, row by row
    std::vector<float> columnShifts;         // filled by each bend
    std::vector<int> firstMoving, endMoving; // per row of the area, the span of pixels with weight above 0
};

// The bent boot on the picture's own pixels, written whole into `warped` (ARGB, the size of `sourceArgb`): pixels
// of weight 0 are copied as they are, alpha included; moved pixels come out opaque. Allocates.
void warpBoot (const juce::Image& sourceArgb,
               const std::vector<float>& weights,
               BootPixelOrigin origin,
               double pixelsPerArtUnit,
               juce::Point<float> stick,
               juce::Image& warped);

// One bilinear sample of four-byte pixels: each byte of target is the byte of p00, p10, p01 and p11 (the pixel,
// its right, lower and lower-right neighbours) weighted by the fractions fx and fy, worked out in single precision
// and rounded to the nearest (halves up), limited to 0..255. With SSE2 the four bytes are worked out side by side;
// bilinearPixelPlain does the same one byte at a time, on every platform.
void bilinearPixel (const juce::uint8* p00,
                    const juce::uint8* p10,
                    const juce::uint8* p01,
                    const juce::uint8* p11,
                    float fx,
                    float fy,
                    juce::uint8* target);
void bilinearPixelPlain (const juce::uint8* p00,
                         const juce::uint8* p10,
                         const juce::uint8* p01,
                         const juce::uint8* p11,
                         float fx,
                         float fy,
                         juce::uint8* target);
} // namespace tarnwickui
