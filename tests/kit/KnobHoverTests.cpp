// Runs under a virtual X display: hover and drag reach the knob through a real window peer and JUCE's mouse source,
// which is what decides whether the mouse is still over the knob when it leaves one of its parts.
#include "BareXServer.h"
#include "HostView.h"
#include "TestProcessor.h"
#include "WidgetTestSupport.h"

#include "kit/Knob.h"

#include <gtest/gtest.h>

namespace
{
// Counts how often a component was hidden: a read-out hidden and shown again within one move would flicker.
struct HideCounter : juce::ComponentListener
{
    explicit HideCounter (juce::Component& c)
        : component (c)
    {
        component.addComponentListener (this);
    }
    ~HideCounter() override { component.removeComponentListener (this); }

    void componentVisibilityChanged (juce::Component& c) override { hides += c.isVisible() ? 0 : 1; }

    juce::Component& component;
    int hides = 0;
};

class KnobHoverTest : public ::testing::Test
{
protected:
    KnobHoverTest()
    {
        host.setBounds (0, 0, 300, 300);
        host.addAndMakeVisible (knob);
        knob.setBounds (50, 50, 100, 118); // caption 50..68, slider 68..168
        knob.setSkin (art.picture ("knob_png").build());
        host.addToDesktop (0);
        host.setVisible (true);
        peer = host.getPeer();
    }

    ~KnobHoverTest() override { host.removeFromDesktop(); }

    // The mouse as the window system reports it, in host coordinates.
    void mouseAt (int x, int y, juce::ModifierKeys buttons = {})
    {
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, {(float)x, (float)y}, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    bool readOutShows() { return knob.getValueWindow().isVisible(); }

    const bool xReady = (prepareBareXServerForWindows(), true);
    juce::ScopedJuceInitialiser_GUI gui;
    TestProcessor processor;
    widgettest::TestSkin art;
    juce::Component host;
    kw::Knob knob{processor.parameterTree, "level", "Level"};
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (KnobHoverTest, ReadOutStaysWhileTheMouseMovesWithinTheKnob)
{
    ASSERT_NE (peer, nullptr);
    HideCounter hidden (knob.getValueWindow());

    mouseAt (10, 10);
    EXPECT_FALSE (readOutShows());

    mouseAt (100, 55); // over the caption, which leaves the mouse to the knob
    EXPECT_TRUE (readOutShows());
    EXPECT_EQ (knob.getValueWindow().getDescription(), "Level: " + knob.getSlider().getTextFromValue (0.5));

    mouseAt (100, 100); // onto the slider: the knob itself is left, but for one of its children
    EXPECT_TRUE (readOutShows());

    mouseAt (100, 140); // over the read-out, which lets the mouse through to the slider
    EXPECT_TRUE (readOutShows());

    mouseAt (100, 55); // back onto the caption
    EXPECT_TRUE (readOutShows());
    EXPECT_EQ (hidden.hides, 0) << "never hidden while the mouse stayed within the knob";

    mouseAt (250, 250);
    EXPECT_FALSE (readOutShows());
    EXPECT_EQ (hidden.hides, 1);
}

TEST_F (KnobHoverTest, DragIsOneGestureAndTheReadOutFollowsItUntilRelease)
{
    ASSERT_NE (peer, nullptr);
    auto& level = *processor.parameterTree.getParameter ("level");
    HostView gestures (level);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    mouseAt (100, 100);
    mouseAt (100, 100, left);
    mouseAt (110, 90, left);
    HideCounter hidden (knob.getValueWindow());
    mouseAt (200, 20, left); // beyond the knob, still dragging
    EXPECT_TRUE (readOutShows());
    EXPECT_EQ (hidden.hides, 0);

    const auto dragged = knob.getSlider().getValue();
    EXPECT_GT (dragged, 0.5);
    EXPECT_FLOAT_EQ (level.convertFrom0to1 (level.getValue()), (float)dragged);
    EXPECT_EQ (knob.getValueWindow().getText(), knob.getSlider().getTextFromValue (dragged));
    EXPECT_EQ (gestures.gestureBegins, 1);
    EXPECT_EQ (gestures.gestureEnds, 0);

    mouseAt (200, 20); // released outside the knob
    EXPECT_EQ (gestures.gestureEnds, 1);
    EXPECT_FALSE (readOutShows());
}
} // namespace
