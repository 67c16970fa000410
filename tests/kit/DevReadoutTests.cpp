/*
 * Checks that kw::DevReadout, even with text set and full bounds, stays invisible, outside the
 * accessibility tree, transparent to clicks and blank when painted.
 */
#include "WidgetTestSupport.h"

#include "kit/DevReadout.h"

#include <gtest/gtest.h>

namespace
{
TEST (DevReadout, StaysHiddenDeafAndUnlisted)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component parent;
    parent.setSize (100, 100);
    parent.setVisible (true);
    kw::DevReadout readout;
    parent.addChildComponent (readout);
    readout.setBounds (0, 0, 100, 100);
    readout.text = "frames 60";

    EXPECT_FALSE (readout.isVisible());
    EXPECT_FALSE (readout.isAccessible());
    // getComponentAt returning the parent means the readout does not take the point.
    EXPECT_EQ (parent.getComponentAt (50, 50), &parent);

    // Even when someone shows it, clicks pass through and it draws nothing.
    readout.setVisible (true);
    EXPECT_EQ (parent.getComponentAt (50, 50), &parent);
    const auto image = widgettest::paintedImage (readout);
    // Every fifth pixel in both directions must be fully transparent.
    for (int y = 0; y < image.getHeight(); y += 5)
        for (int x = 0; x < image.getWidth(); x += 5)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}
} // namespace
