// Composes the face the way the editor paints it (panel, heater tab, keys, the boot bent toward the lever, lever,
// knob shadow, knob, marker dot and badge) for a few gears at @1x and @2x, and writes the pictures into the
// build tree so that people can look at them. The checks make sure each layer lands where the lever model says.
#include "PluginEditor/LeverProjection.h"

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tarnwickui;

namespace
{
// Loads one embedded picture, for example "knob" at density 2 from the resource named
// "knob2x_png". A missing resource gives an invalid juce::Image rather than a failure.
juce::Image picture (const juce::String& name, int density)
{
    int size = 0;
    const auto resource = name + juce::String (density) + "x_png";
    const char* data = BinaryData::getNamedResource (resource.toRawUTF8(), size);
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

// The boot bent toward the lever: each pixel moves toward the projected mouth by its weight.
juce::Image bentBoot (const juce::Image& boot, const juce::Image& weights, juce::Point<int> origin, float pixelsPerArt,
                      float gateX, float gateY)
{
    // The lever's rotated x and y axes give the stretch the bent pixels take near the mouth. Both
    // the stretch and the mouth position come from the same pose the lever is drawn with.
    const auto pose = leverPoseFor (gateX, gateY);
    const auto e1 = rotateWithLever (pose.direction, { 1.0, 0.0, 0.0 });
    const auto e2 = rotateWithLever (pose.direction, { 0.0, 1.0, 0.0 });
    const auto stretchX = (float) (1.0 / e1.x);
    const auto stretchY = (float) (1.0 / ((e2.z * kViewTiltCos + e2.y * kViewTiltSin) / kViewTiltSin));
    // bottomHalf is 0 for any gear with gateY at or below 0, such as N and gear1. Then the
    // strength below is 1 on every row.
    const float bottomHalf = std::clamp (gateY, 0.0f, 1.0f);
    // The projected hole is moved into art coordinates measured from the boot's origin of (450,
    // 590).
    const auto mouthX = (float) pose.holeX - 450.0f;
    const auto mouthY = (float) pose.holeY - 590.0f;

    // The source is converted to ARGB so the PixelARGB casts read the layout they expect. The
    // output needs no clearing, since the loop writes every pixel.
    const auto source = boot.convertedToFormat (juce::Image::ARGB);
    const int w = boot.getWidth(), h = boot.getHeight();
    juce::Image bent (juce::Image::ARGB, w, h, false);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData out (bent, juce::Image::BitmapData::writeOnly);

    for (int j = 0; j < h; ++j)
    {
        // Art-space row of this pixel's centre, relative to the boot origin. At @1x, s is 0.46875
        // and origin.y is 276, so j = 0 gives 276.5 / 0.46875 - 590, about -0.13.
        const float row = ((float) origin.y + (float) j + 0.5f) / pixelsPerArt - 590.0f;
        // With bottomHalf b, rows where smoothStep is 0 get strength 1 - b and rows where it
        // reaches 1 get full strength. For gear4 (b = 1) the rows where it is 0 are not bent at
        // all.
        const float strength = bottomHalf == 0.0f ? 1.0f : 1.0f - bottomHalf * (1.0f - smoothStep (36.0f, 126.0f, row));
        for (int i = 0; i < w; ++i)
        {
            // The weight picture's red channel, scaled to 0..1, sets how far this pixel moves, and
            // the row strength scales it further.
            const float weight = strength * (float) weights.getPixelAt (i, j).getRed() / 255.0f;
            auto* target = reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (i, j));
            // Unweighted pixels are copied unchanged, alpha included.
            if (weight <= 0.0f)
            {
                *target = *reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (i, j));
                continue;
            }
            const float column = ((float) origin.x + (float) i + 0.5f) / pixelsPerArt - 450.0f;
            // The sample point moves from the pixel itself at weight 0 to the stretched position
            // around the mouth at weight 1.
            const float sampleX = column + weight * ((column - mouthX) * stretchX + 221.0f - column);
            float sampleY = row + weight * ((row - mouthY) * stretchY + 79.0f - row);
            // Rows at or below 36 never sample from above row 36.
            if (row >= 36.0f)
                sampleY = std::max (sampleY, 36.0f);
            // Back to the boot's pixel grid, clamped so both bilinear neighbours stay inside the
            // picture.
            const float u = std::clamp ((sampleX + 450.0f) * pixelsPerArt - (float) origin.x - 0.5f, 0.0f, (float) (w - 1));
            const float v = std::clamp ((sampleY + 590.0f) * pixelsPerArt - (float) origin.y - 0.5f, 0.0f, (float) (h - 1));
            // At the last column or row, x1 or y1 repeats the edge pixel.
            const int x0 = (int) u, y0 = (int) v, x1 = std::min (x0 + 1, w - 1), y1 = std::min (y0 + 1, h - 1);
            const float fx = u - (float) x0, fy = v - (float) y0;
            auto px = [&] (int x, int y) { return *reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (x, y)); };
            // One bilinear blend serves red, green and blue through a pointer to the getter.
            auto channel = [&] (uint8_t (juce::PixelARGB::*get)() const noexcept)
            {
                const float top = (float) (px (x0, y0).*get)() + ((float) (px (x1, y0).*get)() - (float) (px (x0, y0).*get)()) * fx;
                const float bottom = (float) (px (x0, y1).*get)() + ((float) (px (x1, y1).*get)() - (float) (px (x0, y1).*get)()) * fx;
                // Adding 0.5 rounds to the nearest value, and the result is clamped to a byte.
                return (uint8_t) std::clamp ((int) (top + (bottom - top) * fy + 0.5f), 0, 255);
            };
            // Bent pixels are written fully opaque, while copied ones keep their own alpha.
            target->setARGB (255, channel (&juce::PixelARGB::getRed), channel (&juce::PixelARGB::getGreen),
                             channel (&juce::PixelARGB::getBlue));
        }
    }
    return bent;
}

