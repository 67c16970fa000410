/*
 * Holds the H-pattern coordinates, the accessible titles and the help texts for the seven gears,
 * all indexed by gear index, and maps a gate position back to a gear. In the coordinate tables,
 * gears 1, 3 and 5 sit at the top of the left, middle and right slots, and gears 2, 4 and R sit at
 * the bottom of those slots.
 */
#include "GateTable.h"

namespace tarnwickui
{
const float kGateX[kGearCount] = {0.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
const float kGateY[kGearCount] = {0.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};

const char* const kGearTitles[kGearCount] = {"Neutral", "Gear 1", "Gear 2", "Gear 3", "Gear 4", "Gear 5", "Reverse"};

const char* const kGearHelp[kGearCount] = {
    "Neutral: bypass. The voice passes through untouched, with no delay. Where a new " JucePlugin_Name " starts.",
    "Gear 1: the slap. One short repeat at 110 milliseconds, tucked under the voice.",
    "Gear 2: a tight eighth note. Two quick repeats, slightly wide, ducked under the voice.",
    "Gear 3: the quarter-note vocal delay. Three or four repeats, filtered, ducked under the voice.",
    "Gear 4: the dotted-eighth ping-pong. About five repeats bouncing hard left and right, ducked under the voice.",
    "Gear 5: long and dark. Half-note repeats, each darker, wider and more blurred than the last.",
    "Reverse: the tape speeding up. Quarter-note repeats bouncing left and right, each a little higher and darker "
    "than the last.",
};

int gearIndexAt (float x, float y)
{
    if (std::abs (x) < 0.02f && std::abs (y) < 0.02f)
        return 0;

    // Rounding picks the nearest column. For example, x 0.6 with y 1.0 gives column 1 and so index
    // 6 (R). A y between the middle bar and a slot end gives -1.
    const int column = juce::jlimit (-1, 1, juce::roundToInt (x));

    if (y <= -0.98f)
        return column == -1 ? 1 : (column == 0 ? 3 : 5);

    if (y >= 0.98f)
        return column == -1 ? 2 : (column == 0 ? 4 : 6);

    return -1;
}
} // namespace tarnwickui
