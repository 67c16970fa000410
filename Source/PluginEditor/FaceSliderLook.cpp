#include "FaceSliderLook.h"

#include "SliderFocusRing.h"

namespace tarnwickui
{
void FaceSliderLook::drawLinearSlider (juce::Graphics& g,
                                       int x,
                                       int y,
                                       int width,
                                       int height,
                                       float,
                                       float,
                                       float,
                                       juce::Slider::SliderStyle,
                                       juce::Slider& slider)
{
    drawSliderFocusRing (g, x, y, width, height, slider);
}

int FaceSliderLook::getSliderThumbRadius (juce::Slider& slider)
{
    return juce::roundToInt ((float)slider.getWidth() * thumbFraction);
}
} // namespace tarnwickui
