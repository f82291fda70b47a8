#include <gtest/gtest.h>

#include "engine/lanes/VoiceFilterBatch.h"
#include "engine/lanes/VoiceFilterRestLanes.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The resting filters' cutoffs step side by side: each lane must give, to the bit, the cutoff one filter's
// own resting step gives (its target held to 20 Hz ... the ceiling, then the one-pole step), and touch only
// the slots and cutoffs of the lanes it is given, some of them or all. The rates include ceilings below 20 Hz, between two floats
// and exactly on one; the cutoffs sit on and around every edge, with NaN and infinities among them.
TEST (VoiceFilterRestLanes, EachLaneStepsItsCutoffAsOneFilterAlone)
{
    using tesk::VoiceFilter;
    using tesk::detail::FilterBank;
    constexpr double rates[] { 192000.0, 176400.0, 96000.0, 44100.0, 2000.0, 100.0 };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float targets[] { 0.0f, -0.0f, -5.0f, 19.999998f, 20.0f, 20.000002f, 1800.0f, 19999.998f, 20000.0f,
                            20000.002f, 1.0e9f, 1.0e-30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                            11.25f, 11.2500009f, 225.0f, 224.99998f };
    const float starts[] { 20.0f, 20000.0f, 440.0f, 19.0f };
    constexpr float smoothing = 0.0010406f;
    constexpr int lanes = tesk::detail::restingLanes;
    constexpr int targetCount = (int) std::size (targets);

    for (const bool everyLane : { false, true })
    for (const double rate : rates)
        for (int shift = 0; shift < targetCount; ++shift)
        {
            const double ceilingHz = VoiceFilter::cutoffCeilingHz (rate);
            static FilterBank bank {};
            for (int slot = 0; slot < FilterBank::slots; ++slot)
                bank.cutoffHz[slot] = bank.input[slot] = -1.0;
            float cutoffHz[lanes], input[lanes], cutoff[lanes], expected[lanes];
            // Lanes 3 and 6 (and others by turns) sit out, or none does.
            const uint32_t chosen = everyLane ? (1u << lanes) - 1u : 0b10110111u ^ (uint32_t) shift;
            for (int lane = 0; lane < lanes; ++lane)
            {
                cutoffHz[lane] = targets[(lane + shift) % targetCount];
                input[lane] = 0.25f * (float) lane - 0.5f;
                cutoff[lane] = starts[(size_t) (lane + shift) % std::size (starts)];
                VoiceFilter alone {};
                alone.cutoff = cutoff[lane];
                alone.glideRestingCutoff (VoiceFilter::cutoffTargetHz (cutoffHz[lane], ceilingHz), smoothing);
                expected[lane] = (chosen >> lane) & 1u ? alone.cutoff : cutoff[lane];
            }

            const int first = FilterBank::group;
            tesk::detail::stepRestingLanes (bank, first, chosen, cutoffHz, input, cutoff, ceilingHz, smoothing);
            for (int lane = 0; lane < lanes; ++lane)
            {
                SCOPED_TRACE (testing::Message() << "rate " << rate << " lane " << lane << " target " << cutoffHz[lane]);
                ASSERT_EQ (std::bit_cast<uint32_t> (cutoff[lane]), std::bit_cast<uint32_t> (expected[lane]));
                const bool taken = (chosen >> lane) & 1u;
                const double slotCutoff = bank.cutoffHz[first + lane], slotInput = bank.input[first + lane];
                EXPECT_EQ (std::bit_cast<uint64_t> (slotCutoff),
                           std::bit_cast<uint64_t> (taken ? (double) expected[lane] : -1.0));
                EXPECT_EQ (slotInput, taken ? (double) input[lane] : -1.0);
            }
            for (int slot = 0; slot < FilterBank::slots; ++slot)
            {
                if (slot < first || slot >= first + lanes)
                {
                    ASSERT_EQ (bank.cutoffHz[slot], -1.0) << "slot " << slot;
                }
            }
        }
}
