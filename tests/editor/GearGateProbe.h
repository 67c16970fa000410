#pragma once

#include <PluginEditor/GearGate.h>

// Read access to the gate's motion members, so a check can step the motion with synthetic times.
namespace tarnwickui
{
struct GearGateProbe
{
    static double startMs (const GearGate& g) { return g.startMs; }
    static double durationMs (const GearGate& g) { return g.durationMs; }
    static float totalLength (const GearGate& g) { return g.totalLength; }
    static int wayPointCount (const GearGate& g) { return g.wayPointCount; }
    static juce::Point<float> wayPoint (const GearGate& g, int i) { return g.wayPoints[i]; }
    static float segmentLength (const GearGate& g, int i) { return g.segmentLengths[i]; }
    static size_t pathSampleCount (const GearGate& g) { return g.pathSamples.size(); }
    static juce::Point<float> dragTarget (const GearGate& g) { return g.dragTarget; }
    static const ShownBoot& shownBoot (const GearGate& g) { return g.shownBoot; }

    // Runs the move under way to its end, as the first tick after its duration would (a microsecond after it,
    // so that adding and taking away the start time cannot round the elapsed time below the duration).
    static void finishMove (GearGate& g) { g.timerTick (g.startMs + g.durationMs + 0.001); }
    // A tick at a fraction of the move under way.
    static void tickAt (GearGate& g, double fraction) { g.timerTick (g.startMs + g.durationMs * fraction); }
};
} // namespace tarnwickui