struct Gear
{
    const char* name;
    // The gate position is passed to leverPoseFor and printedGatePoint, and the name labels the
    // written file and the failure messages.
    float gateX, gateY;
};

// The gates cover the centre, two corners and a bottom-centre position. Only gear4 and R have
// gateY above 0 and reach the row fade in bentBoot.
const Gear kGears[] = { { "N", 0.0f, 0.0f }, { "gear1", -1.0f, -1.0f }, { "gear4", 0.0f, 1.0f }, { "R", 1.0f, 1.0f } };

// Layers are painted in order, each over the ones before. blend sets the tab's position and
// sendMode swaps the two key pictures.
juce::Image composeFace (int density, Gear gear, float blend, bool sendMode)
{
    const int width = 720 * density, height = 480 * density;
    // The art is laid out 1536 wide, so s is 0.46875 at @1x and 0.9375 at @2x.
    const float s = (float) width / 1536.0f; // art pixels to picture pixels
    juce::Image face (juce::Image::ARGB, width, height, true);
    juce::Graphics g (face);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    auto draw = [&] (const juce::Image& image, juce::Rectangle<float> area)
    { g.drawImage (image, area, juce::RectanglePlacement::stretchToFit); };

    draw (picture ("panel", density), face.getBounds().toFloat());
    // With blend 50 the tab's left edge is 50 × 531 / 100 + 232 - 40 = 457.5 art pixels, about 214
    // picture pixels at @1x.
    draw (picture ("tab", density), { ((blend * 531.0f / 100.0f + 232.0f) - 40.0f) * s, 128.0f * s, 70.0f * s, 122.0f * s });
    draw (picture (sendMode ? "keyup" : "keydown", density), juce::Rectangle<float> (888.0f, 116.0f, 122.0f, 154.0f) * s);
    draw (picture (sendMode ? "keydown" : "keyup", density), juce::Rectangle<float> (1060.0f, 116.0f, 122.0f, 154.0f) * s);

    const auto boot = picture ("boot", density);
    // At @1x the origin is (210, 276) and at @2x it is (421, 553). The 1e-9 keeps a product that
    // should be a whole number from flooring one pixel low.
    const juce::Point<int> origin ((int) std::floor (450.0 * s + 1e-9), (int) std::floor (590.0 * s + 1e-9));
    const auto bent = bentBoot (boot, picture ("bootweight", density), origin, s, gear.gateX, gear.gateY);
    // The boot is drawn at its own pixel size on that origin, so bentBoot's pixel grid matches the
    // face exactly.
    const auto bootArea = juce::Rectangle<int> (origin.x, origin.y, boot.getWidth(), boot.getHeight()).toFloat();
    draw (bent, bootArea);

    const auto pose = leverPoseFor (gear.gateX, gear.gateY);
    const auto knobX = (float) pose.knobX, knobY = (float) pose.knobY, holeX = (float) pose.holeX, holeY = (float) pose.holeY;
    const auto p = (float) pose.perspective;
    const auto dx = (float) (pose.knobX - pose.holeX), dy = (float) (pose.knobY - pose.holeY);
    const float length = std::hypot (dx, dy);
    // Rotation by atan2(dx, -dy) turns the local -y axis toward the knob. The frame's origin sits
    // on the hole, and the last step scales art to picture pixels.
    const auto leverFrame = juce::AffineTransform::rotation (std::atan2 (dx, -dy)).translated (holeX, holeY).scaled (s);
    const auto lever = picture ("lever", density);
    // The lever picture is stretched to 68 wide and length + 14 tall. It then spans x -34..34 and
    // runs from the knob at y = -length to 14 below the hole.
    g.drawImageTransformed (lever, juce::AffineTransform::scale (68.0f / (float) lever.getWidth(), (length + 14.0f) / (float) lever.getHeight())
                                       .translated (-34.0f, -length)
                                       .followedBy (leverFrame));
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (leverFrame);
        const juce::Colour shade (8, 8, 10);
        g.setGradientFill (juce::ColourGradient (shade.withAlpha (0.0f), 0.0f, -14.0f, shade.withAlpha (0.85f), 0.0f, 14.0f, false));
        // In the lever's frame this band runs from 14 above the hole to 14 below, darkening from
        // clear to 0.85 opacity toward the lower end.
        g.fillRect (juce::Rectangle<float> (-32.0f, -14.0f, 64.0f, 28.0f));
    }
    {
        // The front of the boot's lip goes over the lever's lower end.
        juce::Graphics::ScopedSaveState state (g);
        // Keeps only a 140 by 60 band that starts one art pixel below the hole.
        g.reduceClipRegion (juce::Rectangle<float> ((holeX - 70.0f) * s, (holeY + 1.0f) * s, 140.0f * s, 60.0f * s).getSmallestIntegerContainer());
        juce::Path lip;
        // The inner ellipse lies inside the outer one. With even-odd filling the two make a ring,
        // and the clip above keeps only its front half.
        lip.addEllipse (holeX - 54.0f, holeY + 2.0f - 40.0f, 108.0f, 80.0f);
        lip.addEllipse (holeX - 31.0f, holeY - 3.0f - 19.0f, 62.0f, 38.0f);
        lip.setUsingNonZeroWinding (false);
        lip.applyTransform (juce::AffineTransform::scale (s));
        g.reduceClipRegion (lip);
        // Repainting the bent boot through that ring puts the lip back over the lever.
        draw (bent, bootArea);
    }
    // Both knob pictures are sized by the pose's perspective p and placed from the knob anchor, so
    // a smaller p draws a smaller knob.
    draw (picture ("knobshadow", density), { (knobX + 6.0f - 130.0f * p) * s, (knobY + 69.4f * p - 100.0f * p) * s, 260.0f * p * s, 200.0f * p * s });
    draw (picture ("knob", density), { (knobX - 117.27441f * p) * s, (knobY - 116.97508f * p) * s, 236.0f * p * s, 235.0f * p * s });

    const auto marker = printedGatePoint (gear.gateX, gear.gateY);
    // A radius of 7.5 art pixels, about 3.5 picture pixels at @1x.
    const float r = 7.5f * s;
    const juce::Rectangle<float> dot (marker.x * s - r, marker.y * s - r, 2.0f * r, 2.0f * r);
    // The strong red fill is what the test checks, with red above 150 and green below 80.
    g.setColour (juce::Colour (0xffd42a1e));
    g.fillEllipse (dot);
    g.setColour (juce::Colour (40, 10, 8).withAlpha (0.75f));
    g.drawEllipse (dot, 2.0f * s);

    // The logo is placed in the 720 by 480 face size times density, not in art coordinates times
    // s.
    draw (picture ("logo", density), juce::Rectangle<float> (670.0f, 430.0f, 44.0f, 44.0f) * (float) density);
    return face;
}

