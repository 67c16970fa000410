#include "kit/AboutPanel.h"

#include "kit/Fonts.h"
#include "kit/Palette.h"
#include "kit/ProductInfo.h"
#include "kit/WebLink.h"

#include <algorithm>

namespace kw
{
namespace
{
void setUpLabel (juce::Label& label, const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
}
} // namespace

EditorBase::AboutPanel::AboutPanel()
    : AboutPanel (kMakerWebAddress)
{
}

EditorBase::AboutPanel::AboutPanel (const juce::String& makerWebAddress)
    : linkAddress (makerWebAddress)
    , linkHost (safeWebAddressHost (makerWebAddress))
{
    setOpaque (true);
    setLookAndFeel (&lookAndFeel);

    // The panel keeps the keyboard while it is shown, and Tab stays among its own buttons.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    setUpLabel (titleLabel, kProductName, boldFont (26.0f), palette::text);
    setUpLabel (versionLabel, juce::String ("Version ") + kProductVersion, plainFont (13.0f), palette::textDim);
    setUpLabel (makerLabel, juce::String ("Free, from ") + kMakerName + ".", plainFont (14.0f), palette::textDim);

    for (auto* label : {&titleLabel, &versionLabel, &makerLabel})
        addAndMakeVisible (*label);

    closeButton.setButtonText ("Close");
    closeButton.onClick = [this] { hide(); };
    addAndMakeVisible (closeButton);

    // A build-time address that is not safe to open shows no link at all.
    if (hasLink())
    {
        linkButton.setButtonText (linkHost);
        linkButton.setTitle ("Open " + linkHost);
        linkButton.onClick = [this]
        {
            if (hasLink())
                juce::URL (linkAddress).launchInDefaultBrowser();
        };
        addAndMakeVisible (linkButton);
    }
}

EditorBase::AboutPanel::~AboutPanel()
{
    setLookAndFeel (nullptr);
}

void EditorBase::AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
    g.setColour (palette::accentDark);
    g.fillRect (0, 0, getWidth(), std::min (3, getHeight()));
}

void EditorBase::AboutPanel::resized()
{
    // A 166-pixel block: three touching label rows, a 12-pixel gap, the link, a 4-pixel gap and "Close".
    const auto columnWidth = std::min (getWidth() - 24, 300);
    const auto x = (getWidth() - columnWidth) / 2;
    const auto y = (getHeight() - 166) / 2;

    titleLabel.setBounds (x, y, columnWidth, 38);
    versionLabel.setBounds (x, y + 38, columnWidth, 28);
    makerLabel.setBounds (x, y + 66, columnWidth, 28);
    linkButton.setBounds (x, y + 106, columnWidth, 28);
    closeButton.setBounds (x, y + 138, columnWidth, 28);
}

void EditorBase::AboutPanel::hide()
{
    const auto hadFocus = hasKeyboardFocus (true);
    setVisible (false);

    // Hand the keyboard back to the face rather than leaving it nowhere.
    if (auto* editor = getParentComponent(); editor != nullptr && hadFocus && editor->isShowing())
        editor->grabKeyboardFocus();
}

bool EditorBase::AboutPanel::keyPressed (const juce::KeyPress& key)
{
    // Shortcuts with Ctrl, Alt or Command belong to the host (save, undo, close): a key the plug-in reports as used
    // never reaches it.
    const auto modifiers = key.getModifiers();
    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;

    if (key == juce::KeyPress::escapeKey)
        hide();
    else if (key.getKeyCode() == juce::KeyPress::tabKey)
        moveFocus (!modifiers.isShiftDown());

    // Every other plain key stops here: the face behind the panel must not act on keys the user cannot see it take.
    return true;
}

bool EditorBase::AboutPanel::keyStateChanged (bool)
{
    // Key-state changes (releases included) go on to the host; the face acts on key presses only.
    return false;
}

void EditorBase::AboutPanel::moveFocus (bool forwards)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != nullptr && focused != this && isParentOf (focused))
    {
        focused->moveKeyboardFocusToSibling (forwards);
        return;
    }

    if (auto* first = juce::KeyboardFocusTraverser().getDefaultComponent (this))
        first->grabKeyboardFocus();
}
} // namespace kw
