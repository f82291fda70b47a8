#pragma once

// The voice engine. For now it carries only the oscillator, a pure function that the voice render and the
// wave views share so that what is drawn is what is played.
//
// Threads: osc() may be called from any thread (the audio thread for voices, the message thread for views).
// It keeps no state of its own, touches only the cache it is handed, and never allocates, locks or waits.

#include <array>

#include "engine/Bank.h"
#include "engine/Oscillator.h"
#include "processor/ParameterTable.h"

namespace tesk
{
struct Engine
{
    /** One sample of a shaped wave: the bank read at `phase` + `phaseOffset` (cycles) after bend, asymmetry,
        hard sync and phase distortion, at the band-limited level for `frequency` x sync ratio, then
        wavefolded. The six shaping values are read from params[first] onwards (scan, bend, asymmetry,
        sync, fold, distortion). `fast` skips steps whose amount is exactly neutral and the level
        computation for notes at or below one table step per sample, without changing the sound. `cache`
        may be null. */
    static float osc (const Bank& bank, double phase, const std::array<float, numParams>& params, int first,
                      double frequency, double sampleRate, float phaseOffset, bool fast,
                      OscillatorCache* cache) noexcept;
};
} // namespace tesk
