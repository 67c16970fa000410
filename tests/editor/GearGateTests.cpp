/*
 * Tests the flat gear gate bound to a gear choice parameter. They cover the layout of knob and
 * print buttons, animated moves along the H lanes driven by timerTick with chosen times, gear
 * keys, host automation, dragging at a rate limit with a snap on release, double clicks, and gates
 * with no parameter or fewer choices. The FlatGate fixture can rebuild the gate with makeGate, so
 * a test can set the parameter before the gate exists. hostSets changes the value as the host
 * would and then clears the host's change count, so later counts show only what the gate writes.
 * In these tests, moves the host starts end with no gesture; a committed move of the user's ends
 * with one begin and one end.
 */
#include "GearGateProbe.h"
#include "GearTestProcessor.h"

#include <gtest/gtest.h>

using namespace tarnwickui;
using Probe = GearGateProbe;

namespace
{
// Builds a mouse event at a position in the given component, with default pressure, orientation
// and tilt and the current time as both event and press time; clicks is the click count, 2 for a
// double click.
juce::MouseEvent mouseEvent (juce::Component& eventComponent, juce::Point<float> position, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &eventComponent, &eventComponent, now, position, now,
                             clicks, false);
}

// The key code and the text character are the same, so a shifted R looks like what a keyboard
// delivers.
juce::KeyPress key (juce::juce_wchar character, juce::ModifierKeys modifiers = {})
{
    return juce::KeyPress ((int)character, modifiers, character);
}

// A flat gate of 300 by 200 pixels (knob 34 pixels) bound to a fresh "gear", with the host's view of it.
struct FlatGate : ::testing::Test
{
    // Declared first, so JUCE's GUI is set up before the processor and gate are made and shut down
    // only after both are destroyed.
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor;
    HostView host{processor.gear()};
    // Held by pointer so makeGate can replace it; the new gate is made before the old one is
    // destroyed by the assignment.
    std::unique_ptr<GearGate> gate;

    void SetUp() override { makeGate(); }

    void makeGate()
    {
        gate = std::make_unique<GearGate> (processor.parameterTree, paramids::kGear);
        gate->setSize (300, 200);
    }

    // Reads the parameter back as a gear index: the normalised value is turned into the choice
    // range and rounded, so 0.5 over choices 0 to 6 gives 3.
    int parameterIndex() { return juce::roundToInt (processor.gear().convertFrom0to1 (processor.gear().getValue())); }

    // The host (automation, on the message thread) sets the gear; not a gesture of ours.
    void hostSets (int index)
    {
        processor.gear().setValueNotifyingHost (processor.gear().convertTo0to1 ((float)index));
        // Cleared after the write, so the count shows only values the gate itself sends.
        host.valueChanges = 0;
    }

    // Turns a gate position, each axis from -1 to 1, into the knob's centre in component pixels.
    juce::Point<float> knobAt (juce::Point<float> gatePosition)
    {
        const auto knob = gate->knobCentre (gatePosition.x, gatePosition.y);
        return {knob.x, knob.y};
    }
    juce::Point<float> knob() { return knobAt (gate->getStickPosition()); }

    void press (juce::Point<float> p) { gate->mouseDown (mouseEvent (*gate, p)); }
    void dragTo (juce::Point<float> p) { gate->mouseDrag (mouseEvent (*gate, p)); }
    void release (juce::Point<float> p) { gate->mouseUp (mouseEvent (*gate, p)); }

    // Checks the stick, the current index, and that exactly one print button, the gear's own, is
    // toggled on.
    void expectAtGear (int index)
    {
        EXPECT_EQ (gate->getStickPosition(), juce::Point<float> (kGateX[index], kGateY[index]));
        EXPECT_EQ (gate->getCurrentIndex(), index);
        for (int i = 0; i < gate->getNumPrintButtons(); ++i)
            EXPECT_EQ (gate->getPrintButton (i)->getToggleState(), i == index) << "print button " << i;
    }

