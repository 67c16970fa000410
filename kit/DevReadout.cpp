/*
 * Sets the placeholder hidden, click-through and unannounced; paint draws nothing.
 */
#include "kit/DevReadout.h"

namespace kw
{
DevReadout::DevReadout()
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);
}

DevReadout::~DevReadout() = default;

void DevReadout::paint (juce::Graphics&) {}
} // namespace kw
