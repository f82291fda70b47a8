#pragma once

// Oscillators C-F between steps and one oscillator's step over every voice slot at once. The state lies
// beside the voices, slot v being voice v's, each value side by side across the slots, so the step loads
// and stores it as vectors in place; the step runs every sounding slot's operations exactly as the plain
// oscillator does on one voice (the same divisions and wraps), so the phases keep their bits. While some
// voice's carrier takes the oscillator's output into its phase, the bend and distortion are the library's
// pow and sin on the same arguments, so the outputs and DC means keep their bits too; while none does, they
// run through the lanes' pow and sin (LaneMath), whose last bits differ: outputs no phase increment takes
// may carry rounding-level error, which only the sound hears.
//
// Threads: plain values owned by one engine and touched only by its thread (the audio thread); the step is
// a pure function of its arguments. Nothing here allocates, locks or waits.

#include <cstdint>

#include "engine/blocks/Oscillator.h"
#include "engine/lanes/OscillatorReadLanes.h"
#include "engine/lanes/PhaseWarpLanes.h"

namespace tesk
{
struct Bank;
}

namespace tesk::detail
{
inline constexpr int extraOscillators = 4;
inline constexpr int extraSlots = 8;

/** What oscillators C-F keep from one step to the next, oscillator by oscillator, each row a value of
    every slot: the phase, the sum and count of the samples since the cycle began and the mean over the last
    whole cycle (which keeps the oscillator's DC out of linear FM), the band-limited level last chosen and
    what it was chosen for, the bend exponent, and the rows the shaped step last read. */
struct ExtraState
{
    alignas (32) double phase[extraOscillators][extraSlots];   // cycles
    alignas (32) double dcSum[extraOscillators][extraSlots];
    alignas (32) int dcCount[extraOscillators][extraSlots];
    alignas (32) float dcMean[extraOscillators][extraSlots];
    alignas (32) double levelFrequency[extraOscillators][extraSlots]; // Hz; -1 matches no real call
    alignas (32) float levelRatio[extraOscillators][extraSlots];      // sync ratio; -1 matches none
    alignas (32) float level[extraOscillators][extraSlots];
    BendExponent bends[extraOscillators][extraSlots];
    // The lanes' bend exponents as the batched pow takes them (widened; 1 where the bend is 0), with the
    // bends they were worked out for: a step whose bends all keep their bits takes them without a look-up.
    alignas (32) float heldBend[extraOscillators][extraSlots];
    alignas (32) double heldExponent[extraOscillators][extraSlots];
    HeldRows rows[extraOscillators]; // keyed on what they were read for: no reset needed

