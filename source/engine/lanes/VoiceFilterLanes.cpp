#include "engine/lanes/VoiceFilterLanes.h"

#include <bit>
#include <limits>
#include <numbers>

// Vectors pass by value only between always-inlined functions here: no call depends on their ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tesk::detail
{
namespace
{
constexpr float stageWeightThreshold = 1.0e-7f;
constexpr double stateLimit = 1.0e8;
constexpr double outputLimit = 16.0;
constexpr double butterworthDamping = 1.41421356;

using Mask = MaskLanes;

[[gnu::always_inline]] inline DoubleLanes select (Mask m, DoubleLanes a, DoubleLanes b) noexcept
{
    return m ? a : b;
}

/** True when any bit of any lane is set: the halves, then the quarters, folded together by shuffles. */
[[gnu::always_inline]] inline bool anyBits (BitLanes m) noexcept
{
    static_assert (driveLanes == 4);
    const BitLanes halves = m | __builtin_shufflevector (m, m, 2, 3, 0, 1);
    const BitLanes quarters = halves | __builtin_shufflevector (halves, halves, 1, 0, 3, 2);
    return quarters[0] != 0;
}

[[gnu::always_inline]] inline bool anyLane (Mask m) noexcept
{
    return anyBits ((BitLanes) m);
}

/** All ones in the lanes whose slot's bit is set in `bits` (bit 0: the register's first lane). */
[[gnu::always_inline]] inline Mask laneMask (uint32_t bits) noexcept
{
    static_assert (driveLanes == 4);
    const BitLanes each { 1u, 2u, 4u, 8u };
    const BitLanes all { bits, bits, bits, bits };
    return (all & each) != 0u;
}

/** The weights of one response type in the register of slots from `at`. */
[[gnu::always_inline]] inline DoubleLanes weightLanes (const FilterBank& bank, int at, int type) noexcept
{
    return loadLanes (bank.weights[type] + at);
}

struct StageLanes
{
    DoubleLanes lowPass, bandPass, highPass;
};

// One trapezoidal state-variable stage per lane on the integrator pair i0, i1. A lane that runs away (or is
// fed a non-finite value) restarts from silence with all outputs 0. Lanes outside `run` keep their states
// and give 0.
[[gnu::always_inline]] inline StageLanes runStage (FilterBank& bank, int at, int i0, int i1, DoubleLanes v,
                                                   const double* dampings, const double* inverseDenominators,
                                                   Mask run) noexcept
{
    // The coefficients are read where they are used, so they need no register while the drive runs.
    const DoubleLanes g = loadLanes (bank.g + at);
    const DoubleLanes damping = loadLanes (dampings + at);
    const DoubleLanes inverseDenominator = loadLanes (inverseDenominators + at);
    const DoubleLanes state0 = loadLanes (bank.states[i0] + at);
    const DoubleLanes state1 = loadLanes (bank.states[i1] + at);
    const DoubleLanes hp = (v - damping * state0 - state1) * inverseDenominator;
    const DoubleLanes bp = g * hp + state0;
    const DoubleLanes lp = g * bp + state1;
    const DoubleLanes next0 = g * hp + bp;
    const DoubleLanes next1 = g * bp + lp;

    // NaN compares false, so a non-finite state fails the test as a runaway one does.
    const Mask finite = (absoluteLanes (next0) <= stateLimit) & (absoluteLanes (next1) <= stateLimit);
    const Mask heard = finite & run;
    const DoubleLanes zero {};
    storeLanes (bank.states[i0] + at, select (run, select (finite, next0, zero), state0));
    storeLanes (bank.states[i1] + at, select (run, select (finite, next1, zero), state1));
    return { select (heard, lp, zero), select (heard, bp, zero), select (heard, hp, zero) };
}

// A key no cutoff takes: the bank's cutoffs are floats widened, whose low bits are 0 even in a NaN.
constexpr uint64_t voidCutoffBits = 0x7ff8000000000001ull;

/** Works out the coefficients of the register of slots from `at` from its cutoffs and k at the rate whose
    pi / rate is `radiansPerHz`, and keeps them in the bank with the cutoffs and k. */
[[gnu::always_inline]] inline void workOutCoefficients (FilterBank& bank, int at, double radiansPerHz) noexcept
{
    const DoubleLanes cutoffHz = loadLanes (bank.cutoffHz + at);
    const DoubleLanes k = loadLanes (bank.k + at);
    // tan x by its series to the ninth power: accurate to under a part per million up to the highest
    // cutoff the filter allows (x <= 0.1125 pi), and far cheaper than the library call.
    const DoubleLanes x = cutoffHz * radiansPerHz;
    const DoubleLanes x2 = x * x;
    const DoubleLanes g = x * (1.0 + x2 * (1.0 / 3.0 + x2 * (2.0 / 15.0 + x2 * (17.0 / 315.0 + x2 * 62.0 / 2835.0))));
    const DoubleLanes mainDamping = k + g;
    const DoubleLanes secondDamping = butterworthDamping + g;
    storeLanes (bank.coefficientCutoffHz + at, cutoffHz);
    storeLanes (bank.coefficientK + at, k);
    storeLanes (bank.g + at, g);
    storeLanes (bank.mainDamping + at, mainDamping);
    // One division gives both reciprocals: 1 / (a b) times b is 1 / a. A cutoff that glides works them
    // out at every step, where the divider is what the lanes wait for.
    const DoubleLanes mainDenominator = 1.0 + g * mainDamping;
    const DoubleLanes secondDenominator = 1.0 + g * secondDamping;
    const DoubleLanes inverseProduct = 1.0 / (mainDenominator * secondDenominator);
    storeLanes (bank.mainInverseDenominator + at, secondDenominator * inverseProduct);
    storeLanes (bank.secondDamping + at, secondDamping);
    storeLanes (bank.secondInverseDenominator + at, mainDenominator * inverseProduct);
}

/** The bits in which one register's cutoffs and k differ from those its kept coefficients were worked out for. */
[[gnu::always_inline]] inline BitLanes keyDifference (const FilterBank& bank, int from) noexcept
{
    return ((BitLanes) loadLanes (bank.cutoffHz + from) ^ (BitLanes) loadLanes (bank.coefficientCutoffHz + from))
           | ((BitLanes) loadLanes (bank.k + from) ^ (BitLanes) loadLanes (bank.coefficientK + from));
}

/** Whether the bank keeps the coefficients of the registers of slots from `at` and `at` + driveLanes for
    their cutoffs and k: no bit differs from the keys. */
[[gnu::always_inline]] inline bool coefficientsKept (const FilterBank& bank, int at) noexcept
{
    return ! anyBits (keyDifference (bank, at) | keyDifference (bank, at + driveLanes));
}

/** The response types some slot of the group from `first` weighs (a bit per type), as the bank keeps them
    while no weight of the group moved. A weight that is not a number counts as weighed: it can only be a
    slot's that did not join, whose output nobody reads. */
[[gnu::always_inline]] inline unsigned groupTypes (FilterBank& bank, int first) noexcept
{
    const unsigned index = (unsigned) first / FilterBank::group;
    if (((bank.weighedKnown >> index) & 1u) != 0)
        return bank.weighedTypes[index];
    unsigned types = 0;
    for (int t = 0; t < VoiceFilter::numTypes; ++t)
        if (anyLane ((weightLanes (bank, first, t) != 0.0) | (weightLanes (bank, first + driveLanes, t) != 0.0)))
            types |= 1u << t;
    bank.weighedTypes[index] = (uint8_t) types;
    bank.weighedKnown |= 1u << index;
    return types;
}

/** The weighted mix of the responses of both registers of the group from `first`, before the compensation.
    With one type weighed, every other term is a zero weight times a finite response, a zero that leaves the
    sum as it is (but perhaps for the sign of a zero sum, which the blend with the input then loses), so the
    mix takes that type's term alone. */
[[gnu::always_inline]] inline void mixResponses (const FilterBank& bank, int first, unsigned types,
                                                 const StageLanes* main, const DoubleLanes* secondLowPass,
                                                 const DoubleLanes* secondHighPass, DoubleLanes* y) noexcept
{
    constexpr int halves = FilterBank::group / driveLanes;
    switch (types)
    {
        case 1u << VoiceFilter::lowPass24:
            for (int h = 0; h < halves; ++h)
                y[h] = weightLanes (bank, first + h * driveLanes, VoiceFilter::lowPass24) * secondLowPass[h];
            return;
        case 1u << VoiceFilter::lowPass12:
            for (int h = 0; h < halves; ++h)
                y[h] = weightLanes (bank, first + h * driveLanes, VoiceFilter::lowPass12) * main[h].lowPass;
            return;
        case 1u << VoiceFilter::highPass12:
            for (int h = 0; h < halves; ++h)
                y[h] = weightLanes (bank, first + h * driveLanes, VoiceFilter::highPass12) * main[h].highPass;
            return;
        case 1u << VoiceFilter::highPass24:
            for (int h = 0; h < halves; ++h)
                y[h] = weightLanes (bank, first + h * driveLanes, VoiceFilter::highPass24) * secondHighPass[h];
            return;
        default:
            break;
    }
    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        const DoubleLanes bandPassOut = loadLanes (bank.k + at) * main[h].bandPass;
        const DoubleLanes notchOut = main[h].highPass + main[h].lowPass;
        y[h] = weightLanes (bank, at, VoiceFilter::lowPass12) * main[h].lowPass
               + weightLanes (bank, at, VoiceFilter::lowPass24) * secondLowPass[h]
               + weightLanes (bank, at, VoiceFilter::highPass12) * main[h].highPass
               + weightLanes (bank, at, VoiceFilter::highPass24) * secondHighPass[h]
               + weightLanes (bank, at, VoiceFilter::bandPass) * bandPassOut
               + weightLanes (bank, at, VoiceFilter::notch) * notchOut;
    }
}
} // namespace

