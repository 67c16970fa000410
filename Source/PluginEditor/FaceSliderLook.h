#pragma once

#include <kit/KitLookAndFeel.h>

namespace tarnwickui
{
// The blend slider's look on the painted face: the editor paints the tab picture and the focus ring round the
// painted well, so this draws nothing. Its thumb radius makes the slider's travel match the tab's travel on the
// face picture. Message thread only.
class FaceSliderLook : public kw::LookAndFeel
{
public:
    FaceSliderLook() = default;
    ~FaceSliderLook() override = default;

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

    // The slider's width times thumbFraction, rounded.
    int getSliderThumbRadius (juce::Slider& slider) override;

    // Thumb radius as a fraction of the slider's width: 42/615 on the face (42 art pixels of a 615-pixel slider).
    float thumbFraction = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaceSliderLook)
};
} // namespace tarnwickui
