/*
 * Checks the test loop helper: a call posted with callAsync runs only once runLoopUntil pumps
 * messages, and a condition that never holds returns false after the 100 ms time-out, within two
 * seconds.
 */
#include <gtest/gtest.h>

#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

TEST (Harness, LoopDeliversPostedMessagesAndGivesUpAtTheTimeOut)
{
    int delivered = 0;
    juce::MessageManager::callAsync ([&] { ++delivered; });
    EXPECT_EQ (delivered, 0);
    EXPECT_TRUE (tesk::test::runLoopUntil ([&] { return delivered == 1; }));

    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (tesk::test::runLoopUntil ([] { return false; }, 100));
    const auto waited = juce::Time::getMillisecondCounter() - start;
    EXPECT_GE (waited, 100u);
    EXPECT_LT (waited, 2000u);
}