    void expectGestures (int count)
    {
        // Begins and ends are checked separately, so a gesture left open fails.
        EXPECT_EQ (host.gestureBegins, count);
        EXPECT_EQ (host.gestureEnds, count);
    }
};
} // namespace

TEST_F (FlatGate, ShowsTheParametersGearAtOnceWithoutWritingIt)
{
    // The first gate is destroyed before the host sets gear 4, so the new gate reads 4 while it is
    // being built and must show it with no animation, no timer and no write back.
    gate.reset();
    hostSets (4);
    makeGate();

    expectAtGear (4);
    EXPECT_FALSE (gate->isAnimating());
    EXPECT_FALSE (gate->isTimerRunning());
    EXPECT_EQ (host.valueChanges, 0);
    expectGestures (0);

    ASSERT_EQ (gate->getNumPrintButtons(), 7);
    EXPECT_EQ (gate->getPrintButton (6)->getButtonText(), "R");
    EXPECT_EQ (gate->getPrintButton (6)->getTitle(), "Reverse");
    EXPECT_EQ (gate->getPrintButton (6)->getDescription(), "Gear: R");
    EXPECT_EQ (gate->getTitle(), "Gear");
}

TEST_F (FlatGate, LaysOutItsKnobAndPrintButtonsOnTheH)
{
    // With 34 pixels of knob, button 0 is centred on N at (150, 100), and gear 1's centre at (-1,
    // -1) falls at (21, 21). So the H spans 129 pixels from the middle to each side and 79 pixels
    // up and down.
    EXPECT_FLOAT_EQ (gate->getKnobSize(), 34.0f);
    EXPECT_EQ (gate->getPrintButton (0)->getBounds(), juce::Rectangle<int> (133, 83, 34, 34));
    EXPECT_EQ (gate->getPrintButton (1)->getBounds(), juce::Rectangle<int> (4, 4, 34, 34));
    EXPECT_EQ (Probe::pathSampleCount (*gate), 261u);

    gate->setSize (400, 300);
    // Sizes 34, 51 and 64 for heights 200, 300 and 1000 show the knob growing with the gate until
    // the 64 pixel limit.
    EXPECT_FLOAT_EQ (gate->getKnobSize(), 51.0f);
    gate->setSize (1000, 1000);
    EXPECT_FLOAT_EQ (gate->getKnobSize(), 64.0f) << "limited to 28..64";
}

TEST_F (FlatGate, MoveFollowsTheLanesAndCommitsOneGestureOnArrival)
{
    ASSERT_TRUE (gate->keyPressed (key ('1')));
    EXPECT_TRUE (gate->isAnimating());
    EXPECT_TRUE (gate->isTimerRunning());
    EXPECT_EQ (gate->getCurrentIndex(), 1) << "the gear being moved to";

    // N to gear 1: along the bar, then up the slot; 129 + 79 pixels at motion scale 0.25.
    ASSERT_EQ (Probe::wayPointCount (*gate), 3);
    // The corner where the bar meets the left column.
    EXPECT_EQ (Probe::wayPoint (*gate, 1), juce::Point<float> (-1.0f, 0.0f));
    // 516 = 129 / 0.25 and 316 = 79 / 0.25: each leg is its pixel length divided by the motion
    // scale.
    EXPECT_FLOAT_EQ (Probe::segmentLength (*gate, 0), 516.0f);
    EXPECT_FLOAT_EQ (Probe::segmentLength (*gate, 1), 316.0f);
    EXPECT_NEAR (Probe::durationMs (*gate), 838.8, 1.0e-3);

    // A quarter of the time is an eighth of the path (104 units), still on the bar.
    Probe::tickAt (*gate, 0.25);
    EXPECT_NEAR (gate->getStickPosition().x, -104.0f / 516.0f, 1.0e-5f);
    EXPECT_EQ (gate->getStickPosition().y, 0.0f);
    Probe::tickAt (*gate, 0.75); // 728 units: 212 up the slot
    EXPECT_EQ (gate->getStickPosition().x, -1.0f);
    EXPECT_NEAR (gate->getStickPosition().y, -212.0f / 316.0f, 1.0e-5f);
    EXPECT_EQ (parameterIndex(), 0) << "nothing is written before the knob arrives";
    expectGestures (0);

    // On arrival the value is written once inside one gesture, and the timer stops.
    Probe::finishMove (*gate);
    expectAtGear (1);
    EXPECT_FALSE (gate->isAnimating());
    EXPECT_FALSE (gate->isTimerRunning());
    EXPECT_EQ (parameterIndex(), 1);
    expectGestures (1);
    EXPECT_EQ (host.valueChanges, 1);
}