/** The drive's tanh of every lane of the group from `first`, driven or not. The first group (`firstGroup`)
    keeps its arguments and values; another group whose arguments are all the first group's takes its values. */
template <bool firstGroup>
[[gnu::always_inline]] inline void driveGroup (FilterBank& bank, int first, DoubleLanes (&driven)[2]) noexcept
{
    DoubleLanes argument[2];
    for (int h = 0; h < 2; ++h)
    {
        const int at = first + h * driveLanes;
        argument[h] = loadLanes (bank.driveGain + at) * loadLanes (bank.input + at);
    }
    if (! firstGroup
        && ! anyBits (((BitLanes) argument[0] ^ (BitLanes) loadLanes (bank.driveArgument))
                      | ((BitLanes) argument[1] ^ (BitLanes) loadLanes (bank.driveArgument + driveLanes))))
    {
        for (int h = 0; h < 2; ++h)
            driven[h] = loadLanes (bank.driveTanh + h * driveLanes);
        return;
    }
    for (int h = 0; h < 2; ++h)
        driven[h] = tanhLanes (argument[h]);
    if (firstGroup)
        for (int h = 0; h < 2; ++h)
        {
            storeLanes (bank.driveArgument + h * driveLanes, argument[h]);
            storeLanes (bank.driveTanh + h * driveLanes, driven[h]);
        }
}

