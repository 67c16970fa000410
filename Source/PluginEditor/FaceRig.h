#pragma once

#include <juce_graphics/juce_graphics.h>

// The face's geometry, in art pixels unless said otherwise: the 1536 by 1024 space the face pictures are drawn in,
// x to the right and y down. The pictures were drawn to these numbers by tools/facegen (its rig.py), which also
// writes them into the "rig" of art/art.json for people and tools; nothing reads that at run time.
// tests/editor/FaceRigTests.cpp holds the three to one another. The editor's code reads the numbers from here only.
namespace tarnwickui
{
// The art space, and the design size (design pixels) that the editor base scales into the window.
inline constexpr float kArtWidth = 1536.0f;
inline constexpr float kArtHeight = 1024.0f;
inline constexpr int kDesignWidth = 720;
inline constexpr int kDesignHeight = 480;
inline constexpr float kArtToDesign = (float)kDesignWidth / kArtWidth; // 0.46875

// The lever: a rod of fixed length on a pivot under the boot, seen from above with the view tilted by 60 degrees.
inline constexpr double kPivotX = 671.0;
inline constexpr double kPivotY = 704.0;
inline constexpr double kLeverLength = 358.0;
inline constexpr double kMouthHeight = 70.0;                            // along the upright lever, above the pivot
inline constexpr double kEyeDistance = 1500.0;                          // viewer distance for the knob's perspective
inline constexpr double kViewTiltRadians = 1.0471975511965976;          // 60 degrees
inline constexpr double kSidewaysTiltPerGateUnit = 0.31819097593108625; // 18.231 degrees
inline constexpr double kForwardTiltPerGateUnit = 0.2852042530683934;   // 16.341 degrees
// Where the lever leaves the boot at rest: the mouth, kMouthHeight * cos 60 above the pivot on the face.
inline constexpr double kRestHoleX = kPivotX;
inline constexpr double kRestHoleY = kPivotY - kMouthHeight / 2.0; // 669
// How far the mouth follows the lever's crossing of the mouth plane: less sideways, less toward the viewer, and in
// the bottom row of the gate only half as far sideways.
inline constexpr double kHoleTravelSideways = 0.6;
inline constexpr double kHoleTravelUp = 1.0;
inline constexpr double kHoleTravelDown = 0.4;
inline constexpr double kHoleTravelBottomRowSideways = 0.5;
// The lever picture is stretched to this width, and from the knob down to this far below the mouth.
inline constexpr float kLeverPictureWidth = 68.0f;
inline constexpr float kLeverBelowMouth = 14.0f;

// The boot picture's top-left corner; the rubber meets the face along the row kBootUpperEdgeY.
inline constexpr double kBootArtX = 450.0;
inline constexpr double kBootArtY = 590.0;
inline constexpr float kBootUpperEdgeY = 626.0f;

// The printed H on the gate plate: the x of its three columns, the y of each column's top and bottom slot end, the
// y of its middle bar, and the radius of the red marker dot that travels on it.
inline constexpr float kPrintedGateX[3] = {958.0f, 1026.0f, 1094.0f};
inline constexpr float kPrintedGateTop[3] = {664.0f, 666.0f, 671.0f};
inline constexpr float kPrintedGateBottom[3] = {760.0f, 762.0f, 767.0f};
inline constexpr float kPrintedBarY = 714.0f;
inline constexpr float kPrintedDotRadius = 7.5f;

// The knob picture, anchored on the lever's tip at this point within it; the knob's reach (for the mouse and the
// focus ring) at perspective 1.
inline constexpr float kKnobPictureWidth = 236.0f;
inline constexpr float kKnobPictureHeight = 235.0f;
inline constexpr float kKnobAnchorX = 117.27441f;
inline constexpr float kKnobAnchorY = 116.97508f;
inline constexpr float kKnobReach = 112.0f;
// The knob's soft shadow: centred this far right of the knob (not scaled by perspective) and down (scaled).
inline constexpr float kShadowPictureWidth = 260.0f;
inline constexpr float kShadowPictureHeight = 200.0f;
inline constexpr float kShadowOffsetX = 6.0f;
inline constexpr float kShadowOffsetY = 69.4f;

// The heater: its well on the face with the radius of its corners; the tab picture, whose centre line (kTabCentreLine
// from its left edge) travels from kTabTravelLeft to kTabTravelRight for a blend of 0 to 100.
inline const juce::Rectangle<float> kHeaterWellArea{182.0f, 118.0f, 630.0f, 154.0f};
inline constexpr float kHeaterWellCorner = 22.0f;
inline constexpr float kTabWidth = 70.0f;
inline constexpr float kTabHeight = 122.0f;
inline constexpr float kTabTop = 128.0f;
inline constexpr float kTabCentreLine = 40.0f;
inline constexpr float kTabTravelLeft = 232.0f;
inline constexpr float kTabTravelRight = 763.0f;
// The blend slider over the heater, and the radius of its thumb: the slider's value then runs over the tab's travel.
inline const juce::Rectangle<float> kBlendArtArea{190.0f, 110.0f, 615.0f, 150.0f};
inline constexpr float kBlendThumbRadius = 42.0f;

// Where the Insert and Send key pictures are painted.
inline const juce::Rectangle<float> kInsertKeyArea{888.0f, 116.0f, 122.0f, 154.0f};
inline const juce::Rectangle<float> kSendKeyArea{1060.0f, 116.0f, 122.0f, 154.0f};

// The maker's logo, in design pixels: where the face description puts it unless it says otherwise.
inline const juce::Rectangle<float> kLogoDesignArea{670.0f, 430.0f, 44.0f, 44.0f};
} // namespace tarnwickui
