#include <gtest/gtest.h>

#include "engine/blocks/VoiceFilter.h"
#include "engine/lanes/VoiceFilterBatch.h"
#include "engine/reference/VoiceFilter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
using tesk::VoiceFilter;

/** Glides the job's filter one step and hands its slot of the bank its settings and input, as the engine's
    filter pass does: a filter the glide primes starts from silence. */
void joinSlot (tesk::detail::FilterBank& bank, int slot, const VoiceFilter::Job& job, double rateHz, float smoothing)
{
    if (job.filter->glide (job, VoiceFilter::cutoffCeilingHz (rateHz), smoothing) == VoiceFilter::Glided::primed)
        for (auto& states : bank.states)
            states[slot] = 0.0;
    bank.setSettings (slot, job.filter->lane);
    bank.input[slot] = job.input;
}
} // namespace

//==============================================================================
TEST (VoiceFilterLanes, ABatchMatchesThePlainFilterTickedAlone)
{
    // Filters of every kind share batches: eleven span a full group of lanes and part of a second, and the
    // bypassed ones come and go. Each must give, bit for bit, what the same filter gives ticked alone (its
    // arithmetic does not depend on its neighbours), and stay within the drive's approximation and a few
    // roundings of the reference filter, which divides where the lanes multiply by kept reciprocals.
    struct Lane
    {
        const char* name;
        int firstType, secondType;      // switched at the half-way step
        float cutoffHz, resonance, driveDb, mix;
        double amplitude;
        bool switchesOff;               // off from a third to two thirds of the way
        bool badInput;                  // NaN, infinity and a runaway burst along the way
    };
    const Lane lanes[] = {
        { "low-pass 24 to high-pass 24", VoiceFilter::lowPass24, VoiceFilter::highPass24, 1800.0f, 0.4f, 0.0f, 1.0f, 1.0, false, false },
        { "driven 24 dB low-pass", VoiceFilter::lowPass24, VoiceFilter::lowPass24, 900.0f, 0.4f, 9.0f, 1.0f, 1.0, false, false },
        { "full drive, band to notch", VoiceFilter::bandPass, VoiceFilter::notch, 5000.0f, 0.9f, 24.0f, 0.5f, 2.0, false, false },
        { "switched off and on", VoiceFilter::highPass12, VoiceFilter::lowPass12, 300.0f, 0.0f, 0.0f, 1.0f, 1.0, true, false },
        { "driven, switched off and on", VoiceFilter::lowPass12, VoiceFilter::highPass24, 12000.0f, 0.2f, 12.0f, 0.7f, 1.0, true, false },
        { "full resonance, loud", VoiceFilter::lowPass12, VoiceFilter::lowPass24, 700.0f, 1.0f, 0.0f, 1.0f, 300.0, false, false },
        { "bad input", VoiceFilter::lowPass24, VoiceFilter::highPass24, 2500.0f, 0.6f, 0.0f, 1.0f, 1.0, false, true },
        { "driven bad input", VoiceFilter::highPass24, VoiceFilter::bandPass, 2500.0f, 0.6f, 6.0f, 1.0f, 1.0, false, true },
        { "cutoff out of range", VoiceFilter::notch, VoiceFilter::lowPass24, 30000.0f, 0.3f, 0.0f, 1.0f, 1.0, false, false },
        { "dry", VoiceFilter::lowPass24, VoiceFilter::lowPass24, 1000.0f, 0.5f, 3.0f, 0.0f, 1.0, false, false },
        { "barely driven", VoiceFilter::bandPass, VoiceFilter::lowPass24, 150.0f, 0.8f, 2.0e-5f, 1.0f, 1.0, false, false },
    };
    constexpr int numLanes = (int) std::size (lanes);
    constexpr double rateHz = 192000.0;
    constexpr float smoothing = 0.0010406f;
    constexpr int steps = 24000;

    VoiceFilter filters[numLanes] {}, alone[numLanes] {};
    tesk::reference::VoiceFilter reference[numLanes] {};
    VoiceFilter::Job jobs[numLanes] {};
    double worstState = 0.0;
    uint32_t noise = 12345u;

    for (int n = 0; n < steps; ++n)
    {
        for (int i = 0; i < numLanes; ++i)
        {
            const Lane& c = lanes[i];
            noise = noise * 1664525u + 1013904223u;
            float input = (float) (c.amplitude * (0.6 * std::sin (0.013 * n * (i + 1)) + 0.4 * ((noise >> 8) * 0x1p-23 - 1.0)));
            if (c.badInput && n % 5000 == 1000)
                input = std::numeric_limits<float>::quiet_NaN();
            if (c.badInput && n % 5000 == 2000)
                input = -std::numeric_limits<float>::infinity();
            if (c.badInput && n % 5000 >= 3000 && n % 5000 < 3004)
                input = 1.0e30f;
            const bool off = c.switchesOff && n > steps / 3 && n < 2 * steps / 3;
            const float cutoffHz = c.cutoffHz * (float) (1.0 + 0.5 * std::sin (0.0007 * n));
            jobs[i] = { &filters[i], input, off ? 0.0f : 1.0f, n < steps / 2 ? c.firstType : c.secondType,
                        cutoffHz, c.resonance, c.driveDb, c.mix, 0.0f };
        }

        VoiceFilter::tickAll (jobs, numLanes, rateHz, smoothing);

        for (int i = 0; i < numLanes; ++i)
        {
            const auto& j = jobs[i];
            const float expected = alone[i].tick (j.input, j.enable, j.type, j.cutoffHz, j.resonance, j.driveDb, j.mix,
                                                  rateHz, smoothing);
            ASSERT_EQ (std::bit_cast<uint32_t> (j.output), std::bit_cast<uint32_t> (expected))
                << lanes[i].name << " at step " << n;
            for (int s = 0; s < 6; ++s)
                ASSERT_EQ (std::bit_cast<uint64_t> (filters[i].state[s]), std::bit_cast<uint64_t> (alone[i].state[s]))
                    << lanes[i].name << " at step " << n;
            ASSERT_EQ (filters[i].wet, alone[i].wet) << lanes[i].name << " at step " << n;
            ASSERT_EQ (filters[i].primed, alone[i].primed) << lanes[i].name << " at step " << n;

            // The float output may round differently by an ulp; the states show the lanes' own error.
            const float r = reference[i].tick (j.input, j.enable, j.type, j.cutoffHz, j.resonance, j.driveDb, j.mix,
                                               rateHz, smoothing);
            const double e = std::abs ((double) j.output - r) / std::max (1.0, std::abs ((double) r));
            ASSERT_LE (e, 2.0e-7) << lanes[i].name << " at step " << n;
            for (int s = 0; s < 6; ++s)
            {
                const double p = reference[i].state[s];
                worstState = std::max (worstState, std::abs (filters[i].state[s] - p) / std::max (1.0, std::abs (p)));
            }
            ASSERT_EQ (filters[i].wet, reference[i].wet) << lanes[i].name << " at step " << n;
            ASSERT_EQ (filters[i].primed, reference[i].primed) << lanes[i].name << " at step " << n;
        }
    }
    EXPECT_LT (worstState, 1.0e-9);
}

