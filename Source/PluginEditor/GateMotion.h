#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// How the gearstick's knob travels through the H, in gate units: the way-points and timing of a move, and the
// rate-limited walk along the lanes while the knob is held. Plain functions of positions and times, no component.
namespace tarnwickui
{
using GatePoint = juce::Point<float>;

// Lanes of the H: 0 the middle bar, 1 the left slot, 2 the middle slot, 3 the right slot.
inline constexpr float kLaneTolerance = 0.000001f;
inline constexpr float kSameColumnTolerance = 0.001f;
// Moves shorter than this (in motion-scale units) complete at once, without animation.
inline constexpr float kShortestAnimatedMove = 0.5f;
// Gate units the held knob may cover per 60 Hz tick.
inline constexpr float kDragStepPerTick = 0.22f;
// How much nearer (in art pixels, times the motion scale) another lane must be before the drag target leaves the
// knob's lane.
inline constexpr float kLaneBonusArtPixels = 18.0f;
inline constexpr int kTicksPerSecond = 60;

// One sample of the H with the knob's local pixel position there.
struct GatePathSample
{
    float gateX = 0.0f;
    float gateY = 0.0f;
    float screenX = 0.0f;
    float screenY = 0.0f;
    int lane = 0;
};

inline constexpr int kMaxWayPoints = 4;

int laneOf (GatePoint p);

// Fills wayPoints with the corners of the path along the H from `from` to `to` (first = from) and returns how many
// there are, 2 to 4: straight when both lie in one column, otherwise out to the bar, along it, and into the slot.
int planWayPoints (GatePoint from, GatePoint to, GatePoint (&wayPoints)[kMaxWayPoints]);

// Milliseconds a move of this length (motion-scale units) lasts.
double moveDurationMs (float totalLength);

// Quadratic ease-in and ease-out of a time fraction in 0..1.
double easedProgress (double t);

// The point `distance` along the legs of a move (legs of zero length are passed over).
GatePoint pointAlongPath (const GatePoint* wayPoints, int wayPointCount, const float* legLengths, float distance);

// One tick of the held knob: walks from `position` toward `target` by at most `largestStep` gate units of path,
// leaving a slot only through the bar, moving along the bar only at y = 0 and entering a slot only at its column.
GatePoint stepAlongLanes (GatePoint position, GatePoint target, float largestStep);

// The 261 samples of the H (81 on the bar, then 60 in each slot, left to right), with screen positions from
// `knobScreenPosition` of each gate position.
std::vector<GatePathSample>
buildPathSamples (const std::function<juce::Point<float> (float gx, float gy)>& knobScreenPosition);

// The gate position of the sample nearest to `point`, samples in `stickLane` counting `laneBonus` pixels nearer;
// `fallback` when there are no samples.
GatePoint nearestPathSample (const std::vector<GatePathSample>& samples,
                             juce::Point<float> point,
                             int stickLane,
                             float laneBonus,
                             GatePoint fallback);
} // namespace tarnwickui
