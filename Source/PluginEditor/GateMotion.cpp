/*
 * Plans and times the knob's moves through the H in gate units: x is -1, 0 or 1 at the three
 * columns, and y is 0 on the bar. An animated move is split into way-points, timed by
 * moveDurationMs, eased by easedProgress and placed along its legs by pointAlongPath. A held knob
 * instead advances each tick with stepAlongLanes. buildPathSamples pairs samples of the H with
 * screen positions, and nearestPathSample searches them to turn a pointer into a gate target.
 */
#include "GateMotion.h"

#include <cmath>

namespace tarnwickui
{
int laneOf (GatePoint p)
{
    // Points with y near 0 lie on the bar; otherwise column -1, 0 or 1 becomes lane 1, 2 or 3.
    return std::abs (p.y) < kLaneTolerance ? 0 : juce::roundToInt (p.x) + 2;
}

int planWayPoints (GatePoint from, GatePoint to, GatePoint (&wayPoints)[kMaxWayPoints])
{
    int count = 0;
    wayPoints[count++] = from;

    // Both points are in one column, so the move is a straight line of two points.
    if (std::abs (from.x - to.x) < kSameColumnTolerance)
    {
        wayPoints[count++] = to;
        return count;
    }

    // From (-1, 1) to (1, -1) the corners are (-1, 1), (-1, 0), (1, 0), (1, -1): four points.
    if (std::abs (from.y) > kSameColumnTolerance)
        wayPoints[count++] = {from.x, 0.0f};

    wayPoints[count++] = {to.x, 0.0f};

    if (std::abs (to.y) > kSameColumnTolerance)
        wayPoints[count++] = to;

    return count;
}

double moveDurationMs (float totalLength)
{
    // A move of 100 units lasts 180 ms, and even a zero-length move lasts 90.
    return (double)totalLength * 0.9 + 90.0;
}

double easedProgress (double t)
{
    // The two halves meet at t = 0.5 with value 0.5, and the second mirrors the first, reaching 1
    // at t = 1.
    if (t < 0.5)
        return 2.0 * t * t;

    const double rest = 2.0 - 2.0 * t;
    return 1.0 - rest * rest / 2.0;
}

GatePoint pointAlongPath (const GatePoint* wayPoints, int wayPointCount, const float* legLengths, float distance)
{
    int leg = 0;
    // Whole legs are used up, but never past the last leg, so a distance beyond the end lands on
    // the final way-point.
    while (leg < wayPointCount - 2 && distance > legLengths[leg])
    {
        distance -= legLengths[leg];
        ++leg;
    }

    // A zero-length leg counts as finished rather than dividing by zero.
    const float fraction = legLengths[leg] > 0.0f ? std::min (distance / legLengths[leg], 1.0f) : 1.0f;
    return wayPoints[leg] + (wayPoints[leg + 1] - wayPoints[leg]) * fraction;
}

namespace
{
// Moves `value` toward `goal` by at most `budget`, spending what it uses.
void walkToward (float& value, float goal, float& budget)
{
    // The step never overshoots the goal.
    const float step = std::min (budget, std::abs (goal - value));
    value += goal > value ? step : -step;
    budget -= step;
}

bool isInSlot (float y)
{
    return std::abs (y) > kLaneTolerance;
}
} // namespace

GatePoint stepAlongLanes (GatePoint position, GatePoint target, float largestStep)
{
    float budget = largestStep;

    // A corner costs one pass; the longest walk (slot, bar, slot) needs three.
    for (int pass = 0; pass < 4; ++pass)
    {
        // The budget is spent, so the walk stops.
        if (budget <= kLaneTolerance)
            break;

        if (isInSlot (position.y))
        {
            const int targetColumn = juce::roundToInt (target.x);
            // The target counts as in this slot only if it lies in a slot of the same rounded
            // column, exactly on that column; otherwise the knob heads for the bar.
            const bool targetInThisSlot = isInSlot (target.y) && targetColumn == juce::roundToInt (position.x) &&
                                          std::abs (target.x - (float)targetColumn) < kLaneTolerance;
            const float goalY = targetInThisSlot ? target.y : 0.0f;

            walkToward (position.y, goalY, budget);
            // Snapping to 0 keeps a tiny remainder from counting as still in the slot.
            if (std::abs (position.y) < kLaneTolerance)
                position.y = 0.0f;

            // If the budget ran out short of the goal, or the goal was the target, the walk ends;
            // for example, (-1, 0.5) toward (1, 0.5) with step 0.22 stops at (-1, 0.28).
            if (std::abs (goalY - position.y) > kLaneTolerance || targetInThisSlot)
                break;
            continue;
        }

        const float goalX = isInSlot (target.y) ? (float)juce::roundToInt (target.x) : target.x;
        walkToward (position.x, goalX, budget);
        if (std::abs (goalX - position.x) > kLaneTolerance)
            break;

        position.x = goalX;
        if (!isInSlot (target.y))
            break;

        // Enters the target's slot with what budget is left, never past target.y.
        position.y = std::min (budget, std::abs (target.y)) * (target.y > 0.0f ? 1.0f : -1.0f);
        break;
    }

    return position;
}

std::vector<GatePathSample>
buildPathSamples (const std::function<juce::Point<float> (float, float)>& knobScreenPosition)
{
    std::vector<GatePathSample> samples;
    samples.reserve (81 + 3 * 60);

    auto add = [&] (float gx, float gy, int lane)
    {
        const auto screen = knobScreenPosition (gx, gy);
        samples.push_back ({gx, gy, screen.x, screen.y, lane});
    };

    // Bar samples run from x -1 to 1 in steps of 1/40: 81 of them.
    for (int i = 0; i <= 80; ++i)
        add ((float)i / 40.0f - 1.0f, 0.0f, 0);

    for (int column = -1; column <= 1; ++column)
    {
        for (int j = 0; j <= 60; ++j)
        {
            // At j = 30, y is 0, which is skipped, leaving 60 per slot.
            const float y = (float)j / 30.0f - 1.0f;
            if (std::abs (y) < 1.0e-9f) // the crossing with the bar, which the bar's samples hold
                continue;
            add ((float)column, y, column + 2);
        }
    }

    return samples;
}

GatePoint nearestPathSample (const std::vector<GatePathSample>& samples,
                             juce::Point<float> point,
                             int stickLane,
                             float laneBonus,
                             GatePoint fallback)
{
    float bestScore = 1.0e9f;
    const GatePathSample* best = nullptr;

    for (const auto& sample : samples)
    {
        float score = point.getDistanceFrom ({sample.screenX, sample.screenY});
        // The bonus makes samples in the knob's own lane win unless another lane is clearly
        // nearer; on ties, the first sample is kept.
        if (sample.lane == stickLane)
            score -= laneBonus;

        if (score < bestScore)
        {
            bestScore = score;
            best = &sample;
        }
    }

    return best != nullptr ? GatePoint{best->gateX, best->gateY} : fallback;
}
} // namespace tarnwickui