TEST_F (FlatGate, GearKeys)
{
    struct Case
    {
        juce::KeyPress key;
        bool handled;
        int movesTo; // -1: no move
    };
    const Case cases[] = {
        {key ('r'), true, 6},
        {key ('R', juce::ModifierKeys::shiftModifier), true, 6},
        {key ('3'), true, 3},
        {key ('n'), true, 0},
        {key ('6'), false, -1},
        {key ('0'), false, -1},
        {key ('x'), false, -1},
        {key ('3', juce::ModifierKeys::ctrlModifier), false, -1}, // host shortcuts
        {key ('r', juce::ModifierKeys::altModifier), false, -1},
        {key ('1', juce::ModifierKeys::commandModifier), false, -1},
    };
    // Each case starts from a fresh gate at rest on gear 5. Keys 6 and 0 name no gear, and keys
    // held with ctrl, alt or command go unhandled.
    for (const auto& c : cases)
    {
        makeGate();
        hostSets (5);
        // hostSets starts an animation toward 5 on the new gate; finishing it puts the stick at
        // rest before the key is pressed.
        Probe::finishMove (*gate);
        ASSERT_EQ (gate->getCurrentIndex(), 5);

        EXPECT_EQ (gate->keyPressed (c.key), c.handled) << c.key.getTextDescription();
        if (c.movesTo < 0)
        {
            EXPECT_FALSE (gate->isAnimating()) << c.key.getTextDescription();
            continue;
        }
        EXPECT_EQ (gate->getCurrentIndex(), c.movesTo) << c.key.getTextDescription();
        Probe::finishMove (*gate);
        expectAtGear (c.movesTo);
        EXPECT_EQ (parameterIndex(), c.movesTo);
    }
}

TEST_F (FlatGate, KeyForTheGearAlreadyShownCommitsAtOnceAndWritesNothing)
{
    host.valueChanges = 0;
    // The gate starts at N with the parameter at 0, so key n has nowhere to move: no animation, no
    // write and no gesture.
    EXPECT_TRUE (gate->keyPressed (key ('n')));
    EXPECT_FALSE (gate->isAnimating());
    EXPECT_FALSE (gate->isTimerRunning());
    expectAtGear (0);
    EXPECT_EQ (host.valueChanges, 0);
    expectGestures (0);
}

TEST_F (FlatGate, HostAutomationMovesTheStickAndNothingIsWrittenBack)
{
    hostSets (5);
    EXPECT_TRUE (gate->getPrintButton (5)->getToggleState()) << "the print button follows at once";
    EXPECT_FALSE (gate->getPrintButton (0)->getToggleState());
    // The stick animates toward the host's gear while the print buttons switch at once.
    EXPECT_TRUE (gate->isAnimating());

    Probe::finishMove (*gate);
    expectAtGear (5);
    EXPECT_EQ (host.valueChanges, 0);
    expectGestures (0);
}

