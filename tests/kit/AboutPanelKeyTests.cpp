// Runs under a virtual X display: keys reach components through a real window peer and its keyboard focus.
#include "BareXServer.h"
#include "TestProcessor.h"

#include "kit/AboutPanel.h"
#include "kit/EditorBase.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for a face that acts on keys (a gearstick or a slider nudged from the keyboard) and, like the product's
// face, leaves the host's shortcuts (Ctrl, Alt or Command held) to the host.
class KeyCountingEditor : public kw::EditorBase
{
public:
    explicit KeyCountingEditor (juce::AudioProcessor& p)
        : kw::EditorBase (p, 720, 480)
    {
        setWantsKeyboardFocus (true);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        const auto modifiers = key.getModifiers();
        if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
            return false;
        ++keysSeen;
        return true;
    }

    int keysSeen = 0;
};

// The host's shortcuts: save, undo, close the window, and Alt on its own with a letter (a menu).
const juce::KeyPress kHostShortcuts[] = {
    juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 's'),
    juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 'Z'),
    juce::KeyPress (juce::KeyPress::F4Key, juce::ModifierKeys::altModifier, 0),
    juce::KeyPress ('f', juce::ModifierKeys::altModifier, 'f'),
    juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 'q'),
    juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0),
};

TEST (AboutPanelKeys, PanelTakesTheKeysAndEscapeCloses)
{
    prepareBareXServerForWindows();
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;
    KeyCountingEditor editor (processor);
    editor.setSize (720, 480);
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor.setVisible (true);

    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);

    editor.grabKeyboardFocus();
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_EQ (editor.keysSeen, 1) << "the face gets keys while the panel is closed";

    editor.showAboutPanel();
    auto* panel = editor.getAboutPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->hasKeyboardFocus (true));

    for (const auto& key :
         {juce::KeyPress (juce::KeyPress::rightKey), juce::KeyPress ('n'), juce::KeyPress (juce::KeyPress::spaceKey),
          juce::KeyPress (juce::KeyPress::tabKey), juce::KeyPress (juce::KeyPress::upKey)})
        peer->handleKeyPress (key);

    EXPECT_EQ (editor.keysSeen, 1) << "no key reaches the face behind the panel";
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (panel->hasKeyboardFocus (true)) << "Tab keeps the focus inside the panel";

    // A key the plug-in reports as used never reaches the host (on Windows JUCE passes on only unused keys).
    for (const auto& shortcut : kHostShortcuts)
        EXPECT_FALSE (peer->handleKeyPress (shortcut)) << shortcut.getTextDescription() << " goes on to the host";
    EXPECT_FALSE (peer->handleKeyUpOrDown (true)) << "key-state changes go on to the host";
    EXPECT_FALSE (peer->handleKeyUpOrDown (false)) << "and so do key releases";
    EXPECT_TRUE (peer->handleKeyPress (juce::KeyPress ('n'))) << "a plain key is still the panel's";
    EXPECT_EQ (editor.keysSeen, 1);
    EXPECT_TRUE (panel->isVisible()) << "only a plain Escape closes the panel";

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (editor.keysSeen, 1);

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (editor.keysSeen, 2) << "the face has the keys again once the panel is closed";

    editor.removeFromDesktop();
}
} // namespace
