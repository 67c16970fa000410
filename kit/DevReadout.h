#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kw
{
// A placeholder a face may keep for a developer's read-out: invisible, deaf to clicks, hidden from screen readers,
// and it draws nothing. Message thread only.
class DevReadout : public juce::Component
{
public:
    DevReadout();
    ~DevReadout() override;

    void paint (juce::Graphics& g) override;

    juce::String text; // nothing in the kit fills or draws it

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevReadout)
};
} // namespace kw
