/*
 * Builds the gearstick control: one print button per choice of the gear parameter, plus a
 * parameter attachment that reports host changes to handleParameterValue. Clicks, keys, double
 * clicks and host changes all end in moveTo, which commits the gear when the knob arrives. A drag
 * instead sets a target that each timer tick walks toward, and the release snaps to a gate
 * position. One timer serves both moves and drags. setFaceLayout places the buttons over the
 * printed labels; in flat mode resized places them on the drawn H.
 */
#include "GearGate.h"

#include "FaceRig.h"
#include "KeyboardNavigation.h"

#include <atomic>

namespace tarnwickui
{
namespace
{
// A print button that leaves presses on the knob to the gate: in flat mode the button of the gear the knob rests
// on lies right under it, and would otherwise take every press meant for the knob.
class PrintButton final : public kw::ArtButton
{
public:
    PrintButton (const juce::String& choiceName, std::function<bool (juce::Point<float>)> isKnobAtParentPoint)
        : kw::ArtButton (choiceName)
        , isKnobAt (std::move (isKnobAtParentPoint))
    {
    }

    bool hitTest (int x, int y) override
    {
        // The button's local point plus its position gives the gate's local point, which is what
        // isOnKnob measures in.
        if (isKnobAt && isKnobAt (getPosition().toFloat() + juce::Point<float> ((float)x, (float)y)))
            return false;
        return kw::ArtButton::hitTest (x, y);
    }

private:
    std::function<bool (juce::Point<float>)> isKnobAt;
};

constexpr float kFlatKnobArtWidth = 2.0f * kKnobReach; // flat mode measures the knob as if it were the face's knob
// Presses up to 5% beyond the knob's drawn radius still grab it, and the print buttons also let
// those presses through to the gate.
constexpr float kGrabRadiusFactor = 1.05f;
} // namespace

int nextGateRadioGroupId()
{
    // Atomic, so gates built at the same time still get distinct ids. fetch_add returns the old
    // value, so the first gate gets 31232.
    static std::atomic<int> nextId{31232};
    return nextId.fetch_add (1);
}

GearGate::GearGate (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& parameterId)
{
    // Uses the same clock as the startMs that moveTo records, so the elapsed time in timerTick is
    // consistent.
    timer.callback = [this] { timerTick (juce::Time::getMillisecondCounterHiRes()); };

    setTitle ("Gear");
    setDescription ("Gear");
    setHelpText ("The gearstick. 1 to 5 are five delays, each longer, darker and wider than the last; R is the tape "
                 "speeding up, each repeat a little higher; N, the middle, is bypass. Drag the knob through the "
                 "gate, or press 1 to 5, R or N. Double-click to go back to N.");
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    parameter = parameterTree.getParameter (parameterId);
    // Without the parameter the gate has no buttons and no attachment. Later handlers then see
    // zero print buttons and move nothing.
    if (parameter == nullptr)
        return;

    const auto choiceNames = parameter->getAllValueStrings();
    const int radioGroupId = nextGateRadioGroupId();

    // Capped at kGearCount so the title and help tables stay in range. A gear without a button is
    // refused by selectIndex and keyPressed.
    for (int i = 0; i < choiceNames.size() && i < kGearCount; ++i)
    {
        const auto& name = choiceNames[i];
        auto* button = printButtons.add (
            new PrintButton (name, [this] (juce::Point<float> p) { return isOnKnob (p, kGrabRadiusFactor); }));
        button->setButtonText (name);
        button->setTitle (kGearTitles[i]);
        button->setDescription ("Gear: " + name);
        button->setHelpText (kGearHelp[i]);
        button->setRadioGroupId (radioGroupId, juce::dontSendNotification);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The toggle state is set only by setToggleStates, so it always shows the gear, never a
        // bare click.
        button->setClickingTogglesState (false);
        button->onClick = [this, i] { selectIndex (i); };
        // Of the gate's mouse handlers, only mouseDoubleClick acts on events forwarded from a
        // button. The others drop events whose eventComponent is not the gate.
        button->addMouseListener (this, false);
        addAndMakeVisible (button);
    }

    attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter, [this] (float value) { handleParameterValue (value); }, parameterTree.undoManager);
    // This first call finds initialised false, so the stick is placed at the stored gear without a
    // move.
    attachment->sendInitialUpdate();
}

GearGate::~GearGate()
{
    // No tick and no parameter callback may reach a gate being taken apart; a move under way is dropped uncommitted.
    timer.stopTimer();
    attachment.reset();
}

void GearGate::setToggleStates (int index)
{
    for (int i = 0; i < printButtons.size(); ++i)
        printButtons[i]->setToggleState (i == index, juce::dontSendNotification);
}

void GearGate::handleParameterValue (float value)
{
    const int n = printButtons.size();
    if (n == 0)
        return;

    // The value is the plain choice index; with seven buttons, 7.2 clamps to 6.
    const int index = juce::jlimit (0, n - 1, juce::roundToInt (value));
    setToggleStates (index);

    if (!initialised)
    {
        initialised = true;
        currentIndex = index;
        position = {kGateX[index], kGateY[index]};
        repaint();
        return;
    }

    // While the user holds the knob only the toggles follow the parameter; the release decides.
    if (!dragging && index != currentIndex)
        moveTo (kGateX[index], kGateY[index], index);
}

void GearGate::commitIndex (int index)
{
    currentIndex = index;
    setToggleStates (index);

    if (attachment == nullptr || parameter == nullptr)
        return;

    // Reads the gear the parameter holds now, so a move that a host change started writes nothing
    // back.
    const int held = juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));
    if (held != index)
        attachment->setValueAsCompleteGesture ((float)index);
}

