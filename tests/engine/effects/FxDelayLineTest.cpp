/*
 * Checks FxDelayLine's read-back against a table of exact cases, then checks that a line never
 * given storage stays silent. Each case builds a new line, allocates it, optionally fills and
 * restarts it, writes its samples in order, and reads once at the case's delay.
 */
#include "engine/effects/FxDelayLine.h"
#include "engine/support/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using tesk::testing::floatInf;
using tesk::testing::floatNan;

// One table row: ring size, samples written in order, the delay read back and the exact value
// expected.
struct ReadCase
{
    const char* name;
    // Ring length given to allocate. With 8, writes 1 to 10 and delay 100 read 6, five samples
    // back from 10, which is 8 - 3.
    size_t size;
    std::vector<float> writes;
    bool restartFirst; // the writes follow a restart over earlier, different contents
    // Counted back from the newest write, which sits at 1.
    double delay;
    float expected;
};

// Every expected value is a single sample or the midpoint of two small dyadic numbers: exact in float.
const ReadCase readCases[] {
    { "delay 1 is the sample written last", 16, { 1, 2, 3 }, false, 1.0, 3.0f },
    { "whole delays count back", 16, { 1, 2, 3 }, false, 3.0, 1.0f },
    { "fractions interpolate between neighbours", 16, { 1, 2, 3 }, false, 1.5, 2.5f },
    { "quarter fraction", 16, { 0, 4, 8 }, false, 2.25, 3.0f },
    { "below 1 reads as 1", 16, { 1, 2, 3 }, false, 0.2, 3.0f },
    { "NaN delay reads as 1", 16, { 1, 2, 3 }, false, (double) floatNan, 3.0f },
    { "beyond what was written reads 0", 16, { 1, 2, 3 }, false, 4.0, 0.0f },
    { "partly beyond what was written reads 0", 16, { 1, 2, 3 }, false, 3.5, 0.0f },
    { "long delays are held to N - 3", 8, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, false, 100.0, 6.0f },
    { "wraps around the ring", 4, { 1, 2, 3, 4, 5, 6 }, false, 1.0, 6.0f },
    { "after restart old contents stay unheard", 16, { 9 }, true, 2.0, 0.0f },
    { "after restart new writes are heard", 16, { 9 }, true, 1.0, 9.0f },
    { "writes are limited to 32", 16, { 1.0e9f }, false, 1.0, 32.0f },
    { "writes are limited to -32", 16, { -1.0e9f }, false, 1.0, -32.0f },
    { "a NaN write stores 0", 16, { 5, floatNan }, false, 1.0, 0.0f },
    { "an infinite write stores 0", 16, { 5, -floatInf }, false, 1.5, 2.5f },
};

TEST (FxDelayLine, ReadsBackWhatWasWritten)
{
    for (const auto& c : readCases)
    {
        SCOPED_TRACE (c.name);
        tesk::FxDelayLine line;
        line.allocate (c.size);
        if (c.restartFirst)
        {
            // Ten writes of 7 fill the ring, so any read reaching them after restart would return
            // 7 rather than 0.
            for (int i = 0; i < 10; ++i)
                line.write (7.0f);
            line.restart();
        }
        for (auto s : c.writes)
            line.write (s);
        // Exact equality holds only because every expected value is exact in float.
        EXPECT_EQ (line.read (c.delay), c.expected);
    }
}

TEST (FxDelayLine, NeverAllocatedLineIsSilentAndHarmless)
{
    tesk::FxDelayLine line;
    line.write (1.0f);
    EXPECT_EQ (line.read (1.0), 0.0f);
    // The write is dropped, so nothing counts as filled.
    EXPECT_EQ (line.filled, 0u);
}
} // namespace
