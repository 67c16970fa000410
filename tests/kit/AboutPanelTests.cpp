/*
 * Checks the about panel alone and inside an editor. A panel built from an address shows a link
 * button titled with the host only when the address is accepted. A panel built without one uses
 * TARNWICK_VENDOR_URL. An editor's showAboutPanel lays one panel over its whole area as its top
 * child, and Close hides it. Showing it again brings back the same object at the editor's new
 * size.
 */
#include "TestProcessor.h"

#include "kit/AboutPanel.h"
#include "kit/EditorBase.h"
#include "kit/WebLink.h"

#include <gtest/gtest.h>

namespace
{
// Looks only at direct children, so a button nested deeper is never found. A hidden button with
// matching text is skipped, and the result is null when nothing matches.
juce::TextButton* visibleButtonWithText (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->isVisible() && button->getButtonText() == text)
            return button;

    return nullptr;
}

// Counts every visible direct child that is any kind of juce::Button, not just TextButtons, so an
// extra visible button of another kind would also change the count.
int visibleButtons (juce::Component& parent)
{
    auto count = 0;
    for (auto* child : parent.getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr && child->isVisible())
            ++count;
    return count;
}

TEST (AboutPanel, ShowsTheLinkOnlyForASafeAddress)
{
    juce::ScopedJuceInitialiser_GUI gui;

    {
        kw::EditorBase::AboutPanel panel ("https://plovermoor.com/tarnwick");
        // The link button's text is the host name alone, taken from the address without its scheme
        // and path.
        auto* link = visibleButtonWithText (panel, "plovermoor.com");
        ASSERT_NE (link, nullptr);
        EXPECT_EQ (link->getTitle(), "Open plovermoor.com");
        EXPECT_TRUE (panel.hasLink());
    }

    // The rejected addresses are an empty one, one using plain http, and two whose paths hold
    // quotes, a semicolon or a $( ) sequence.
    for (auto* unsafe :
         {"", "http://plovermoor.com", "https://plovermoor.com/\"; rm -rf ~; \"", "https://plovermoor.com/$(id)"})
    {
        kw::EditorBase::AboutPanel panel (unsafe);
        EXPECT_FALSE (panel.hasLink()) << unsafe;
        EXPECT_EQ (visibleButtons (panel), 1) << unsafe; // only "Close"
        EXPECT_NE (visibleButtonWithText (panel, "Close"), nullptr) << unsafe;
    }
}

TEST (AboutPanel, BuiltWithTheConfiguredAddress)
{
    juce::ScopedJuceInitialiser_GUI gui;
    kw::EditorBase::AboutPanel panel;
    // A mistyped or unsafe address would quietly leave the panel without its link.
    EXPECT_TRUE (panel.hasLink()) << "TARNWICK_VENDOR_URL \"" << TARNWICK_VENDOR_URL
                                  << "\" is not a safe https address";
    EXPECT_EQ (visibleButtons (panel), 2) << "the link and Close";
}

TEST (AboutPanel, CoversTheEditorAndComesBackAfterClose)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;
    PlainEditor editor (processor);
    editor.setSize (720, 480);

    editor.showAboutPanel();
    auto* panel = editor.getAboutPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), editor.getLocalBounds());
    // Being the last child means the panel is painted above every other child of the editor.
    EXPECT_EQ (editor.getIndexOfChildComponent (panel), editor.getNumChildComponents() - 1);

    // The 300-wide column's 166-pixel block is centred: "Close" is its last row.
    auto* close = visibleButtonWithText (*panel, "Close");
    ASSERT_NE (close, nullptr);
    // Worked from the editor's 720 by 480: (720 - 300) / 2 = 210 across and (480 - 166) / 2 = 157
    // down. Close sits 138 below the block's top, and 138 + 28 = 166 makes it the block's last
    // row.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (210, 157 + 138, 300, 28));

    // Calls the click handler directly, so no mouse event or window is needed.
    close->onClick();
    EXPECT_FALSE (panel->isVisible());
    // Closing only hides the panel; it stays a child of the editor for the next showAboutPanel.
    EXPECT_EQ (panel->getParentComponent(), &editor);

    editor.setSize (1000, 600);
    editor.showAboutPanel();
    EXPECT_EQ (editor.getAboutPanel(), panel);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 1000, 600));
}
} // namespace
