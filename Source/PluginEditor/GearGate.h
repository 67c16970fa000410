#pragma once

#include "CallbackTimer.h"
#include "GateMotion.h"
#include "GateTable.h"
#include "KnobLayer.h"
#include "ShownBoot.h"

#include <kit/ArtButton.h>
#include <kit/Skin.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace tarnwickui
{
// The gearstick: a car's H-pattern gate with a lever in it, bound to a choice parameter ("gear"). Every change of
// gear, from a drag, a key, a printed label, a double click or the host, is a move along the H; the gear is written
// to the parameter, as one complete gesture, only when the knob arrives.
//
// Face mode (after setFaceLayout gave it a skin): covers the face's design box and draws the projected lever over
// the 1536 by 1024 art space. Flat mode (no face art): a plain rectangle with a drawn H and a round knob.
//
// Message thread only.
class GearGate : public juce::Component
{
public:
    using PathSample = GatePathSample;

    GearGate (juce::AudioProcessorValueTreeState& parameterTree, const juce::String& parameterId);
    ~GearGate() override;

    // Face mode from now on: print button i goes to printButtonAreas[i] (local pixels), invisible but clickable and
    // focusable; clicks inside logoArea pass through to the editor's logo.
    void setFaceLayout (kw::Skin* faceSkin,
                        const std::array<juce::Rectangle<int>, kGearCount>& printButtonAreas,
                        juce::Rectangle<int> logoArea);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // A print button's click: a move to that gear.
    void selectIndex (int index);
    // Puts the stick at a gate position at once, leaving the gear and the parameter alone.
    void jumpTo (float x, float y);
    // Shows a plain parameter value (the attachment's callback).
    void handleParameterValue (float value);
    // Writes the gear to the parameter as one complete gesture, unless it already holds it.
    void commitIndex (int index);
    // Starts a move along the H to gate position (x, y), which commits `index` on arrival.
    void moveTo (float x, float y, int index);

    // One 60 Hz tick of the motion at time nowMs (juce::Time::getMillisecondCounterHiRes).
    void timerTick (double nowMs);
    // Walks the held knob toward `target` by at most `largestStep` gate units along the lanes.
    void stepDrag (juce::Point<float> target, float largestStep);
    // The gate position to walk toward for a local point, keeping to the knob's lane near the corners.
    juce::Point<float> nearestPathSample (juce::Point<float> localPoint) const;
    void rebuildPathSamples();
    // Repaints what a change of the stick's position changes: stickChangeRegions from where it was last painted.
    void repaintStick();
    // The gate pixels that differ between the stick at gate position `from` and at `to` (face mode): the layers of
    // the stick (boot, lever, knob and their shadows and rings) around both, and the marker dot on the printed H.
    juce::RectangleList<int> stickChangeRegions (juce::Point<float> from, juce::Point<float> to) const;

    struct KnobPlacement
    {
        float x = 0.0f;           // local pixels
        float y = 0.0f;           // local pixels
        float perspective = 1.0f; // 1 for the upright lever, and always in flat mode
    };
    KnobPlacement knobCentre (float gx, float gy) const;
    // Gate pixels per art pixel in face mode; the flat gate's equivalent from its size.
    float artScale() const;
    // Flat mode's gate position to local pixels, keeping the knob 4 pixels inside the bounds.
    juce::Point<float> flatGatePoint (float gx, float gy) const;

    // Gives back the pictures the gate keeps at the window's pixels (the bent boot, the knob), as after the art's
    // decoded pictures were released; the next paint makes them again.
    void releaseKeptPictures();

    // What the gate shows, for the editor and for checks.
    juce::Point<float> getStickPosition() const noexcept { return position; }
    int getCurrentIndex() const noexcept { return currentIndex; }
    bool isAnimating() const noexcept { return animating; }
    bool isDragging() const noexcept { return dragging; }
    bool isFaceMode() const noexcept { return skin != nullptr; }
    float getKnobSize() const noexcept { return knobSize; }
    int getNumPrintButtons() const noexcept { return printButtons.size(); }
    kw::ArtButton* getPrintButton (int index) const noexcept { return printButtons[index]; }
    bool isTimerRunning() const noexcept { return timer.isTimerRunning(); }

private:
    friend struct GearGateProbe; // lets the unit tests read the motion members

    // Pixels of a move's length per unit of the motion scale: art pixels on the face.
    float motionScale() const;
    bool isOnKnob (juce::Point<float> localPoint, float radiusFactor) const;
    void setToggleStates (int index);
    void paintStick (juce::Graphics& g);
    // Brings the kept boot and knob up to date for a paint on `grid` at picture density physicalScale.
    void updateKeptPictures (float physicalScale, const kw::DeviceGrid& grid);
    void paintFlatGate (juce::Graphics& g);
    void paintFlatKnob (juce::Graphics& g);

    juce::RangedAudioParameter* parameter = nullptr;
    juce::OwnedArray<kw::ArtButton> printButtons;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    kw::Skin* skin = nullptr;
    juce::Rectangle<int> logoArea;
    juce::Point<float> position;
    int currentIndex = 0;
    bool initialised = false;

    bool animating = false;
    juce::Point<float> wayPoints[kMaxWayPoints];
    float segmentLengths[kMaxWayPoints - 1] = {};
    int wayPointCount = 0;
    float totalLength = 0.0f;
    double durationMs = 0.0;
    double startMs = 0.0;
    int targetIndex = 0;

    bool dragging = false;
    bool hasDragTarget = false;
    juce::Point<float> grabOffset;
    juce::Point<float> dragTarget;
    std::vector<PathSample> pathSamples;
    ShownBoot shownBoot;
    KnobLayer knobLayer;
    juce::Point<float> paintedPosition; // where the stick was last painted
    CallbackTimer timer;
    float knobSize = 40.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GearGate)
};

// The next radio-group id for a gate's print buttons, from a process-wide counter starting at 31232 (the kit's own
// groups count from 39680, so the two never meet).
int nextGateRadioGroupId();
} // namespace tarnwickui
