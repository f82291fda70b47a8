#include <gtest/gtest.h>

#include "engine/effects/GlobalFx.h"
#include "realtime/AllocationCounter.h"

#include <cmath>
#include <limits>
#include <memory>

// Every effect on, settings moving, a mode change, a non-finite sample and a reset: none of it may reach
// the heap or a lock once prepare() has sized the lines.
TEST (GlobalFxRealtime, ProcessAndResetNeverAllocateOrLock)
{
    auto values = tesk::defaultParameterValues();
    for (const char* id : { "distOn", "modFxOn", "delayOn", "verbOn" })
        values[(size_t) tesk::paramIndex (id)] = 1.0f;

    auto fx = std::make_unique<tesk::GlobalFx>();
    fx->prepare (48000.0, values);

    const auto calls = tesk::test::countCalls ([&] {
        for (int i = 0; i < 48000; ++i)
        {
            values[(size_t) tesk::paramIndex ("delayTime")] = 0.1f + 0.3f * (float) (i % 4800) / 4800.0f;
            values[(size_t) tesk::paramIndex ("modFxMode")] = (float) ((i / 12000) % 3);
            values[(size_t) tesk::paramIndex ("delayClock")] = (float) ((i / 16000) % 3);
            const float in = i == 1000 ? std::numeric_limits<float>::quiet_NaN() : std::sin ((float) i * 0.05f);
            const auto out = fx->process ({ in, -in }, values, 128.0);
            ASSERT_TRUE (std::isfinite (out[0]) || i == 1000);
        }
        fx->reset();
        fx->process ({ 0.5f, 0.5f }, values, 120.0);
    });

    EXPECT_EQ (calls.heapCalls, 0);
    EXPECT_EQ (calls.locks, 0);
}
