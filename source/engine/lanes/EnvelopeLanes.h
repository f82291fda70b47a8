#pragma once

// The envelopes of a sample's voices while each is in a straight decay or its sustain, laid side by side by
// voice slot: all four oversampled steps of a sample run at once, eight voices to a vector, with the
// operations of a voice's own tick to the bit.
//
// Threads: a plain record and a pure step, used on the audio thread by one engine; nothing here allocates,
// locks or waits.

#include <cstdint>

namespace tesk
{
struct EnvelopeLanes
{
    static constexpr int voices = 8;
    static constexpr int steps = 4; // a sample's oversampled steps
    static constexpr int32_t decayStage = 2;
    static constexpr int32_t sustainStage = 3;

    /** What a straight decay's tick reads of its settings. */
    struct Decay
    {
        float decayStep, sustain, attack, decay, decayRange, attackPlusDecay;
    };

    // Each envelope (amplitude, modulation envelope 1, envelope 2) of each voice slot: stepped in place.
    float levels[3][voices] {};
    int32_t stages[3][voices] {};  // each decayStage or sustainStage
    float positions[3][voices] {}; // written by the step: the display position after the sample
    // Each step's output of each envelope, and the voices whose three envelopes hold their sustain after it.
    float outputs[steps][3][voices] {};
    uint32_t sustainedAfter[steps] {};
};

/** The sample's four ticks of every envelope of the voices whose bits `active` sets, each in a straight
    decay or its sustain (neither looping), by the settings in `decays`: a decay steps down by its step and
    enters the sustain at or below the sustain level; a sustain holds its level. The positions are those
    a tick leaves after the last step. */
void stepEnvelopeLanes (EnvelopeLanes& lanes, uint32_t active, const EnvelopeLanes::Decay (&decays)[3]) noexcept;
} // namespace tesk
