// The editor in a window on a virtual X display, driven the way a person drives it: mouse presses and key presses
// arrive through the window's peer, so focus, the nested mouse registration and the slider's own keys are real.
#include "FaceTestSupport.h"

#include <ParameterIds.h>
#include <PluginEditor/FaceGeometry.h>

#include "BareXServer.h"

#include <gtest/gtest.h>

using Probe = TarnwickEditorProbe;

namespace
{
class WindowTest : public ::testing::Test
{
protected:
    void open (const kw::ArtSource* art = nullptr)
    {
        prepareBareXServerForWindows();
        editor = art == nullptr ? std::make_unique<TarnwickEditor> (processor)
                                : std::make_unique<TarnwickEditor> (processor, *art);
        editor->setSize (720, 480);
        editor->addToDesktop (0);
        editor->setVisible (true);
        peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();
        editor.reset();
    }

    void press (juce::KeyPress key) { peer->handleKeyPress (key); }

    void click (juce::Point<float> where)
    {
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        time += 500; // far enough apart that no two clicks make a double click
        peer->handleMouseEvent (mouse, where, {}, juce::MouseInputSource::defaultPressure, 0.0f, time);
        peer->handleMouseEvent (mouse, where, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, 0.0f, time + 10);
        peer->handleMouseEvent (mouse, where, {}, juce::MouseInputSource::defaultPressure, 0.0f, time + 20);
    }

    void clickOn (juce::Component& c) { click (editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat()); }

