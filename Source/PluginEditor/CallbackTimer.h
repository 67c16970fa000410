#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace tarnwickui
{
// A message-thread timer that calls a function object on every tick. Our JUCE has no timer of this shape built in;
// this one behaves the same: startTimerHz, stopTimer and isTimerRunning are juce::Timer's, and the callback can be
// swapped at any time (an empty callback makes the ticks do nothing).
class CallbackTimer final : public juce::Timer
{
public:
    CallbackTimer() = default;
    explicit CallbackTimer (std::function<void()> onTick)
        : callback (std::move (onTick))
    {
    }
    ~CallbackTimer() override { stopTimer(); }

    std::function<void()> callback;

private:
    void timerCallback() override
    {
        if (callback)
            callback();
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallbackTimer)
};
} // namespace tarnwickui
