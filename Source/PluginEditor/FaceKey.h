#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarnwickui
{
// The Insert or Send key of the face. The editor paints the key's picture beneath it (up or down, following
// "mode"), so the button itself draws only its focus ring. Message thread only.
class FaceKey : public juce::Button
{
public:
    explicit FaceKey (const juce::String& name)
        : juce::Button (name)
    {
    }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaceKey)
};
} // namespace tarnwickui