    // Pixels drawn by a component alone (its look, with no parent painted behind it).
    static int paintedPixels (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        {
            juce::Graphics g (image);
            c.paintEntireComponent (g, true);
        }

        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return count;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TarnwickProcessor processor;
    std::unique_ptr<TarnwickEditor> editor;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = 1000;
};

// Pixels of the whole editor that differ between two of its pictures.
std::vector<juce::Point<int>> differingPixels (const juce::Image& a, const juce::Image& b)
{
    std::vector<juce::Point<int>> found;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                found.push_back ({x, y});
    return found;
}

TEST_F (WindowTest, FocusRingsShowOnlyWhileTheKeyboardIsInUse)
{
    open();
    auto& slider = Probe::slider (*editor);
    auto& sendKey = Probe::sendKey (*editor);
    const auto withoutRings = facetest::snapshot (*editor);

    // The keys draw their own rings; the slider's ring is drawn by the editor, round the heater's painted well.
    const auto ringPixels = [&] (juce::Component& control)
    {
        return &control == &slider ? (int)differingPixels (facetest::snapshot (*editor), withoutRings).size()
                                   : paintedPixels (control);
    };

    for (auto* control : {static_cast<juce::Component*> (&slider), static_cast<juce::Component*> (&sendKey)})
    {
        SCOPED_TRACE (control->getTitle());
        click ({40.0f, 460.0f}); // the face's empty corner: ends keyboard navigation
        control->grabKeyboardFocus();
        ASSERT_TRUE (control->hasKeyboardFocus (true));
        EXPECT_FALSE (editor->isKeyboardNavigationActive());
        EXPECT_EQ (ringPixels (*control), 0) << "no ring after a mouse press";

        press (juce::KeyPress ('x', {}, 'x')); // a key nobody takes still reaches the editor
        EXPECT_TRUE (editor->isKeyboardNavigationActive());
        EXPECT_GT (ringPixels (*control), 0) << "a ring once the keyboard is in use";
    }

    // A press on any child, not only on the editor itself, hides the rings again; the key it lands on takes the
    // focus but shows no ring until the next key press.
    auto& insertKey = Probe::insertKey (*editor);
    clickOn (insertKey);
    EXPECT_FALSE (editor->isKeyboardNavigationActive());
    ASSERT_TRUE (insertKey.hasKeyboardFocus (false));
    EXPECT_EQ (paintedPixels (insertKey), 0);
    press (juce::KeyPress ('x', {}, 'x'));
    EXPECT_GT (paintedPixels (insertKey), 0);
}

TEST_F (WindowTest, HeaterRingGoesRoundThePaintedWell)
{
    open();
    auto& slider = Probe::slider (*editor);
    const auto withoutRing = facetest::snapshot (*editor);
    slider.grabKeyboardFocus();
    press (juce::KeyPress ('x', {}, 'x'));
    ASSERT_TRUE (editor->isKeyboardNavigationActive());
    const auto ring = differingPixels (facetest::snapshot (*editor), withoutRing);
    ASSERT_FALSE (ring.empty());

    // At 720 by 480 an art pixel is 0.46875 editor pixels; the well is art (182, 118, 630, 154).
    const auto well = tarnwickui::kHeaterWellArea * 0.46875f;
    const float corner = tarnwickui::kHeaterWellCorner * 0.46875f;
    juce::Path inside; // the scale, the tab and the COLD and HOT lettering
    inside.addRoundedRectangle (well.reduced (2.0f), corner - 2.0f);
    const auto around = well.expanded (5.0f).toNearestInt();
    juce::Rectangle<int> reached;
    for (const auto p : ring)
    {
        ASSERT_TRUE (around.contains (p)) << p.toString();
        ASSERT_FALSE (inside.contains (p.toFloat() + juce::Point<float> (0.5f, 0.5f)))
            << p.toString() << ": the ring stays off the well's contents";
        reached =
            reached.isEmpty() ? juce::Rectangle<int> (p, p.translated (1, 1)) : reached.getUnion ({p.x, p.y, 1, 1});
    }

    // All four sides, including the parts of the well beyond the slider's own bounds.
    EXPECT_LT (reached.getX(), slider.getX());
    EXPECT_GT (reached.getRight(), slider.getRight());
    EXPECT_GT (reached.getBottom(), slider.getBottom());
    EXPECT_LT (reached.getY(), (int)well.getY());
}

TEST_F (WindowTest, FallbackSliderRingFollowsTheSameFlag)
{
    const auto art = facetest::embeddedArtWithout ("tab");
    open (&art);
    auto& slider = Probe::slider (*editor);

    click ({5.0f, 470.0f});
    slider.grabKeyboardFocus();
    ASSERT_TRUE (slider.hasKeyboardFocus (true));
    const auto withoutRing = facetest::snapshot (slider);
    press (juce::KeyPress ('x', {}, 'x'));
    ASSERT_TRUE (editor->isKeyboardNavigationActive());
    const auto withRing = facetest::snapshot (slider);

    // The ring's top edge runs along the slider's first rows, where the heater draws nothing else.
    EXPECT_NE (withRing.getPixelAt (slider.getWidth() / 2, 1), withoutRing.getPixelAt (slider.getWidth() / 2, 1));
}

TEST_F (WindowTest, KeysClickedWithTheMouseSendOneGestureWhenTheModeChanges)
{
    open();
    facetest::HostView host (facetest::parameter (processor, paramids::kMode));

    clickOn (Probe::insertKey (*editor));
    EXPECT_EQ (host.gestureBegins, 0) << "already Insert";
    EXPECT_EQ (host.valueChanges, 0);

    clickOn (Probe::sendKey (*editor));
    EXPECT_FLOAT_EQ (facetest::plainValue (processor, paramids::kMode), 1.0f);
    EXPECT_EQ (host.gestureBegins, 1);
    EXPECT_EQ (host.gestureEnds, 1);
    EXPECT_TRUE (Probe::sendKey (*editor).getToggleState()) << "the key follows the parameter";

    clickOn (Probe::insertKey (*editor));
    EXPECT_FLOAT_EQ (facetest::plainValue (processor, paramids::kMode), 0.0f);
    EXPECT_EQ (host.gestureBegins, 2);
    EXPECT_EQ (host.gestureEnds, 2);
}

// A focused slider's own arrow keys would step by 0.1 with no gesture; on both paths they nudge by 5 instead.
TEST_F (WindowTest, FocusedSliderArrowsNudgeAsOneGesture)
{
    for (const auto* missing : {"", "panel"})
    {
        SCOPED_TRACE (missing);
        TearDown();
        const auto art = facetest::embeddedArtWithout (missing);
        open (&art);
        facetest::setPlainValue (processor, paramids::kBlend, 50.0f);
        facetest::HostView host (facetest::parameter (processor, paramids::kBlend));

        auto& slider = Probe::slider (*editor);
        slider.grabKeyboardFocus();

        const struct
        {
            int keyCode;
            float expected;
        } steps[] = {{juce::KeyPress::rightKey, 55.0f},
                     {juce::KeyPress::upKey, 60.0f},
                     {juce::KeyPress::leftKey, 55.0f},
                     {juce::KeyPress::downKey, 50.0f}};

        for (const auto& step : steps)
        {
            press (juce::KeyPress (step.keyCode));
            EXPECT_FLOAT_EQ (facetest::plainValue (processor, paramids::kBlend), step.expected);
            EXPECT_DOUBLE_EQ (slider.getValue(), (double)step.expected);
        }

        EXPECT_EQ (host.gestureBegins, 4);
        EXPECT_EQ (host.gestureEnds, 4);
        EXPECT_TRUE (editor->isKeyboardNavigationActive());
    }
}

TEST_F (WindowTest, DoubleClickOnTheSliderReturnsTheBlendToTheMiddle)
{
    open();
    facetest::setPlainValue (processor, paramids::kBlend, 90.0f);
    const auto where =
        editor->getLocalArea (&Probe::slider (*editor), Probe::slider (*editor).getLocalBounds()).getCentre().toFloat();

    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    for (int i = 0; i < 2; ++i)
    {
        peer->handleMouseEvent (mouse, where, juce::ModifierKeys::leftButtonModifier, pressure, 0.0f, time + i * 100);
        peer->handleMouseEvent (mouse, where, {}, pressure, 0.0f, time + i * 100 + 20);
    }

    EXPECT_FLOAT_EQ (facetest::plainValue (processor, paramids::kBlend), 50.0f);
}
} // namespace
