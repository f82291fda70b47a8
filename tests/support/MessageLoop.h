#pragma once

// Runs the message loop of a display test until something has happened, so that posted messages
// (callAsync closes, asynchronous notifications) are delivered. Message thread only.

#include <juce_events/juce_events.h>

#include <functional>

namespace tesk::test
{
/** Dispatches messages until condition() holds (true) or timeoutMs passed without it (false). The
    condition is checked before the first dispatch, so one that already holds returns at once. */
inline bool runLoopUntil (const std::function<bool()>& condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

/** Dispatches whatever is queued for about a given time; for tests that must show nothing happens. */
inline void runLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace tesk::test
