/*
 * prepare sizes the delay line to at least one slot, clear zeroes it in place, and both rewind.
 */
#include "AllpassStage.h"

#include <algorithm>

void AllpassStage::prepare (int lengthSamples, float newGain)
{
    length = std::max (1, lengthSamples);
    buffer.assign (static_cast<size_t> (length), 0.0f);
    gain = newGain;
    position = 0;
}

void AllpassStage::clear()
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    position = 0;
}