//==============================================================================
// The lanes keep the coefficients and reciprocals they worked out for a group's cutoffs and k, and take them
// again while those stand; the drive's reciprocal gain follows the drive setting. Eight filters share one bank
// from step to step, as the engine's voices do: their cutoffs settle, then one lane's cutoff moves alone, then
// one lane's resonance (k) alone, then one lane's drive comes on and later moves, then the rate changes under
// settled settings, then one lane sits out (a partly joined group) while its target moves and comes back. Each
// step must give every joined lane, to the bit, what the same filter ticked alone gives (it works everything
// out afresh), and stay within a few roundings and the drive's approximation of the reference filter.
TEST (VoiceFilterLanes, KeptCoefficientsFollowEveryCutoffResonanceDriveAndRate)
{
    using tesk::detail::FilterBank;
    struct Change
    {
        const char* name;
        int atStep;
        int lane;          // -1: every lane
        float cutoffHz;    // 0: keep
        float resonance;   // -1: keep
        float driveDb;     // -1: keep
        double rateHz;     // 0: keep
        bool sitsOut;      // the lane leaves the group (or, false, comes back)
    };
    const Change changes[] = {
        { "settled", 0, -1, 0.0f, -1.0f, -1.0f, 96000.0, false },
        { "one cutoff moves", 1500, 3, 2500.0f, -1.0f, -1.0f, 0.0, false },
        { "one resonance moves", 2200, 6, 0.0f, 0.9f, -1.0f, 0.0, false },
        { "one drive comes on", 2600, 2, 0.0f, -1.0f, 6.0f, 0.0, false },
        { "that drive moves", 2800, 2, 0.0f, -1.0f, 18.0f, 0.0, false },
        { "new rate", 2900, -1, 0.0f, -1.0f, -1.0f, 48000.0, false },
        { "a lane sits out", 3400, 5, 0.0f, -1.0f, -1.0f, 0.0, true },
        { "its cutoff moves meanwhile", 3500, 5, 700.0f, -1.0f, -1.0f, 0.0, true },
        { "it comes back", 3700, 5, 0.0f, -1.0f, -1.0f, 0.0, false },
        { "a second-register cutoff moves", 4300, 7, 150.0f, -1.0f, -1.0f, 0.0, false },
    };
    constexpr int lanes = FilterBank::group;
    constexpr int steps = 5000;
    constexpr float smoothing = 0.05f; // settles within a few hundred steps

    auto bank = std::make_unique<FilterBank>();
    VoiceFilter filters[lanes] {}, alone[lanes] {};
    tesk::reference::VoiceFilter reference[lanes] {};
    float cutoffHz[lanes], resonance[lanes], driveDb[lanes] {};
    for (int lane = 0; lane < lanes; ++lane)
    {
        cutoffHz[lane] = 300.0f * (float) (lane + 1);
        resonance[lane] = 0.1f * (float) lane;
    }
    double rateHz = 0.0;
    uint32_t joined = (1u << lanes) - 1u;
    uint32_t noise = 777u;
    const char* phase = "";

    for (int n = 0; n < steps; ++n)
    {
        for (const auto& c : changes)
            if (c.atStep == n)
            {
                phase = c.name;
                for (int lane = 0; lane < lanes; ++lane)
                    if (c.lane < 0 || c.lane == lane)
                    {
                        cutoffHz[lane] = c.cutoffHz > 0.0f ? c.cutoffHz : cutoffHz[lane];
                        resonance[lane] = c.resonance >= 0.0f ? c.resonance : resonance[lane];
                        driveDb[lane] = c.driveDb >= 0.0f ? c.driveDb : driveDb[lane];
                    }
                rateHz = c.rateHz > 0.0 ? c.rateHz : rateHz;
                if (c.lane >= 0)
                    joined = c.sitsOut ? joined & ~(1u << c.lane) : joined | (1u << c.lane);
            }

        float input[lanes];
        for (int lane = 0; lane < lanes; ++lane)
        {
            if (((joined >> lane) & 1u) == 0)
                continue;
            noise = noise * 1664525u + 1013904223u;
            input[lane] = (float) ((noise >> 8) * 0x1p-23 - 1.0);
            joinSlot (*bank, lane,
                      { &filters[lane], input[lane], 1.0f, VoiceFilter::lowPass24, cutoffHz[lane], resonance[lane],
                        driveDb[lane], 1.0f, 0.0f },
                      rateHz, smoothing);
        }

        tesk::detail::runFilterLanes (*bank, 0, lanes, joined, rateHz);

        for (int lane = 0; lane < lanes; ++lane)
        {
            if (((joined >> lane) & 1u) == 0)
                continue;
            const float expected = alone[lane].tick (input[lane], 1.0f, VoiceFilter::lowPass24, cutoffHz[lane],
                                                     resonance[lane], driveDb[lane], 1.0f, rateHz, smoothing);
            ASSERT_EQ (std::bit_cast<uint32_t> ((float) bank->output[lane]), std::bit_cast<uint32_t> (expected))
                << phase << ": lane " << lane << " at step " << n;
            for (int s = 0; s < 6; ++s)
                ASSERT_EQ (std::bit_cast<uint64_t> (bank->states[s][lane]), std::bit_cast<uint64_t> (alone[lane].state[s]))
                    << phase << ": lane " << lane << " state " << s << " at step " << n;

            const float r = reference[lane].tick (input[lane], 1.0f, VoiceFilter::lowPass24, cutoffHz[lane],
                                                  resonance[lane], driveDb[lane], 1.0f, rateHz, smoothing);
            ASSERT_LE (std::abs ((double) expected - r), 2.0e-7 * std::max (1.0, std::abs ((double) r)))
                << phase << ": lane " << lane << " at step " << n;
            for (int s = 0; s < 6; ++s)
            {
                const double p = reference[lane].state[s];
                ASSERT_LE (std::abs (alone[lane].state[s] - p), 1.0e-9 * std::max (1.0, std::abs (p)))
                    << phase << ": lane " << lane << " state " << s << " at step " << n;
            }
        }
    }
}

