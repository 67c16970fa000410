#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kw
{
struct Skin;

// A small read-out box: the "bezel" picture (or a plain dark box) with one line of text in the face's glyph strip.
// Screen readers read it as static text, "title: shown value". Message thread only.
class ValueWindow : public juce::Component
{
public:
    explicit ValueWindow (const juce::String& name);
    ~ValueWindow() override;

    // Shows newText; spokenText, when not empty, is what a screen reader reads in its place. Does nothing (no
    // repaint, no accessibility event) when neither the text nor the description would change.
    void setText (const juce::String& newText, const juce::String& spokenText);
    // Plain text is drawn in the dimmed colour while set; the glyph strip keeps its own colours.
    void setDim (bool shouldBeDim);

    const juce::String& getText() const noexcept { return text; }
    bool isDim() const noexcept { return dim; }

    // Where the text line goes within the window's bounds.
    juce::Rectangle<float> textArea() const;

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    Skin* skin = nullptr;             // not owned; null paints plainly. Written by the owner.
    float textHeightFraction = 0.62f; // height of the text line as a share of the window's height

private:
    juce::String text;
    bool dim = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueWindow)
};
} // namespace kw
