#include "GearGate.h"

#include "LeverProjection.h"

namespace tarnwickui
{
namespace
{
constexpr float kFlatReferenceSize = 400.0f;
constexpr float kSmallestMotionScale = 0.000001f;
} // namespace

float GearGate::artScale() const
{
    if (isFaceMode())
        return (float)getWidth() / kArtWidth;
    return (float)std::max (std::min (getWidth(), getHeight()), 1) / kFlatReferenceSize;
}

float GearGate::motionScale() const
{
    // Face: lengths in art pixels. Flat: local pixels times 800 / the gate's smaller side.
    return isFaceMode() ? artScale() : artScale() * 0.5f;
}

juce::Point<float> GearGate::flatGatePoint (float gx, float gy) const
{
    const float inset = knobSize * 0.5f + 4.0f;
    const float usableWidth = std::max ((float)getWidth() - 2.0f * inset, 0.0f);
    const float usableHeight = std::max ((float)getHeight() - 2.0f * inset, 0.0f);
    return {inset + usableWidth / 2.0f + usableWidth / 2.0f * gx,
            inset + usableHeight / 2.0f + usableHeight / 2.0f * gy};
}

GearGate::KnobPlacement GearGate::knobCentre (float gx, float gy) const
{
    if (!isFaceMode())
    {
        const auto p = flatGatePoint (gx, gy);
        return {p.x, p.y, 1.0f};
    }

    const auto pose = leverPoseFor ((double)gx, (double)gy);
    const double k = (double)getWidth() / (double)kArtWidth;
    return {(float)(pose.knobX * k), (float)(pose.knobY * k), (float)pose.perspective};
}

void GearGate::moveTo (float x, float y, int index)
{
    // At once, so a parameter value for the same gear arriving during the move starts no second move.
    currentIndex = index;

    animating = false;
    for (auto& p : wayPoints)
        p = {};
    for (auto& length : segmentLengths)
        length = 0.0f;
    wayPointCount = 0;
    totalLength = 0.0f;
    durationMs = 0.0;
    startMs = 0.0;
    targetIndex = index;

    wayPointCount = planWayPoints (position, {x, y}, wayPoints);

    const float m = std::max (motionScale(), kSmallestMotionScale);
    for (int i = 0; i + 1 < wayPointCount; ++i)
    {
        const auto a = knobCentre (wayPoints[i].x, wayPoints[i].y);
        const auto b = knobCentre (wayPoints[i + 1].x, wayPoints[i + 1].y);
        segmentLengths[i] = juce::Point<float> (a.x, a.y).getDistanceFrom ({b.x, b.y}) / m;
        totalLength += segmentLengths[i];
    }

    if (totalLength < kShortestAnimatedMove)
    {
        position = {x, y};
        repaintStick();
        commitIndex (index);
        return;
    }

    durationMs = moveDurationMs (totalLength);
    startMs = juce::Time::getMillisecondCounterHiRes();
    animating = true;
    timer.startTimerHz (kTicksPerSecond);
}

void GearGate::timerTick (double nowMs)
{
    if (animating)
    {
        // At or after the duration the move is over, whatever rounding the division would leave.
        const double elapsedMs = nowMs - startMs;
        const double t = elapsedMs >= durationMs ? 1.0 : juce::jlimit (0.0, 1.0, elapsedMs / durationMs);
        const auto travelled = (float)(easedProgress (t) * (double)totalLength);
        position = pointAlongPath (wayPoints, wayPointCount, segmentLengths, travelled);

        if (t >= 1.0)
        {
            position = wayPoints[wayPointCount - 1];
            animating = false;
            commitIndex (targetIndex);
        }

        repaintStick();
    }
    else if (dragging && hasDragTarget)
    {
        stepDrag (dragTarget, kDragStepPerTick);
        repaintStick();
    }

    // While the knob is held without a target yet the ticks do nothing and the timer runs on.
    if (!animating && !dragging)
        timer.stopTimer();
}

void GearGate::stepDrag (juce::Point<float> target, float largestStep)
{
    position = stepAlongLanes (position, target, largestStep);
}

juce::Point<float> GearGate::nearestPathSample (juce::Point<float> localPoint) const
{
    return tarnwickui::nearestPathSample (pathSamples, localPoint, laneOf (position),
                                          kLaneBonusArtPixels * motionScale(), position);
}

void GearGate::rebuildPathSamples()
{
    pathSamples = buildPathSamples (
        [this] (float gx, float gy)
        {
            const auto knob = knobCentre (gx, gy);
            return juce::Point<float> (knob.x, knob.y);
        });
}

void GearGate::repaintStick()
{
    if (!isFaceMode())
    {
        repaint();
        return;
    }

    // From where the stick was last painted, which the screen still shows, to where it is now.
    for (const auto& area : stickChangeRegions (paintedPosition, position))
        repaint (area);
}
} // namespace tarnwickui
