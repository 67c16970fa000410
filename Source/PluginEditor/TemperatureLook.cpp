/*
 * Works out where the heater scale sits inside a slider's bounds and draws the slider's fallback
 * look from it. heaterTrackFor turns the slider's pixel box into a horizontally centred bar with
 * its tick positions. drawLinearSlider then paints the gradient bar, eleven ticks, a pointer at
 * the slider position and the focus ring.
 */
#include "TemperatureLook.h"

#include "HeaterColours.h"
#include "SliderFocusRing.h"

#include <kit/Palette.h>

namespace tarnwickui
{
HeaterTrack heaterTrackFor (int x, int y, int width, int height)
{
    const auto w = (float)width;
    const auto h = (float)height;
    // The bar is 28% of the height but never under 8 pixels. A height of 20 gives 8, and a height
    // of 50 gives 14.
    const auto trackH = juce::jmax (h * 0.28f, 8.0f);
    // This leaves 4 pixels at each end. With x 0 and width 200, the bar is 192 wide and starts at
    // 4.
    const auto trackW = w - 8.0f;
    const auto left = (float)x + (w - trackW) / 2.0f;
    const auto top = (float)y + (h - trackH) / 2.0f;

    HeaterTrack t;
    t.track = {left, top, trackW, trackH};
    // Half the height as the corner radius gives the bar fully round ends.
    t.cornerSize = trackH / 2.0f;
    t.tickTop = top + trackH + 2.0f;
    t.middleTickLength = 0.9f * trackH;
    t.tickLength = 0.45f * trackH;
    return t;
}

void TemperatureLook::drawLinearSlider (juce::Graphics& g,
                                        int x,
                                        int y,
                                        int width,
                                        int height,
                                        float sliderPos,
                                        float,
                                        float,
                                        juce::Slider::SliderStyle,
                                        juce::Slider& slider)
{
    const auto heater = heaterTrackFor (x, y, width, height);
    const auto& track = heater.track;
    const auto left = track.getX();
    const auto right = track.getRight();
    const auto top = track.getY();
    const auto trackH = track.getHeight();

    juce::ColourGradient gradient (kColdColour, left, 0.0f, kHotColour, right, 0.0f, false);
    // The gradient runs cold to hot along the bar, with the warm colour pinned at its midpoint.
    gradient.addColour (0.5, kWarmMiddleColour);
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (track, heater.cornerSize);

    g.setColour (kw::palette::outline);
    g.drawRoundedRectangle (track, heater.cornerSize, 1.5f);

    // Eleven ticks, one every tenth of the bar. The middle one (i 5) is longer, thicker and more
    // opaque.
    for (int i = 0; i <= 10; ++i)
    {
        const auto tx = left + (float)i * track.getWidth() / 10.0f;
        const bool middle = i == 5;
        g.setColour (kw::palette::text.withAlpha (middle ? 0.9f : 0.5f));
        g.drawLine (tx, heater.tickTop, tx, heater.tickTop + (middle ? heater.middleTickLength : heater.tickLength),
                    middle ? 2.0f : 1.0f);
    }

    // The pointer hangs above the track and points down to its centre line.
    const auto px = juce::jlimit (left, right, sliderPos);
    // The triangle is 1.2k wide at a base 1.2k above the bar, with its apex on the bar's centre
    // line. A 14-pixel bar gives k 10.5, so the base sits 12.6 pixels above.
    const auto k = 0.75f * trackH;
    juce::Path pointer;
    pointer.addTriangle (px - 0.6f * k, top - 1.2f * k, px + 0.6f * k, top - 1.2f * k, px, top + trackH / 2.0f);
    g.setColour (kw::palette::text);
    g.fillPath (pointer);
    // The needle is 2 pixels wide and reaches 2 pixels past the bar above and below.
    g.fillRect (juce::Rectangle<float> (px - 1.0f, top - 2.0f, 2.0f, trackH + 4.0f));

    drawSliderFocusRing (g, x, y, width, height, slider);
}
} // namespace tarnwickui
