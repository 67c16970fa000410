#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#define TARNWICK_BOOT_WARP_SSE2 1
#else
#define TARNWICK_BOOT_WARP_SSE2 0
#endif

// The rubber boot bent toward the lever. Boot space is art space (1536 by 1024 face pixels) measured from the
// boot picture's corner at art (450, 590); the mouth at rest is at boot (221, 79) and the rubber meets the face at
// boot row 36. c is the picture pixels per art pixel of the chosen density (face picture width / 1536).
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
// on its density's pixel grid rather than exactly at art (450, 590).
juce::Rectangle<float> bootTargetArea (BootPixelOrigin origin, int w, int h, double pixelsPerArtUnit, float artScale);

// One weight per boot pixel, row by row: the red of the mask picture over 255.
std::vector<float> bootWeightsFrom (const juce::Image& weightImage);

// Writes every pixel of `warped` (ARGB, the size of `sourceArgb`): the boot resampled so the rubber around the
// mouth follows the lever at gate position `stick`. Pixels of weight 0 are copied as they are, alpha included;
// moved pixels come out opaque. For an opaque boot, opaqueCopy (RGB, the same size, made from the boot picture)
// takes the same pixels without their alpha; its pixels of mask weight 0 are the boot's own and are left alone.
void warpBoot (const juce::Image& sourceArgb,
               const std::vector<float>& weights,
               BootPixelOrigin origin,
               double pixelsPerArtUnit,
               juce::Point<float> stick,
               juce::Image& warped,
               juce::Image* opaqueCopy = nullptr);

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

// The gearstick's cached bent boot and what it was made for.
struct BootWarpCache
{
    const juce::Image* source = nullptr; // the picture variant it was built from (not owned)
    juce::Image sourceArgb;
    juce::Image warped;
    std::vector<float> weights;
    int originX = 0;
    int originY = 0;
    double pixelsPerArtUnit = 0.0;
    // 99 lies outside every gate position and forces the first warp.
    float warpedX = 99.0f;
    float warpedY = 99.0f;
    juce::Rectangle<float> drawnArea;
    // For an opaque boot picture, `warped` again without its alpha channel: the same pixels, drawn faster.
    juce::Image warpedOpaque;
    // The first and last rows of the boot picture with any mask weight above 0: only they can ever move.
    int firstMovingRow = 0;
    int lastMovingRow = -1;

    // The bent boot to draw: warpedOpaque when the boot is opaque, otherwise warped.
    const juce::Image& picture() const noexcept { return warpedOpaque.isValid() ? warpedOpaque : warped; }

    // Rebuilds for a new picture variant or density, and warps again when the stick has moved since the last warp.
    // The two pictures must be valid and of one size.
    void update (const juce::Image& bootImage,
                 const juce::Image& weightImage,
                 double newPixelsPerArtUnit,
                 juce::Point<float> stick);
};
} // namespace tarnwickui
