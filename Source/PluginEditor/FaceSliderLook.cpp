#include "FaceSliderLook.h"

namespace tarnwickui
{
void FaceSliderLook::drawLinearSlider (
    juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider&)
{
    // The editor paints the tab picture, and the focus ring round the painted well, which lies partly outside the
    // slider: nothing is left for the slider to draw.
}

int FaceSliderLook::getSliderThumbRadius (juce::Slider& slider)
{
    return juce::roundToInt ((float)slider.getWidth() * thumbFraction);
}
} // namespace tarnwickui
