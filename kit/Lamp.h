#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kw
{
struct Skin;

// A state lamp: 0 unlit, 1 amber, 2 green, 3 orange (any other state shows as 3). Drawn from the "lamp" film strip
// when the skin has one, as a plain circle otherwise. Screen readers read it as static text, "title: state text".
// Takes no clicks. Message thread only.
class Lamp : public juce::Component
{
public:
    explicit Lamp (const juce::String& name);
    ~Lamp() override;

    // text is what a screen reader hears for the state ("off" when empty); it is not kept beyond the description.
    // Does nothing (no repaint, no accessibility event) when neither the state nor the description changes.
    void setState (int newState, const juce::String& text);
    int getState() const noexcept { return state; }

    // The frame (and plain colour) a state is shown with: 0, 1 and 2 as they are, anything else 3.
    static int shownStateFor (int anyState) noexcept;

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    Skin* skin = nullptr; // not owned; null paints plainly. Written by the owner.

private:
    void paintPlain (juce::Graphics& g, int shownState) const;

    int state = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lamp)
};
} // namespace kw
