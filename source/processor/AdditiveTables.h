#pragma once

// The seventeen additive wavetables (table numbers 1-17): eight frames each, every frame a sum of 48 sine
// harmonics whose amplitudes (and, for tables 11-17, phases) move with the frame number.
//
// Threads: pure functions of their arguments; any thread. additiveFrames allocates a bank and costs about
// 400 000 sine evaluations, so it never runs on the audio thread: the factory loader calls it on the
// message thread.

#include <memory>

#include "engine/blocks/Bank.h"

namespace tesk
{
inline constexpr int firstAdditiveTable = 1;
inline constexpr int lastAdditiveTable = 17;
inline constexpr int additiveFrameCount = 8;
inline constexpr int additiveHarmonics = 48;

/** Amplitude of harmonic `harmonic` (1-48) in frame `frame` (0-7) of table `table` (1-17); 0 for any
    argument outside those ranges. Negative amplitudes are part of some recipes. */
double additiveAmplitude (int table, int frame, int harmonic) noexcept;

/** Starting phase in radians of that harmonic: 0 for tables 1-10, spreading with the frame for 11-17. */
double additivePhase (int table, int frame, int harmonic) noexcept;

/** Eight frames of the table, each summed in double precision, stored as float and divided by its own
    peak, so every frame that is not silent peaks at exactly +-1. The band-limited copies are not made:
    build (true) finishes the bank. A table outside 1-17 gives eight silent frames. */
std::shared_ptr<Bank> additiveFrames (int table);
} // namespace tesk