TEST_F (FlatGate, HostChangeDuringAMoveTurnsTheKnobAndTheUsersGearIsNeverWritten)
{
    // Each host change restarts the path from the current stick position. The user's pending gear
    // 1 is dropped before it is ever written, so no gesture opens.
    gate->keyPressed (key ('1'));
    Probe::tickAt (*gate, 0.5);
    const auto halfway = gate->getStickPosition();

    hostSets (5);
    EXPECT_EQ (Probe::wayPoint (*gate, 0), halfway) << "the new move starts where the knob is";
    // tickAt reads the new move's start time and duration, so this is half-way through the move
    // toward 5.
    Probe::tickAt (*gate, 0.5);
    hostSets (6); // a second change restarts the motion toward the newer gear
    Probe::finishMove (*gate);

    expectAtGear (6);
    EXPECT_EQ (parameterIndex(), 6);
    EXPECT_EQ (host.valueChanges, 0);
    expectGestures (0);
}

TEST_F (FlatGate, DraggingWalksAlongTheLanesAtTheRateLimitAndSnapsOnRelease)
{
    press (knob() + juce::Point<float> (3.0f, 2.0f)); // a little off centre: the knob keeps that offset
    EXPECT_TRUE (gate->isDragging());
    EXPECT_TRUE (gate->isTimerRunning());

    // Drag ticks are given time 0 throughout: the held knob moves by a fixed step per tick,
    // whatever the time.
    gate->timerTick (0.0);
    EXPECT_EQ (gate->getStickPosition(), juce::Point<float> (0.0f, 0.0f)) << "no target yet: the knob stays";
    EXPECT_TRUE (gate->isTimerRunning());

    // Pull straight at gear 1: the knob cannot cut across, it walks the bar first, 0.22 gate units per tick.
    dragTo (knobAt ({-1.0f, -1.0f}) + juce::Point<float> (3.0f, 2.0f));
    EXPECT_EQ (Probe::dragTarget (*gate), juce::Point<float> (-1.0f, -1.0f));
    // Four steps of 0.22 along the bar from 0 give x = -0.88.
    for (int tick = 1; tick <= 4; ++tick)
        gate->timerTick (0.0);
    EXPECT_NEAR (gate->getStickPosition().x, -0.88f, 1.0e-5f);
    EXPECT_EQ (gate->getStickPosition().y, 0.0f);

    // Tick 5 covers the last 0.12 to the corner and turns up the column by 0.1. The remaining 0.9
    // up the slot takes ticks 6 to 10.
    for (int tick = 5; tick <= 10; ++tick)
        gate->timerTick (0.0);
    EXPECT_EQ (gate->getStickPosition(), juce::Point<float> (-1.0f, -1.0f)) << "arrives on the tenth tick";
    expectGestures (0);

    // Release commits the gear the stick stands on, as one gesture.
    release (knob());
    EXPECT_FALSE (gate->isDragging());
    expectAtGear (1);
    EXPECT_EQ (parameterIndex(), 1);
    expectGestures (1);

    gate->timerTick (0.0);
    EXPECT_FALSE (gate->isTimerRunning()) << "the first idle tick stops the timer";
}

TEST_F (FlatGate, ReleaseSnapsFromWhereTheStickHasGot)
{
    struct Case
    {
        juce::Point<float> stick;
        int snapsTo;
    };
    // In a slot, 0.5 or more from the bar goes to the slot's end and less goes back to N; any
    // point on the bar goes to N.
    const Case cases[] = {
        {{-1.0f, -0.4f}, 0},                                       // less than half-way into a slot: back to N
        {{-1.0f, -0.5f}, 1},                                       // half-way or more: the slot's end
        {{0.0f, 0.7f}, 4},   {{1.0f, 0.5f}, 6}, {{0.8f, 0.0f}, 0}, // anywhere on the bar: N
    };
    for (const auto& c : cases)
    {
        // jumpTo places the stick without animating, so each press starts right there.
        gate->jumpTo (c.stick.x, c.stick.y);
        press (knob());
        ASSERT_TRUE (gate->isDragging());
        release (knob());
        EXPECT_EQ (gate->getCurrentIndex(), c.snapsTo) << c.stick.toString();
        Probe::finishMove (*gate);
        expectAtGear (c.snapsTo);
    }
}