juce::File previewFolder()
{
    // The folder comes from a build definition pointing into the build tree.
    return juce::File (TARNWICK_FACE_PREVIEW_DIR);
}
} // namespace

TEST (FacePreview, ComposesEachGearWithTheKnobAndMarkerWhereTheModelPutsThem)
{
    ASSERT_TRUE (previewFolder().createDirectory());
    for (int density : { 1, 2 })
        for (const auto& gear : kGears)
        {
            // Every gear is composed with the tab at blend 50 and sendMode false.
            const auto face = composeFace (density, gear, 50.0f, false);
            const auto file = previewFolder().getChildFile (juce::String (gear.name) + "@" + juce::String (density) + "x.png");
            // juce::FileOutputStream appends to an existing file, so the old picture is deleted
            // first.
            file.deleteFile();
            {
                // The stream is closed at the end of this block, so getSize below sees every
                // written byte.
                juce::FileOutputStream stream (file);
                ASSERT_TRUE (stream.openedOk());
                ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (face, stream));
            }
            EXPECT_GT (file.getSize(), 0);

            const float s = (float) face.getWidth() / 1536.0f;
            const auto pose = leverPoseFor (gear.gateX, gear.gateY);
            // The pixel at the knob anchor must be bright, showing the knob was painted over the
            // lever and boot there.
            const auto knob = face.getPixelAt ((int) (pose.knobX * s), (int) (pose.knobY * s));
            EXPECT_GT (knob.getBrightness(), 0.55f) << gear.name << " @" << density << "x: the ivory ball is at the anchor";

            const auto marker = printedGatePoint (gear.gateX, gear.gateY);
            // The marker is painted after the knob, so where the two overlap its red still shows
            // at the gate point.
            const auto dot = face.getPixelAt ((int) (marker.x * s), (int) (marker.y * s));
            EXPECT_GT ((int) dot.getRed(), 150) << gear.name;
            EXPECT_LT ((int) dot.getGreen(), 80) << gear.name;

        }
}
