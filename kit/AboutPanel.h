#pragma once

#include "kit/EditorBase.h"

namespace kw
{
// The panel the logo badge opens: product name, version, maker and a link to the maker's web address, over the
// whole editor. While it is shown it takes every plain key, so nothing reaches the face behind it unseen, and passes
// the host's shortcuts (Ctrl, Alt or Command held) and key-state changes on; Escape or "Close" hides it. The link is
// shown only for a web address that is safe to hand to the system browser.
class EditorBase::AboutPanel : public juce::Component
{
public:
    AboutPanel();
    explicit AboutPanel (const juce::String& makerWebAddress);
    ~AboutPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;

    void hide();
    bool hasLink() const noexcept { return linkHost.isNotEmpty(); }

private:
    void moveFocus (bool forwards);

    LookAndFeel lookAndFeel; // no skin: the panel's controls draw in the plain style
    juce::Label titleLabel, versionLabel, makerLabel;
    juce::TextButton linkButton, closeButton;
    juce::String linkAddress, linkHost; // empty host: no link

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
} // namespace kw
