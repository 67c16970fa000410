#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kw
{
struct Skin;

// A text button that paints itself from the skin's "button" film strip (off, on, and optionally hover frames),
// with its words from a "words" strip frame or as glyph text; without "button" art it paints exactly like a
// juce::TextButton through its look-and-feel. Message thread only.
class ArtButton : public juce::TextButton
{
public:
    explicit ArtButton (const juce::String& buttonText);
    ~ArtButton() override;

    // Draws frame frameIndex of the frameCount-frame "words" strip instead of the button text, when that art exists.
    void setWordsFrame (int frameIndex, int frameCount);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    Skin* skin = nullptr; // not owned; null paints as a plain text button

private:
    int wordsFrame = -1;
    int wordsCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArtButton)
};
} // namespace kw
