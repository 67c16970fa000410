// Pictures kept at a window's device pixels are drawn back with drawDevicePixels: whatever the display scale, the
// component's place in the window (a fraction of a device pixel included) and the picture's place on the grid,
// every pixel of the picture must land on exactly one device pixel, unchanged.
#include "kit/DevicePixels.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
juce::Image noisePicture (int w, int h)
{
    juce::Image picture (juce::Image::RGB, w, h, false);
    std::mt19937 random (9);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32)random() | 0xff000000u));
    return picture;
}

// Draws its picture with its top-left pixel on device pixel topLeft of its own grid.
struct DevicePicture : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        grid = kw::DeviceGrid::of (g, *this);
        kw::drawDevicePixels (g, picture, topLeft, grid);
    }

    juce::Image picture = noisePicture (37, 23);
    juce::Point<int> topLeft;
    kw::DeviceGrid grid;
};

TEST (DevicePixels, APictureLandsPixelForPixelOnItsDevicePixels)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const float scales[] = {1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f};
    const juce::Point<int> places[] = {{0, 0}, {3, 5}, {7, 2}}; // the component's, in the window's pixels
    const juce::Point<int> topLefts[] = {{0, 0}, {11, 4}, {-3, 6}};

    for (const auto scale : scales)
        for (const auto place : places)
            for (const auto topLeft : topLefts)
            {
                SCOPED_TRACE (juce::String (scale) + " at " + place.toString() + ", picture at " + topLeft.toString());
                juce::Component top;
                top.setSize (120, 90);
                DevicePicture shown;
                top.addAndMakeVisible (shown);
                shown.setBounds (place.x, place.y, 80, 60);
                shown.topLeft = topLeft;

                juce::Image window (juce::Image::RGB, juce::roundToInt (120 * scale), juce::roundToInt (90 * scale),
                                    true);
                {
                    juce::Graphics g (window);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    top.paintEntireComponent (g, true);
                }

                EXPECT_EQ (shown.grid.scale, scale);
                EXPECT_EQ (shown.grid.phase, kw::devicePixelPhase (shown, scale));
                // The device pixel that holds the component's origin, then the picture from topLeft on; only what
                // lies within the component is painted.
                const auto origin = (place.toFloat() * scale).toInt();
                const auto clip = (shown.getBounds().toFloat() * scale).getSmallestIntegerContainer();
                int checked = 0;
                for (int y = 0; y < shown.picture.getHeight(); ++y)
                    for (int x = 0; x < shown.picture.getWidth(); ++x)
                    {
                        const auto at = origin + topLeft + juce::Point<int> (x, y);
                        if (!clip.reduced (1).contains (at))
                            continue;
                        ++checked;
                        ASSERT_EQ (window.getPixelAt (at.x, at.y), shown.picture.getPixelAt (x, y)) << x << ", " << y;
                    }
                EXPECT_GT (checked, 100);
            }
}
} // namespace
