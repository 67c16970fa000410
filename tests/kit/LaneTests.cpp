/*
 * Tests for kw::Lane, a horizontal meter whose value is kept within 0..1 and drawn as a bar inside
 * an inner area inset from its bounds. The bar grows from the left, or from the middle when
 * centred is set. Up to kMaxMarkers markers are drawn over the full height. The tests trace the
 * geometry with numbers, check clamping and which calls repaint, and sample painted pixels for the
 * back, bar, markers and outline, including the case of a panel picture.
 */
#include "WidgetTestSupport.h"

#include "kit/Lane.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The lane's back colour, expected wherever neither bar nor marker is drawn.
const juce::Colour plainBox = kw::palette::background.darker (0.4f);

// A small tolerance is used because the geometry comes from fractional insets such as 4.4.
void expectRect (juce::Rectangle<float> actual, float x, float y, float w, float h, const char* what)
{
    EXPECT_NEAR (actual.getX(), x, 1.0e-4f) << what;
    EXPECT_NEAR (actual.getY(), y, 1.0e-4f) << what;
    EXPECT_NEAR (actual.getWidth(), w, 1.0e-4f) << what;
    EXPECT_NEAR (actual.getHeight(), h, 1.0e-4f) << what;
}

TEST (Lane, InnerAreaAndBarOfA100By20Lane)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::Lane lane ("Level");
    lane.setSize (100, 20);

    // The inset is 0.22 × height = 4.4 on each side: 100 − 8.8 = 91.2 wide and 20 − 8.8 = 11.2
    // high.
    expectRect (lane.innerArea(), 4.4f, 4.4f, 91.2f, 11.2f, "inner area");

    lane.setValue (0.5f, {});
    // 0.5 × 91.2 = 45.6 wide from the inner left edge.
    expectRect (lane.barArea(), 4.4f, 4.4f, 45.6f, 11.2f, "from the left");

    lane.centred = true;
    // Centred bars start at the inner middle, 4.4 + 45.6 = 50. A value of 0.75 gives 0.25 × 91.2 =
    // 22.8 to the right, and 0.25 gives the same width ending at 50, starting at 27.2.
    expectRect (lane.barArea(), 50.0f, 4.4f, 0.0f, 11.2f, "centred at 0.5: empty");
    lane.setValue (0.75f, {});
    expectRect (lane.barArea(), 50.0f, 4.4f, 22.8f, 11.2f, "centred, to the right");
    lane.setValue (0.25f, {});
    expectRect (lane.barArea(), 27.2f, 4.4f, 22.8f, 11.2f, "centred, to the left");
}

TEST (Lane, ValueIsLimitedAndSmallSilentChangesAreIgnored)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::Lane lane ("Level");
    lane.setSize (100, 20);
    auto& counter = widgettest::RepaintCounter::attachTo (lane);

    // 1.5 is clamped to 1 and repaints once. An empty text leaves the description empty.
    lane.setValue (1.5f, {});
    EXPECT_EQ (lane.getValue(), 1.0f);
    EXPECT_EQ (counter.repaints, 1);
    EXPECT_EQ (lane.getDescription(), "");

    // A change of 0.0005 is below the 0.002 threshold and has no text, so it is dropped entirely.
    // Passing a text at 685 makes the same value take effect.
    lane.setValue (0.9995f, {});
    EXPECT_EQ (lane.getValue(), 1.0f) << "a change below 0.002 with no text";
    EXPECT_EQ (counter.repaints, 1);

    lane.setValue (0.9995f, "-0.1 dB");
    EXPECT_EQ (lane.getValue(), 0.9995f);
    EXPECT_EQ (lane.getDescription(), "Level: -0.1 dB");
    EXPECT_EQ (counter.repaints, 2);

    struct Case
    {
        float given, expected;
    };

    // NaN becomes 0, and the infinities become the nearest end.
    const Case cases[] = {
        {-0.5f, 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };

    for (const auto& c : cases)
    {
        lane.setValue (c.given, "x");
        EXPECT_EQ (lane.getValue(), c.expected) << c.given;
    }

    EXPECT_EQ (lane.createAccessibilityHandler()->getRole(), juce::AccessibilityRole::staticText);
}

