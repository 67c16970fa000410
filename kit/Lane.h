#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace kw
{
struct Skin;

// A horizontal bar read-out of a value from 0 to 1, from the left or (centred) from the middle, with up to four
// marker lines across it. Sits on the "bezel" picture or a plain dark box. Screen readers read it as static text,
// "title: shown text". Message thread only.
class Lane : public juce::Component
{
public:
    struct Marker
    {
        float position = 0.0f; // 0 to 1 across the bar
        juce::Colour colour{};
        juce::String label; // kept with the marker, not drawn
        bool visible = false;
    };

    static constexpr int kMaxMarkers = 4;

    explicit Lane (const juce::String& name);
    ~Lane() override;

    // newValue is limited to 0..1 (not a number: 0). A change below 0.002 with no text is ignored; a text, when
    // given, becomes what a screen reader hears.
    void setValue (float newValue, const juce::String& text);
    float getValue() const noexcept { return value; }

    // An index outside 0..3 is ignored; the position is limited to 0..1 (not a number: 0).
    void setMarker (int index, float position, juce::Colour colour, const juce::String& label);
    void clearMarkers();
    const Marker& getMarker (int index) const { return markers[(size_t)juce::jlimit (0, kMaxMarkers - 1, index)]; }

    // The area the bar runs in: the bounds inset by 22% of the height on every side; empty when too small.
    juce::Rectangle<float> innerArea() const;
    // The bar for the current value within innerArea.
    juce::Rectangle<float> barArea() const;
    // The 2-pixel line of a marker, over the lane's full height.
    juce::Rectangle<float> markerArea (int index) const;

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    Skin* skin = nullptr;   // not owned; null paints plainly. Written by the owner.
    bool centred = false;   // the bar grows from the middle; 0.5 shows no bar
    juce::Colour barColour; // kw::palette::accent unless the owner says otherwise

private:
    float value = 0.0f;
    std::array<Marker, kMaxMarkers> markers{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lane)
};
} // namespace kw
