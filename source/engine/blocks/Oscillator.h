#pragma once

// The memory of one oscillator between calls: the band-limited level last chosen and what it was chosen for.
//
// Threads: a plain value owned by one voice and touched only by the thread that renders that voice (the
// audio thread for real voices). Nothing here allocates, locks or waits.

#include <bit>
#include <cstdint>

#include "engine/blocks/Curve.h"

namespace tesk
{
/** Band-limited level remembered for one frequency and hard-sync ratio, so that a steady pitch skips the
    logarithm. The default state (frequency -1, ratio -1) is the voice-reset state and matches no real call. */
struct OscillatorCache
{
    double frequency = -1.0; // Hz the level was chosen for
    float syncRatio = -1.0f; // hard-sync ratio the level was chosen for
    float mipLevel = 0.0f;   // level handed to the bank read
};

struct Bank;

/** Where one oscillator of a voice reads its bank: the rows and weights for its frame position and
    band-limited level, kept while bank, position and level stay the same (a held note with a steady scan
    reads the same two to four rows every step). A default value matches nothing. */
struct TableRead
{
    const Bank* bank = nullptr;
    int frames = 0;
    uint32_t positionBits = 0;
    uint32_t levelBits = 0;
    const float* rows[4] {}; // frame 0 and 1 at the lower level, then at the upper level
    float frameWeight = 0.0f;
    float levelWeight = 0.0f;
    bool oneFrame = true;
};

/** The bend exponent last worked out for one oscillator of a voice: the same bend gives the same bits, so
    the voice keeps the exponent while the bend stands still. */
struct BendExponent
{
    float bend = 0.0f;
    float exponent = 1.0f; // 2^(2 x 0)

    float of (float newBend) noexcept
    {
        if (std::bit_cast<uint32_t> (newBend) != std::bit_cast<uint32_t> (bend))
        {
            bend = newBend;
            exponent = curveExponent (newBend);
        }
        return exponent;
    }
};
/** One oscillator sample of one voice, as the voice render hands it over: its inputs, the voice's caches,
    and room for the stages in between. */
struct OscillatorJob
{
    const Bank* bank;
    double phase;
    const float* shaping; // scan, bend, asymmetry, sync, fold, distortion
    double frequency;
    float phaseOffset;
    OscillatorCache* cache;
    BendExponent* bend;
    TableRead* read;
    double q;             // the phase on its way through the shaping
    float ratio;          // the hard-sync ratio taken
    float output;
};
} // namespace tesk
