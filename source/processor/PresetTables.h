#pragma once

// The wavetables factory sounds name by number. 0 is the basic bank (sine, triangle, saw, square), 1-17 the
// additive tables, 100-195 the workshop tables, 200-203 the heavy bass tables; any other number is a
// silent eight-frame bank.
//
// Threads: message thread (any thread would do, but every call allocates a bank and runs FFTs, so never
// the audio thread). Each call computes its bank afresh; nothing is cached or shared.

#include <memory>

#include "engine/blocks/Bank.h"

namespace tesk
{
inline constexpr int basicTable = 0;
inline constexpr int firstWorkshopPresetTable = 100;
inline constexpr int lastWorkshopPresetTable = 195;
inline constexpr int silentTableFrames = 8;

/** A new bank for table `number`, built and ready to publish. */
std::shared_ptr<Bank> presetTable (int number);
} // namespace tesk
