/*
 * Checks the header texts waveViewHeaders builds from a WaveViewHeaderState: the left names the
 * frame or the motion source, and the right tells how it is shown or what it follows.
 */
#include <gtest/gtest.h>

#include "ui/WaveViewHeaders.h"

TEST (WaveViewHeaders, NameTheSourceAndHowItIsShown)
{
    struct Case
    {
        WaveViewHeaderState state;
        const char* left;
        const char* right;
    };
    // In the oscillator cases, the frame number comes from the third value scaled by frames − 1
    // and rounded, plus one: 11/15 × 15 = 11 gives FRAME 12, 0.3 × 7 = 2.1 gives FRAME 03, and 0.5
    // × 1 rounds up to FRAME 02. In the LFO cases, the seventh value picks the right text: 1.0
    // gives FREE, 2.9 gives TRANSPORT, and 3.0 gives ONE SHOT.
    const Case cases[] {
        { { 0, 1, 0.0f }, "FRAME 01 / 01", "WARPED / DRAG TO DRAW" },
        { { 2, 16, 11.0f / 15.0f }, "FRAME 12 / 16", "WARPED / DRAG TO DRAW" },
        { { 1, 8, 0.3f, false, false, false }, "FRAME 03 / 08", "RAW / DRAG TO DRAW" },
        { { 5, 2, 0.5f }, "FRAME 02 / 02", "WARPED / DRAG TO DRAW" }, // half-way rounds away from zero
        { { 3, 4, 1.0f, false, true }, "FRAME 04 / 04", "DRAWING RAW SHAPE" },
        { { -4 }, "DRAW YOUR STEPS", "BIPOLAR STEPS" },
        { { -4, 1, 0.0f, false, true }, "DRAW YOUR STEPS", "DRAWING RAW SHAPE" },
        { { -1, 1, 0.0f, true }, "BREAKPOINTS / EXPAND TO EDIT", "NOTE" },
        { { -2, 1, 0.0f, false, false, true, 1.0f }, "DRAW YOUR LFO", "FREE" },
        { { -3, 1, 0.0f, false, false, true, 2.9f }, "DRAW YOUR LFO", "TRANSPORT" },
        { { -3, 1, 0.0f, false, false, true, 3.0f }, "DRAW YOUR LFO", "ONE SHOT" },
        { { -2, 1, 0.0f, false, true, true, 3.0f }, "DRAW YOUR LFO", "DRAWING RAW SHAPE" },
    };
    for (const auto& c : cases)
    {
        // Both texts are checked per case; the failure message names the expected pair.
        const auto headers = waveViewHeaders (c.state);
        EXPECT_EQ (headers.left, c.left) << c.left << " / " << c.right;
        EXPECT_EQ (headers.right, c.right) << c.left << " / " << c.right;
    }
}
