#pragma once

// The arithmetic of voice filters side by side: drive, the main trapezoidal stage, the two second stages and
// the weighted mix, over a bank that holds each setting and state of every filter in an array of its own,
// so a register of four filters loads and stores as one vector in place. Each lane runs exactly the
// operations, in the same order, that one filter would run alone, so a lane's result does not depend on its
// neighbours or the vector width.
//
// Threads: a plain record and a pure function over it, used on the audio thread by the engine's filter pass
// and VoiceFilterBatch; nothing here allocates, locks or waits. The record is trivially copyable and copied
// whole with its engine.

#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/blocks/VoiceFilter.h"
#include "engine/maths/DriveTanh.h"

namespace tesk::detail
{
/** Settings and states of up to `slots` filters, one array per value, indexed by slot. A slot's settings
    are VoiceFilter::LaneSettings laid out across the arrays. */
struct FilterBank
{
    static constexpr int group = 2 * driveLanes; // worked out together: two registers whose chains overlap
    static constexpr int slots = 3 * group;      // the three filters of eight voices

    alignas (32) double cutoffHz[slots];
    alignas (32) double k[slots];
    alignas (32) double compensation[slots];
    alignas (32) double wet[slots];
    alignas (32) double weights[VoiceFilter::numTypes][slots];
    alignas (32) double driven[slots];       // 1 where the drive is on, else 0
    alignas (32) double driveGain[slots];
    alignas (32) double driveInverseRootGain[slots];
    alignas (32) double states[6][slots];    // the integrator pairs, as VoiceFilter::state holds them
    alignas (32) double input[slots];
    alignas (32) double output[slots];       // input + wet x (clamped filtered - input); 0 for a non-finite input

    // The coefficients that follow from the cutoff and k, with the cutoff and k (as bits) and the rate they
    // were worked out for: while a group's cutoffs and k stand, its filters take them as they are instead of
    // the series and the divisions again. A rate other than `coefficientRateHz` voids every slot's. The stages
    // keep the reciprocals of their denominators, so a step multiplies where it would divide.
    alignas (32) double coefficientCutoffHz[slots];
    alignas (32) double coefficientK[slots];
    alignas (32) double g[slots];
    alignas (32) double mainDamping[slots];
    alignas (32) double mainInverseDenominator[slots];
    alignas (32) double secondDamping[slots];
    alignas (32) double secondInverseDenominator[slots];
    double coefficientRateHz = std::numeric_limits<double>::quiet_NaN(); // matches no rate: nothing kept yet

    // The drive's last tanh arguments in the first group's slots, and their tanh: another group whose
    // arguments are these bits, as a filter fed the same input with the same drive's are, takes the values
    // instead of the series and the division again. Only ever a pair the drive worked out (or 0 and its
    // tanh 0), so whatever step left them, they are exact.
    alignas (32) double driveArgument[group] {};
    alignas (32) double driveTanh[group] {};

    // The response types some slot of a group weighs at all (a bit per type), kept while the group's bit in
    // `weighedKnown` is set. Weights move only through setSettings, which clears the bit.
    static constexpr int groups = slots / group;
    uint32_t weighedKnown = 0;
    uint8_t weighedTypes[groups] {};

    /** Writes all of a slot's settings. */
    void setSettings (int slot, const VoiceFilter::LaneSettings& s) noexcept
    {
        weighedKnown &= ~(1u << ((unsigned) slot / group));
        cutoffHz[slot] = s.cutoffHz;
        k[slot] = s.k;
        compensation[slot] = s.compensation;
        wet[slot] = s.wet;
        for (int t = 0; t < VoiceFilter::numTypes; ++t)
            weights[t][slot] = s.weights[t];
        driven[slot] = s.driven;
        driveGain[slot] = s.driveGain;
        driveInverseRootGain[slot] = s.driveInverseRootGain;
    }
};
static_assert (std::is_trivially_copyable_v<FilterBank>);

/** Filters, once, the slots of [first, first + count) whose bit (1 << slot) is set in `joined`, at the given
    rate; first and count are multiples of FilterBank::group. Slots outside `joined` keep their states; their
    outputs are meaningless. A group without a joined slot is skipped. Compiled for AVX2 where the processor
    has it. */
void runFilterLanes (FilterBank& bank, int first, int count, uint32_t joined, double sampleRate) noexcept;
} // namespace tesk::detail
