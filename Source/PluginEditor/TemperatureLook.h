#pragma once

#include <kit/KitLookAndFeel.h>

namespace tarnwickui
{
// Where the heater scale sits inside a slider's drawing area (pixels of the slider).
struct HeaterTrack
{
    juce::Rectangle<float> track; // the cold-to-hot bar
    float cornerSize = 0.0f;
    float tickTop = 0.0f; // ticks hang from here, 2 pixels below the track
    float middleTickLength = 0.0f;
    float tickLength = 0.0f; // the ten ticks other than the middle one
};

HeaterTrack heaterTrackFor (int x, int y, int width, int height);

// The blend slider's look without face art: a heater scale from cold blue through a warm pale middle to hot red,
// eleven ticks below it and a pointer with a needle at the value. Message thread only.
class TemperatureLook : public kw::LookAndFeel
{
public:
    TemperatureLook() = default;

    void drawLinearSlider (juce::Graphics& g,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPos,
                           float minSliderPos,
                           float maxSliderPos,
                           juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TemperatureLook)
};
} // namespace tarnwickui
