#pragma once

#include "ParameterDefinitions.h"

#include <algorithm>
#include <cmath>

// The engine knows six gear rows (0 to 4 are gears 1 to 5, 5 is Reverse); the "gear" choice adds Neutral at 0.
// Neutral maps to row 0, and any other index is limited so the engine is never handed a row it lacks.
inline int engineGearIndex (int choiceIndex)
{
    // Limit before subtracting so that INT_MIN cannot overflow.
    return std::clamp (choiceIndex, 1, paramdefs::kGearReverse) - 1;
}

// The gear choice as the audio thread reads it from the parameter's plain value: rounded to the nearest index and
// kept within the choices; a value that is not a number counts as Neutral.
inline int roundedGearChoice (float plainValue)
{
    if (!(plainValue > 0.0f))
        return paramdefs::kGearNeutral;
    if (plainValue >= static_cast<float> (paramdefs::kGearReverse))
        return paramdefs::kGearReverse;
    return static_cast<int> (std::lround (plainValue));
}