TEST_F (FlatGate, PressOnlyGrabsTheKnobAndStopsAMoveWithoutCommitting)
{
    // 1.05 times the 17 pixel radius grabs; beyond it nothing happens and the knob never jumps to the mouse.
    press (knob() + juce::Point<float> (17.0f * 1.05f + 0.5f, 0.0f));
    EXPECT_FALSE (gate->isDragging());
    press (knob() + juce::Point<float> (17.0f * 1.05f - 0.5f, 0.0f));
    EXPECT_TRUE (gate->isDragging());
    release (knob());
    expectGestures (0);

    gate->keyPressed (key ('5'));
    Probe::tickAt (*gate, 0.4);
    const auto stopped = gate->getStickPosition();
    // A press on the moving knob stops the animation where it is. Nothing is written, because the
    // move had not arrived.
    press (knob());
    EXPECT_FALSE (gate->isAnimating());
    Probe::finishMove (*gate); // a late tick finds no move
    EXPECT_EQ (gate->getStickPosition(), stopped);
    EXPECT_EQ (parameterIndex(), 0);
    expectGestures (0);

    release (knob()); // still on the bar: to N, where the parameter already is
    Probe::finishMove (*gate);
    expectAtGear (0);
    expectGestures (0);
}

TEST_F (FlatGate, HostChangeDuringADragLosesToTheUsersGearOnRelease)
{
    press (knob());
    dragTo (knobAt ({0.0f, -1.0f}));
    for (int tick = 0; tick < 5; ++tick)
        gate->timerTick (0.0);
    ASSERT_EQ (gate->getStickPosition(), juce::Point<float> (0.0f, -1.0f));

    hostSets (5);
    EXPECT_TRUE (gate->getPrintButton (5)->getToggleState()) << "only the toggles follow while the knob is held";
    EXPECT_FALSE (gate->isAnimating());
    EXPECT_EQ (gate->getStickPosition(), juce::Point<float> (0.0f, -1.0f));

    // Release commits the gear the user dragged to, 3 at (0, -1), over the host's 5, as one
    // gesture.
    release (knob());
    expectAtGear (3);
    EXPECT_EQ (parameterIndex(), 3);
    expectGestures (1);
}

TEST_F (FlatGate, GearKeyEndsADragAndTheReleaseThenDoesNothing)
{
    press (knob());
    dragTo (knobAt ({-1.0f, 1.0f}));
    gate->timerTick (0.0);

    // A gear key ends the drag and starts an animated move to 4, so the later release has no drag
    // to finish; only the key's move makes a gesture.
    gate->keyPressed (key ('4'));
    EXPECT_FALSE (gate->isDragging());
    EXPECT_TRUE (gate->isAnimating());
    release (knob());
    Probe::finishMove (*gate);
    expectAtGear (4);
    expectGestures (1);
}

TEST_F (FlatGate, DoubleClickGoesToNeutralEvenOnAPrintButton)
{
    hostSets (3);
    Probe::finishMove (*gate);

    // The first click of a double click on gear 5's label starts a move there; the double click replaces it.
    auto* label = gate->getPrintButton (5);
    label->onClick();
    EXPECT_EQ (gate->getCurrentIndex(), 5);
    // The event names the label as its component, yet the gate handles it and replaces the label's
    // move with one to N; only that final move is committed.
    gate->mouseDoubleClick (mouseEvent (*label, {5.0f, 5.0f}, 2));
    EXPECT_EQ (gate->getCurrentIndex(), 0);
    Probe::finishMove (*gate);
    expectAtGear (0);
    EXPECT_EQ (parameterIndex(), 0);
    expectGestures (1);
}

TEST_F (FlatGate, PrintButtonClickMovesToItsGearAsOneGesture)
{
    gate->getPrintButton (2)->onClick();
    Probe::finishMove (*gate);
    expectAtGear (2);
    expectGestures (1);

    gate->getPrintButton (2)->onClick(); // the gear it shows: nothing sent
    expectGestures (1);
}

