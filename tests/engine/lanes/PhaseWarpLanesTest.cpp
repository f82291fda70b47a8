// The knee and the sync wrap in lanes against the same two stages run on one phase at a time: every phase an
// oscillator can reach them with (the bent phase in [0, 1], a little beyond it, signed zeros, huge and
// non-finite values) under every asymmetry and sync setting, including the ones that skip a stage, must
// come back with the same bits, as must the sync ratio the band limit is chosen for.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/blocks/OscillatorCore.h"

namespace
{
/** The lanes staged from and written back to jobs, with the sync ratio the oscillator read takes from the
    lanes' sync values, so each lane can be held against kneeAndSyncStage on one job. */
void kneeAndSyncStages (tesk::OscillatorJob* jobs, int count) noexcept
{
    for (int first = 0; first < count; first += tesk::detail::warpLanes)
    {
        const int used = std::min (tesk::detail::warpLanes, count - first);
        tesk::OscillatorJob* group = jobs + first;
        bool anyWarp = false;
        for (int i = 0; i < used; ++i)
        {
            group[i].ratio = 1.0f;
            anyWarp = anyWarp || group[i].shaping[2] != 0.0f || group[i].shaping[3] != 1.0f;
        }
        if (! anyWarp)
            continue; // neither stage touches any phase here

        double q[tesk::detail::warpLanes];
        float asymmetry[tesk::detail::warpLanes], sync[tesk::detail::warpLanes];
        for (int i = 0; i < tesk::detail::warpLanes; ++i)
        {
            const bool real = i < used;
            q[i] = real ? group[i].q : 0.5;
            asymmetry[i] = real ? group[i].shaping[2] : 0.0f;
            sync[i] = real ? group[i].shaping[3] : 1.0f;
        }
        tesk::detail::kneeAndSyncLanes (q, asymmetry, sync);
        for (int i = 0; i < used; ++i)
        {
            group[i].q = q[i];
            group[i].ratio = sync[i] != 1.0f ? sync[i] : 1.0f;
        }
    }
}
} // namespace

TEST (PhaseWarpLanes, EveryLaneMatchesTheStagesRunAlone)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> phases { 0.0, -0.0, 1e-300, 0.013, 0.25, 0.49, 0.5, 0.5000000001, 0.74, 0.99,
                                       0.9999999999999999, 1.0, 1.3, -0.2, -1e-17, 3.5e15, -7e18, inf, -inf, nan };
    const std::vector<float> asymmetries { 0.0f, -0.0f, 1.0f, -1.0f, 0.3f, -0.25f, 1e-30f,
                                           std::numeric_limits<float>::quiet_NaN() };
    const std::vector<float> syncs { 1.0f, 0.0f, -0.0f, 2.5f, 0.37f, 16.0f, 1.0000001f, -3.0f,
                                     std::numeric_limits<float>::infinity() };

    // Every combination once, eight jobs to a batch, so each lane position meets every kind of input.
    struct Case
    {
        double phase;
        float shaping[6];
    };
    std::vector<Case> cases;
    for (double q : phases)
        for (float a : asymmetries)
            for (float s : syncs)
                cases.push_back ({ q, { 0.0f, 0.0f, a, s, 0.0f, 0.0f } });

    for (size_t first = 0; first < cases.size(); first += 7) // batches of eight overlap by one, the last one short
    {
        const int count = (int) std::min<size_t> (tesk::detail::warpLanes, cases.size() - first);
        tesk::OscillatorJob batch[tesk::detail::warpLanes] {}, alone[tesk::detail::warpLanes] {};
        for (int i = 0; i < count; ++i)
        {
            const Case& c = cases[first + (size_t) i];
            batch[i].shaping = alone[i].shaping = c.shaping;
            batch[i].q = alone[i].q = c.phase;
            batch[i].ratio = alone[i].ratio = -5.0f; // both stages must set it
        }
        kneeAndSyncStages (batch, count);
        for (int i = 0; i < count; ++i)
        {
            tesk::detail::kneeAndSyncStage (alone[i]);
            ASSERT_EQ (std::bit_cast<uint64_t> (batch[i].q), std::bit_cast<uint64_t> (alone[i].q))
                << "phase " << cases[first + (size_t) i].phase << ", asymmetry " << batch[i].shaping[2] << ", sync "
                << batch[i].shaping[3];
            ASSERT_EQ (std::bit_cast<uint32_t> (batch[i].ratio), std::bit_cast<uint32_t> (alone[i].ratio));
        }
    }
}