void GearGate::selectIndex (int index)
{
    if (index < 0 || index >= printButtons.size())
        return;

    dragging = false;
    moveTo (kGateX[index], kGateY[index], index);
}

void GearGate::jumpTo (float x, float y)
{
    position = {x, y};
    animating = false;
    dragging = false;
    repaint();
}

bool GearGate::keyPressed (const juce::KeyPress& key)
{
    noteKeyboardNavigation (*this);

    // Shortcuts with Ctrl, Alt or Command belong to the host.
    const auto modifiers = key.getModifiers();
    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;

    // Upper-casing lets r and n work too. For a digit, c - '0' is the gear, so '3' gives 3.
    const auto c = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());
    int index = -1;
    if (c >= '1' && c <= '5')
        index = (int)(c - '0');
    else if (c == 'R')
        index = 6;
    else if (c == 'N')
        index = 0;
    else
        return false;

    // The key is still consumed when its gear has no button.
    if (index >= printButtons.size())
        return true;

    dragging = false;
    moveTo (kGateX[index], kGateY[index], index);
    return true;
}

bool GearGate::isOnKnob (juce::Point<float> localPoint, float radiusFactor) const
{
    const auto knob = knobCentre (position.x, position.y);
    // In flat mode this makes the radius perspective × knobSize / 2 × factor. For example, a knob
    // size of 40 with a factor of 1.05 gives 21 pixels.
    const float s = isFaceMode() ? (float)getWidth() / kArtWidth : knobSize / kFlatKnobArtWidth;
    const float radius = knob.perspective * kKnobReach * radiusFactor * s;
    return localPoint.getDistanceFrom ({knob.x, knob.y}) <= radius;
}

void GearGate::mouseMove (const juce::MouseEvent& event)
{
    if (event.eventComponent != this || dragging)
        return;

    setMouseCursor (isOnKnob (event.position, 1.0f) ? juce::MouseCursor::DraggingHandCursor
                                                    : juce::MouseCursor::NormalCursor);
}

void GearGate::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent != this || !isOnKnob (event.position, kGrabRadiusFactor))
        return;

    const auto knob = knobCentre (position.x, position.y);
    // The grab offset keeps the knob at the same distance from the pointer, so it does not jump to
    // centre under it.
    animating = false; // a running move stops where the knob is, and its gear is not committed
    dragging = true;
    hasDragTarget = false;
    dragTarget = {};
    grabOffset = event.position - juce::Point<float> (knob.x, knob.y);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // Ticks idle until the first mouseDrag sets a target.
    timer.startTimerHz (kTicksPerSecond);
}

void GearGate::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent != this || !dragging)
        return;

    // The pointer is pulled onto the sampled lanes, and each tick walks at most kDragStepPerTick
    // toward it.
    dragTarget = nearestPathSample (event.position - grabOffset);
    hasDragTarget = true;
    if (!timer.isTimerRunning())
        timer.startTimerHz (kTicksPerSecond);
}

void GearGate::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent != this || !dragging)
        return;

    dragging = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);

    // Snap from where the rate-limited stick has got to, not from the mouse.
    if (std::abs (position.y) >= 0.5f)
    {
        // Past halfway to a slot end, the knob snaps to that end. For example, a position of (0.7,
        // 0.6) gives column 1 and row 1, which is gear 6. Anything nearer the bar returns to N.
        const int column = juce::jlimit (-1, 1, juce::roundToInt (position.x));
        const int row = position.y > 0.0f ? 1 : -1;
        moveTo ((float)column, (float)row, gearIndexAt ((float)column, (float)row));
    }
    else
    {
        moveTo (0.0f, 0.0f, 0);
    }
}

void GearGate::mouseDoubleClick (const juce::MouseEvent&)
{
    dragging = false;
    // With no buttons there is no parameter to commit N to.
    if (printButtons.size() > 0)
        moveTo (0.0f, 0.0f, 0);
}

bool GearGate::hitTest (int x, int y)
{
    // Presses on the logo fall through to the editor beneath the gate.
    if (logoArea.getWidth() > 0 && logoArea.getHeight() > 0 && logoArea.contains (x, y))
        return false;
    return juce::Component::hitTest (x, y);
}

void GearGate::setFaceLayout (kw::Skin* faceSkin,
                              const std::array<juce::Rectangle<int>, kGearCount>& printButtonAreas,
                              juce::Rectangle<int> newLogoArea)
{
    skin = faceSkin;
    logoArea = newLogoArea;

    for (int i = 0; i < printButtons.size(); ++i)
    {
        printButtons[i]->setBounds (printButtonAreas[(size_t)i]);
        printButtons[i]->setAlpha (0.0f); // the face prints the labels; the buttons stay clickable and focusable
    }

    // The path samples come from knobCentre, which depends on the skin and the width, so each
    // layout change rebuilds them.
    rebuildPathSamples();
    repaint();
}

void GearGate::resized()
{
    // In face mode the buttons keep the bounds that setFaceLayout gave them.
    if (!isFaceMode())
    {
        // The knob is 17% of the smaller side, clamped to 28 to 64 pixels; a 200 by 300 gate gets
        // 34.
        knobSize = juce::jlimit (28.0f, 64.0f, (float)std::min (getWidth(), getHeight()) * 0.17f);
        const int d = juce::roundToInt (knobSize);

        for (int i = 0; i < printButtons.size(); ++i)
        {
            const auto p = flatGatePoint (kGateX[i], kGateY[i]);
            // Each button is a knob-sized square centred on its gear's slot end or middle point.
            printButtons[i]->setBounds ((int)p.x - d / 2, (int)p.y - d / 2, d, d);
        }
    }

    rebuildPathSamples();
}
} // namespace tarnwickui