TEST_F (FlatGate, PressOnTheRestingKnobReachesTheKnobNotThePrintButtonUnderIt)
{
    gate->setVisible (true);
    // The print button of the gear the knob rests on lies right under the knob.
    ASSERT_TRUE (gate->getPrintButton (0)->getBounds().toFloat().contains (knob()));
    // At the knob, getComponentAt returns the gate itself, so the press goes to the gate's drag
    // handling and not to button 0 beneath it.
    EXPECT_EQ (gate->getComponentAt (knob().toInt()), gate.get());

    // Away from the knob the labels take their clicks.
    const auto gear3 = gate->getPrintButton (3)->getBounds().getCentre();
    EXPECT_EQ (gate->getComponentAt (gear3), gate->getPrintButton (3));

    press (knob());
    EXPECT_TRUE (gate->isDragging());
}

TEST_F (FlatGate, PressesAndKeysLeaveAParameterlessGateInert)
{
    // The id "nothing" is not in the tree, so the gate makes no print buttons, takes gear keys
    // without moving, and ignores parameter values and double clicks.
    GearGate lonely (processor.parameterTree, "nothing");
    lonely.setSize (300, 200);
    EXPECT_EQ (lonely.getNumPrintButtons(), 0);
    EXPECT_EQ (lonely.getNumChildComponents(), 0);

    EXPECT_TRUE (lonely.keyPressed (key ('3'))) << "gear keys are taken, without effect";
    EXPECT_FALSE (lonely.isAnimating());
    lonely.handleParameterValue (3.0f);
    EXPECT_EQ (lonely.getCurrentIndex(), 0);
    EXPECT_EQ (lonely.getStickPosition(), juce::Point<float> (0.0f, 0.0f));
    lonely.mouseDoubleClick (mouseEvent (lonely, {}, 2));
    EXPECT_FALSE (lonely.isAnimating());

    // The knob can still be dragged and released; nothing is written anywhere.
    lonely.jumpTo (-1.0f, -1.0f);
    const auto at = lonely.knobCentre (-1.0f, -1.0f);
    lonely.mouseDown (mouseEvent (lonely, {at.x, at.y}));
    lonely.mouseUp (mouseEvent (lonely, {at.x, at.y}));
    // Released at gear 1's end, the stick snaps to 1; there is no parameter, so no gesture is
    // sent.
    EXPECT_EQ (lonely.getCurrentIndex(), 1);
    expectGestures (0);
}

TEST (GearGateChoices, FewerChoicesGiveFewerButtonsAndClampedValues)
{
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor ({"N", "1", "2"});
    // A normalised 1.0 picks the last of the three choices, index 2.
    processor.gear().setValueNotifyingHost (1.0f);

    GearGate gate (processor.parameterTree, paramids::kGear);
    gate.setSize (300, 200);
    ASSERT_EQ (gate.getNumPrintButtons(), 3);
    EXPECT_EQ (gate.getCurrentIndex(), 2);

    gate.handleParameterValue (5.0f);
    EXPECT_EQ (gate.getCurrentIndex(), 2) << "values beyond the last button are clamped to it";
    EXPECT_TRUE (gate.keyPressed (key ('4'))) << "a gear without a button is taken without effect";
    EXPECT_FALSE (gate.isAnimating());
}

TEST (GearGateIds, EachGateTakesARadioGroupOfItsOwn)
{
    juce::ScopedJuceInitialiser_GUI gui;
    GearTestProcessor processor;
    GearGate first (processor.parameterTree, paramids::kGear);
    GearGate second (processor.parameterTree, paramids::kGear);
    const int id = first.getPrintButton (0)->getRadioGroupId();
    EXPECT_GE (id, 31232);
    // Each new gate takes the next radio group id, so the second gate's buttons sit one above the
    // first's.
    EXPECT_EQ (second.getPrintButton (6)->getRadioGroupId(), id + 1);
}