// A 24 dB response's second stage over both halves of a group, fed by the first stage's response of its
// kind. It runs only in the joined lanes that weigh the type; a group none of whose lanes hears it leaves its
// states untouched and gives 0, which is what every lane would do alone.
template <int type>
[[gnu::always_inline]] inline void runSecondStage (FilterBank& bank, int first, const DoubleLanes (&input)[2],
                                                   const Mask (&join)[2], DoubleLanes (&output)[2]) noexcept
{
    static_assert (type == VoiceFilter::lowPass24 || type == VoiceFilter::highPass24);
    constexpr bool highPass = type == VoiceFilter::highPass24;
    constexpr int firstState = highPass ? 4 : 2;
    Mask run[2];
    for (int h = 0; h < 2; ++h)
        run[h] = (weightLanes (bank, first + h * driveLanes, type) > (double) stageWeightThreshold) & join[h];
    if (! anyLane (run[0] | run[1]))
        return;
    for (int h = 0; h < 2; ++h)
    {
        const StageLanes stage = runStage (bank, first + h * driveLanes, firstState, firstState + 1, input[h],
                                           bank.secondDamping, bank.secondInverseDenominator, run[h]);
        output[h] = highPass ? stage.highPass : stage.lowPass;
    }
}

// One group of slots, two registers starting at slot `first`. Each phase of the work runs for both registers
// before the next, so the core follows both chains of dependent divisions and polynomials at once; every
// lane still runs exactly its own operations. With `allJoined` every slot of the group joined, and the
// masks that spare the others fall away. `firstGroup` (the group from slot 0) keeps its drive's tanh for the
// groups after it, which look it up; each is built apart, so neither carries the other's work.
template <bool allJoined, bool firstGroup>
[[gnu::always_inline]] inline void runGroup (FilterBank& bank, int first, uint32_t joined, double radiansPerHz) noexcept
{
    constexpr int halves = FilterBank::group / driveLanes;
    static_assert (halves == 2);
    DoubleLanes v[halves];
    Mask join[halves], drive[halves];

    // A group whose cutoffs and k stand takes the coefficients it worked out for them.
    if (! coefficientsKept (bank, first))
        for (int h = 0; h < halves; ++h)
            workOutCoefficients (bank, first + h * driveLanes, radiansPerHz);

    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        join[h] = allJoined ? Mask {} == Mask {} : laneMask (joined >> at);
        drive[h] = (loadLanes (bank.driven + at) > 0.0) & join[h];
    }

    // Lanes without drive take their input as it is, whether or not a neighbour's tanh runs.
    if (anyLane (drive[0] | drive[1]))
    {
        DoubleLanes driven[halves];
        driveGroup<firstGroup> (bank, first, driven);
        for (int h = 0; h < halves; ++h)
        {
            const int at = first + h * driveLanes;
            v[h] = select (drive[h], driven[h] * loadLanes (bank.driveInverseRootGain + at), loadLanes (bank.input + at));
        }
    }
    else
    {
        for (int h = 0; h < halves; ++h)
            v[h] = loadLanes (bank.input + first + h * driveLanes);
    }

    StageLanes main[halves];
    for (int h = 0; h < halves; ++h)
        main[h] = runStage (bank, first + h * driveLanes, 0, 1, v[h], bank.mainDamping, bank.mainInverseDenominator,
                            join[h]);

    // No lane hears a type no slot weighs, so such a type's second stage is not even checked.
    const unsigned types = groupTypes (bank, first);
    DoubleLanes secondLowPass[halves] {}, secondHighPass[halves] {};
    if ((types & (1u << VoiceFilter::lowPass24)) != 0)
        runSecondStage<VoiceFilter::lowPass24> (bank, first, { main[0].lowPass, main[1].lowPass }, join, secondLowPass);
    if ((types & (1u << VoiceFilter::highPass24)) != 0)
        runSecondStage<VoiceFilter::highPass24> (bank, first, { main[0].highPass, main[1].highPass }, join,
                                                 secondHighPass);

    DoubleLanes mixed[halves];
    mixResponses (bank, first, types, main, secondLowPass, secondHighPass, mixed);
    for (int h = 0; h < halves; ++h)
    {
        const int at = first + h * driveLanes;
        const DoubleLanes input = loadLanes (bank.input + at);
        DoubleLanes y = mixed[h] * loadLanes (bank.compensation + at);
        y = select (y < -outputLimit, broadcast (-outputLimit), y);
        y = select (outputLimit < y, broadcast (outputLimit), y);
        // The stages have reset themselves on a non-finite input, but the dry path would still carry it on to
        // every recursive stage after this one: that step goes silent instead.
        const Mask finiteInput = absoluteLanes (input) <= std::numeric_limits<double>::max();
        storeLanes (bank.output + at,
                    select (finiteInput, input + loadLanes (bank.wet + at) * (y - input), DoubleLanes {}));
    }
}

__attribute__ ((target_clones ("avx2", "default"))) void runFilterLanes (FilterBank& bank, int first, int count,
                                                                        uint32_t joined, double sampleRate) noexcept
{
    if (! (bank.coefficientRateHz == sampleRate))
    {
        for (double& key : bank.coefficientCutoffHz)
            key = std::bit_cast<double> (voidCutoffBits);
        bank.coefficientRateHz = sampleRate;
    }
    const double radiansPerHz = std::numbers::pi / sampleRate;
    constexpr uint32_t groupBits = (1u << FilterBank::group) - 1u;
    for (int at = first; at < first + count; at += FilterBank::group)
    {
        const uint32_t bits = (joined >> at) & groupBits;
        if (bits == groupBits)
            at == 0 ? runGroup<true, true> (bank, at, joined, radiansPerHz)
                    : runGroup<true, false> (bank, at, joined, radiansPerHz);
        else if (bits != 0)
            at == 0 ? runGroup<false, true> (bank, at, joined, radiansPerHz)
                    : runGroup<false, false> (bank, at, joined, radiansPerHz);
    }
}
} // namespace tesk::detail
