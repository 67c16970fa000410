#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kw
{
struct Skin;

// A combo box that can show its selected item as a frame of a film-strip picture (frame i for item i) and, in
// mode kClickCycles, steps to the next item on each left click instead of opening its menu. Selection changes
// reach the owner through the combo box's own notifications. Message thread only.
class Selector : public juce::ComboBox
{
public:
    static constexpr int kClickCycles = 1;

    // mode kClickCycles: each left click selects the next item; any other mode: an ordinary combo box.
    Selector (const juce::String& name, int mode);
    ~Selector() override;

    // Not owned; the owner keeps the skin alive. With the picture the box's own text turns transparent.
    void setSkin (Skin* newSkin, const juce::String& pictureName = "selector");
    bool hasArt() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    Skin* skin = nullptr;
    juce::String artName{"selector"};
    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Selector)
};
} // namespace kw
