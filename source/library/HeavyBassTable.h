#pragma once

// The four generated wavetables of the heavy bass family (table numbers 200-203): eight frames each, every
// frame a sum of 96 harmonics whose amplitudes and phases move with the frame position.
//
// Threads: pure functions of the table number; any thread, but the bank functions allocate and run FFTs,
// so never on the audio thread. The loader calls them on the message thread.

#include <array>
#include <memory>

#include "engine/blocks/Bank.h"

namespace tesk
{
inline constexpr int firstHeavyBassTable = 200;
inline constexpr int lastHeavyBassTable = 203;
inline constexpr int heavyBassFrameCount = 8;
inline constexpr int heavyBassHarmonics = 96;

/** One frame (0-7) of a table as the plain harmonic sum, before any scaling. Silent for a number outside
    200-203. */
std::array<float, Bank::frameSize> heavyBassCycle (int table, int frame);

/** Eight frames, each scaled to a peak of exactly 1 (silent frames stay silent); no band-limited copies
    yet: build (true) finishes it. */
std::shared_ptr<Bank> heavyBassFrames (int table);

/** The finished table, ready to publish. */
std::shared_ptr<Bank> heavyBassTable (int table);
} // namespace tesk