    ExtraState() noexcept;
    /** Slot v as a fresh voice has it. */
    void reset (int v) noexcept;
    /** Slot v's level memory of oscillator j as an OscillatorCache, and back. */
    OscillatorCache cache (int j, int v) const noexcept { return { levelFrequency[j][v], levelRatio[j][v], level[j][v] }; }
    void keep (int j, int v, const OscillatorCache& c) noexcept;
};

/** One oscillator's inputs for a step, slot by slot; slots outside `live` are left as they are. */
struct ExtraStep
{
    alignas (32) double frequency[extraSlots]; // Hz
    alignas (32) float scan[extraSlots];
    alignas (32) float bend[extraSlots];
    alignas (32) float asymmetry[extraSlots];
    alignas (32) float sync[extraSlots];
    alignas (32) float fold[extraSlots];
    alignas (32) float distortion[extraSlots];
    alignas (32) float enable[extraSlots];
    alignas (32) float level[extraSlots];
    uint32_t live = 0; // a bit per sounding slot
    // Whether a sounding voice's A or B phase takes this oscillator's output (as its linear FM, or as the
    // phase modulation of an oscillator whose output moves the other's phase): the shaping then keeps the
    // library's bits. Unless the caller knows otherwise, assume it does.
    bool reachesPhase = true;
    // results, in live slots: the output x enable (phase modulation), less the DC mean (linear FM), and the
    // output x enable x level (its term of the extras' sum)
    alignas (32) float pm[extraSlots];
    alignas (32) float fm[extraSlots];
    alignas (32) float term[extraSlots];
    // What settleExtraStep works out from the inputs above, so a step whose inputs stand takes it as it is:
    // the bends and distortions of the live slots (0 in the others), and whether any lane bends, warps
    // (asymmetry not 0 or sync not 1) or distorts, as the step would find each time.
    alignas (32) float liveBend[extraSlots];
    alignas (32) float liveDistortion[extraSlots];
    WarpKnees knees; // the warp's knees and ratios of the asymmetries and syncs
    // frequency / rate at the oversampled rate they were worked out for (the step's own division)
    alignas (32) double increment[extraSlots];
    double incrementRate = 0.0;
    bool bends = true, warps = true, distorts = true;
};

/** Works out `step`'s settled values from its inputs: after any of them changes, before a settled step. */
void settleExtraStep (ExtraStep& step) noexcept;

/** What every oscillator's step of the same voices shares: their slots, their base frequencies, the frame
    slots (below 64) that routes write, a bit each, and the oscillators whose output a voice's A or B phase
    may take (phasesTakingExtras), a bit each. */
struct ExtraVoices
{
    alignas (32) double baseFrequency[extraSlots]; // Hz; 0 in silent slots
    uint32_t live = 0;       // a bit per sounding slot
    uint64_t routedFrame = 0;
    uint32_t takenByPhases = 0;
};

/** What decides whether a voice's A or B phase may take an extra oscillator's output, as the voice render
    reads it: the extra sources of A and B (0 none, 1-4 C-F, truncated and limited), the PM and FM depths of
    A and B, the pair's FM (through which a phase-modulated oscillator's output moves the other's phase), and
    which of them routes move voice by voice. */
struct ExtraInteraction
{
    float sourceA, sourceB, pmA, fmA, pmB, fmB, pairFm;
    enum Routed : uint32_t
    {
        routedSourceA = 1,
        routedSourceB = 2,
        routedPmA = 4,
        routedFmA = 8,
        routedPmB = 16,
        routedFmB = 32,
        routedPairFm = 64
    };
    uint32_t routed = 0;
};

/** The oscillators whose output a voice's A or B phase may take under `how`, a bit each (C first): a chosen
    oscillator with an FM depth not 0, or with a PM depth not 0 while the pair's FM is not 0. A routed value
    may take any value: a routed depth counts as not 0 whatever it is now (a route that reaches 0 now and then
    would otherwise switch the shaping back and forth within a note, and the DC mean an FM depth picks up
    again would come from the lanes' outputs), a routed source as choosing every oscillator. A NaN depth
    counts as not 0. */
uint32_t phasesTakingExtras (const ExtraInteraction& how) noexcept;

/** Oscillator j's shaped step in every live slot of `step` over `bank` at the oversampled `rate4`: the bend
    (pow), knee and sync, distortion (sin), band-limited level through the slot's memory, the read and fold,
    then the DC mean and the phase move. The pow and sin are the library's while step.reachesPhase, else the
    lanes'. AVX2 where the machine has it. */
void stepExtraLanes (ExtraState& state, int j, const Bank& bank, ExtraStep& step, double rate4) noexcept;

/** The way a machine without AVX2 takes (tests hold both ways to the same bits). */
void stepExtraLanesOneByOne (ExtraState& state, int j, const Bank& bank, ExtraStep& step, double rate4) noexcept;

/** stepExtraLanes for `count` oscillators in one go: oscillator which[k] over *banks[which[k]] with
    *steps[which[k]], in that order, each step already settled (settleExtraStep) for the inputs it holds. */
void stepSettledExtras (ExtraState& state, const Bank* const* banks, ExtraStep* const* steps, const int* which,
                        int count, double rate4) noexcept;

/** The same on the way a machine without AVX2 takes. */
void stepSettledExtrasOneByOne (ExtraState& state, const Bank* const* banks, ExtraStep* const* steps,
                                const int* which, int count, double rate4) noexcept;
} // namespace tesk::detail
