// The heater slider's looks without a window: the heater scale's geometry, the pointer at the ends of the track,
// and the face look's thumb radius.
#include <PluginEditor/FaceSliderLook.h>
#include <PluginEditor/TemperatureLook.h>

#include <kit/Palette.h>

#include <gtest/gtest.h>

namespace
{
struct TrackCase
{
    int width, height;
    float left, top, trackW, trackH, corner, tickTop, middleTick, tick;
};

TEST (HeaterTrack, SitsCentredWithTicksBelow)
{
    const TrackCase cases[] = {
        {300, 54, 4.0f, 19.44f, 292.0f, 15.12f, 7.56f, 36.56f, 13.608f, 6.804f},
        // Too low for 28 %: the track keeps its minimum height of 8, centred.
        {100, 20, 4.0f, 6.0f, 92.0f, 8.0f, 4.0f, 16.0f, 7.2f, 3.6f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " by " + juce::String (c.height));
        const auto t = tarnwickui::heaterTrackFor (0, 0, c.width, c.height);
        EXPECT_FLOAT_EQ (t.track.getX(), c.left);
        EXPECT_NEAR (t.track.getY(), c.top, 1.0e-4);
        EXPECT_FLOAT_EQ (t.track.getWidth(), c.trackW);
        EXPECT_NEAR (t.track.getHeight(), c.trackH, 1.0e-4);
        EXPECT_NEAR (t.cornerSize, c.corner, 1.0e-4);
        EXPECT_NEAR (t.tickTop, c.tickTop, 1.0e-4);
        EXPECT_NEAR (t.middleTickLength, c.middleTick, 1.0e-4);
        EXPECT_NEAR (t.tickLength, c.tick, 1.0e-4);
    }

    const auto moved = tarnwickui::heaterTrackFor (10, 30, 300, 54);
    EXPECT_FLOAT_EQ (moved.track.getX(), 14.0f);
    EXPECT_NEAR (moved.track.getY(), 49.44f, 1.0e-4);
}

// The first column of a row drawn in the text colour: the needle's left edge on the rows it alone covers.
int needleColumn (const juce::Image& image, int row)
{
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, row) == kw::palette::text)
            return x;

    return -1;
}

TEST (TemperatureLook, PointerStaysOnTheTrackWhenThePositionIsOffIt)
{
    tarnwickui::TemperatureLook look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 300, 54);

    // Track 4 to 296; the needle (2 pixels wide, from 2 above the track) sits at the clamped position.
    const struct
    {
        float position;
        int expectedColumn;
    } cases[] = {{-40.0f, 3}, {150.0f, 149}, {500.0f, 295}};

    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 300, 54, true);
        juce::Graphics g (image);
        look.drawLinearSlider (g, 0, 0, 300, 54, c.position, 0.0f, 300.0f, juce::Slider::LinearHorizontal, slider);

        // Row 30 crosses the track below the pointer's tip (27), where only the needle is drawn in text colour.
        EXPECT_EQ (needleColumn (image, 30), c.expectedColumn) << "position " << c.position;
    }
}

TEST (FaceSliderLook, ThumbRadiusIsAFractionOfTheWidth)
{
    tarnwickui::FaceSliderLook look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 288, 70);

    EXPECT_EQ (look.getSliderThumbRadius (slider), 0) << "before the face is set up";

    look.thumbFraction = 0.06829268f;
    EXPECT_EQ (look.getSliderThumbRadius (slider), 20) << "19.67 rounds to 20";

    slider.setBounds (0, 0, 615, 150);
    EXPECT_EQ (look.getSliderThumbRadius (slider), 42) << "42 art pixels on a slider as wide as in art space";
}

TEST (FaceSliderLook, DrawsNothingWithoutFocus)
{
    tarnwickui::FaceSliderLook look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 288, 70);

    juce::Image image (juce::Image::ARGB, 288, 70, true);
    {
        juce::Graphics g (image);
        look.drawLinearSlider (g, 0, 0, 288, 70, 144.0f, 0.0f, 288.0f, juce::Slider::LinearHorizontal, slider);
    }

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}
} // namespace