TEST (Lane, MarkersOutsideTheFourSlotsAreIgnoredAndPositionsLimited)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::Lane lane ("Level");
    lane.setSize (100, 20);
    auto& counter = widgettest::RepaintCounter::attachTo (lane);

    // Only slots 0 to 3 exist. Slots 4 and -1 are ignored without a repaint.
    lane.setMarker (4, 0.5f, juce::Colours::red, "late");
    lane.setMarker (-1, 0.5f, juce::Colours::red, "early");
    EXPECT_EQ (counter.repaints, 0);
    for (int i = 0; i < kw::Lane::kMaxMarkers; ++i)
        EXPECT_FALSE (lane.getMarker (i).visible) << i;

    // Each accepted marker repaints once. A position of 1.7 is clamped to 1, and NaN becomes 0.
    lane.setMarker (3, 1.7f, juce::Colours::red, "peak");
    lane.setMarker (1, std::numeric_limits<float>::quiet_NaN(), juce::Colours::blue, "hold");
    EXPECT_EQ (counter.repaints, 2);
    EXPECT_TRUE (lane.getMarker (3).visible);
    EXPECT_EQ (lane.getMarker (3).position, 1.0f);
    EXPECT_EQ (lane.getMarker (3).label, "peak");
    EXPECT_EQ (lane.getMarker (1).position, 0.0f);

    // Clearing resets every field, down to a fully transparent zero colour and an empty label.
    lane.clearMarkers();
    for (int i = 0; i < kw::Lane::kMaxMarkers; ++i)
    {
        const auto& marker = lane.getMarker (i);
        EXPECT_FALSE (marker.visible);
        EXPECT_EQ (marker.position, 0.0f);
        EXPECT_EQ (marker.colour.getARGB(), 0u);
        EXPECT_TRUE (marker.label.isEmpty());
    }
}

TEST (Lane, PaintsBackBarAndFullHeightMarkers)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::Lane lane ("Level");
    lane.setSize (100, 20);
    lane.setValue (0.5f, {});
    lane.setMarker (0, 0.75f, kw::palette::good, "target"); // 4.4 + 68.4 - 1: from x = 71.8, 2 wide

    // x = 30 lies within the bar (4.4 to 50) and x = 60 lies beyond it. y = 2 lies above the inner
    // top of 4.4. The marker also shows at y = 1 and y = 18, outside the inner area, because
    // markers span the full height.
    const auto image = widgettest::paintedImage (lane);
    EXPECT_TRUE (testart::near (image.getPixelAt (30, 10), kw::palette::accent)) << "bar";
    EXPECT_TRUE (testart::near (image.getPixelAt (60, 10), plainBox)) << "beyond the value";
    EXPECT_TRUE (testart::near (image.getPixelAt (30, 2), plainBox)) << "above the inner area";
    EXPECT_TRUE (testart::near (image.getPixelAt (72, 1), kw::palette::good)) << "marker above the inner area";
    EXPECT_TRUE (testart::near (image.getPixelAt (72, 18), kw::palette::good)) << "marker below the inner area";
    EXPECT_TRUE (testart::near (image.getPixelAt (0, 10), kw::palette::outline, 8)) << "outline";
}

TEST (Lane, TooFlatForAnInnerAreaDrawsOnlyItsBack)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::Lane lane ("Level");
    lane.setSize (10, 30); // 0.44 x 30 = 13.2, not below the width
    lane.setValue (1.0f, {});
    lane.setMarker (0, 0.5f, kw::palette::good, {});

    // The combined inset of 13.2 is at least the width of 10, so the inner area is empty and
    // neither bar nor marker is drawn.
    EXPECT_TRUE (lane.innerArea().isEmpty());
    const auto image = widgettest::paintedImage (lane);
    EXPECT_FALSE (widgettest::anyPixelNear (image, kw::palette::accent, 30));
    EXPECT_FALSE (widgettest::anyPixelNear (image, kw::palette::good, 30));
    EXPECT_TRUE (testart::near (image.getPixelAt (5, 15), plainBox));
}

TEST (Lane, PanelPictureWithoutBezelLeavesOnlyTheBar)
{
    juce::ScopedJuceInitialiser_GUI gui;
    widgettest::TestSkin art;
    kw::Lane lane ("Level");
    // With a panel picture the lane draws neither back nor outline, so pixels beyond the bar and
    // at the edge stay transparent.
    lane.skin = art.picture ("panel_png").build();
    lane.setSize (100, 20);
    lane.setValue (0.5f, {});

    const auto image = widgettest::paintedImage (lane);
    EXPECT_TRUE (testart::near (image.getPixelAt (30, 10), kw::palette::accent));
    EXPECT_EQ (image.getPixelAt (60, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 10).getAlpha(), 0);
}
} // namespace