//==============================================================================
// A group whose drive arguments are, to the bit, those the first group's drive last worked out takes the
// first group's tanh instead of its own. Three groups of eight filters run as the engine runs them: the
// first group alone, then the other two together. The third group is fed the first group's inputs, under
// the same drive or another, with one lane in either register fed something else, and at times the first
// group sits a step out, so the third finds the first group's values of an earlier step. Each filter must
// give, to the bit, what it gives ticked alone.
TEST (VoiceFilterLanes, AGroupDrivenLikeTheFirstTakesItsTanhOnlyWhileEveryArgumentMatches)
{
    using tesk::detail::FilterBank;
    struct Phase
    {
        const char* name;
        int fromStep;
        float thirdDriveDb; // the first two groups' drive is 9 dB
        int strayLane;      // a lane of the third group fed other input; -1: none
        bool firstSitsOut;
    };
    const Phase phases[] = {
        { "same drive, same inputs", 0, 9.0f, -1, false },
        { "a first-register lane strays", 300, 9.0f, 2, false },
        { "a second-register lane strays", 600, 9.0f, 6, false },
        { "another drive", 900, 12.0f, -1, false },
        { "the first group sits out", 1200, 9.0f, -1, true },
        { "same drive again", 1500, 9.0f, -1, false },
    };
    constexpr int n = FilterBank::group;
    constexpr int steps = 1800;
    constexpr double rateHz = 192000.0;
    constexpr float smoothing = 0.05f;

    auto bank = std::make_unique<FilterBank>();
    VoiceFilter filters[3 * n] {}, alone[3 * n] {};
    float firstInput[n] {}; // what the first group was last fed
    uint32_t noise = 4242u;
    const Phase* phase = &phases[0];
    for (int step = 0; step < steps; ++step)
    {
        for (const auto& p : phases)
            if (p.fromStep == step)
                phase = &p;

        float input[3 * n], driveDb[3 * n];
        for (int slot = 0; slot < 3 * n; ++slot)
        {
            noise = noise * 1664525u + 1013904223u;
            input[slot] = (float) ((noise >> 8) * 0x1p-23 - 1.0);
            driveDb[slot] = slot < 2 * n ? 9.0f : phase->thirdDriveDb;
        }
        for (int v = 0; v < n; ++v)
        {
            if (! phase->firstSitsOut)
                firstInput[v] = input[v];
            if (v != phase->strayLane)
                input[2 * n + v] = firstInput[v];
        }

        const uint32_t joined = phase->firstSitsOut ? ~0u << n & 0xffffffu : 0xffffffu;
        for (int slot = 0; slot < 3 * n; ++slot)
        {
            if (((joined >> slot) & 1u) == 0)
                continue;
            joinSlot (*bank, slot,
                      { &filters[slot], input[slot], 1.0f, VoiceFilter::lowPass24, 500.0f + 100.0f * (float) (slot % n),
                        0.5f, driveDb[slot], 1.0f, 0.0f },
                      rateHz, smoothing);
        }
        tesk::detail::runFilterLanes (*bank, 0, n, joined, rateHz);
        tesk::detail::runFilterLanes (*bank, n, 2 * n, joined, rateHz);

        for (int slot = 0; slot < 3 * n; ++slot)
        {
            if (((joined >> slot) & 1u) == 0)
                continue;
            const float expected = alone[slot].tick (input[slot], 1.0f, VoiceFilter::lowPass24,
                                                     500.0f + 100.0f * (float) (slot % n), 0.5f, driveDb[slot], 1.0f,
                                                     rateHz, smoothing);
            ASSERT_EQ (std::bit_cast<uint32_t> ((float) bank->output[slot]), std::bit_cast<uint32_t> (expected))
                << phase->name << ": slot " << slot << " at step " << step;
            for (int s = 0; s < 6; ++s)
                ASSERT_EQ (std::bit_cast<uint64_t> (bank->states[s][slot]), std::bit_cast<uint64_t> (alone[slot].state[s]))
                    << phase->name << ": slot " << slot << " state " << s << " at step " << step;
        }
    }
}
