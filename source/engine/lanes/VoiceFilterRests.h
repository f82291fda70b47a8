#pragma once

// What the engine's filter pass remembers between steps about the filters that need no full glide: a filter
// that rests (its last glide moved nothing but the cutoff and the wet amount, under the targets the frame still
// gives) only takes those two steps, and a filter that passes its input through stays bypassed while the frame keeps it off.
// Both facts hold until a full glide runs for that filter again, and only the pass runs glides, so it keeps
// them up to date itself. A voice reset unprimes its filters: the pass checks `primed` before it trusts a
// rest, and a bypassed filter stays one through a reset.
//
// Threads: a plain record inside the engine, read and written by its filter pass on the audio thread; it never
// allocates, locks or waits. Trivially copyable: copied whole with its engine, bank and voices.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tesk::detail
{
struct FilterRests
{
    /** One filter's targets from the frame, compared by their bits as the filter's glide compares them. */
    struct Targets
    {
        float wet = 0.0f; // enable x mix
        float resonance = 0.0f;
        float driveDb = 0.0f;
        float smoothing = 0.0f;
        int32_t type = -1; // as the frame gives it, before the glide clamps it
    };

    /** What a step decides for one filter (filter 1, or both filter 2s) of every voice. */
    struct Step
    {
        bool shared; // no route moves the filter's settings voice by voice: every voice's frame gives `targets`
        bool off;    // the frame gives no wet amount: a bypassed filter stays bypassed
        float wet;   // the wet amount the frame gives, while `shared`
    };

    uint32_t resting = 0; // a bit per slot: primed, resting under targets[filter] (its wet amount may move)
    uint32_t passing = 0; // a bit per slot: bypassed (not primed, wet amount 0)
    Targets targets[2] {};

    // The filters' own flags, smoothed cutoffs and wet amounts as their records hold them, by slot, so a step
    // of resting filters reads them side by side instead of from eight voices. The pass writes them wherever it moves
    // one; a voice reset clears a record outside the pass, so the pass takes them all again from the records
    // whenever the engine's voice event count differs from `events`.
    static constexpr int slotCount = 24;
    uint32_t primed = 0; // a bit per slot: VoiceFilter::primed
    uint32_t fading = 0; // a bit per slot: VoiceFilter::wetMoving
    uint64_t events = ~uint64_t { 0 };
    alignas (32) float cutoff[slotCount] {};
    alignas (32) float wet[slotCount] {};

    /** What the steps' rules were last decided under: the frame's eight values from each filter's first
        setting (288 and 295; begin() reads five of them), the smoothing and the frame's route targets. These
        move at most once per host sample, and begin() under the same arguments changes nothing and returns
        the same rules, so a step under the same key takes `rules` as they are. A count of -1 matches no frame. */
    static constexpr int maximumFrameTargets = 12;
    struct RuleKey
    {
        float frame[2][8] {};
        float smoothing = 0.0f;
        int32_t targetCount = -1;
        int16_t targets[maximumFrameTargets] {};
    };
    RuleKey ruleKey {};
    Step rules[2] {};

    /** Once per step for `filter` (0: filter 1, 1: the filter 2s) over the slots in `slots`, whose frame
        settings are on, type, cutoff, resonance, drive, mix from `settings`. Forgets the slots' rests when the
        targets moved since the last step, and both facts when they are not shared. */
    Step begin (int filter, const float* settings, bool shared, float smoothing, uint32_t slots) noexcept
    {
        if (! shared)
        {
            resting &= ~slots;
            passing &= ~slots;
            return { false, false, 0.0f };
        }
        const float on = settings[0], mix = settings[5];
        const Targets now { on * mix, settings[3], settings[4], smoothing, (int32_t) settings[1] };
        if (std::memcmp (&now, &targets[filter], sizeof (Targets)) != 0)
        {
            resting &= ~slots;
            targets[filter] = now;
        }
        return { true, now.wet < 1.0e-8f, now.wet };
    }
};
static_assert (std::is_trivially_copyable_v<FilterRests>);
static_assert (sizeof (FilterRests::RuleKey) == 17 * sizeof (float) + 4 + 12 * sizeof (int16_t),
               "the key is written and compared by its parts: no padding");
} // namespace tesk::detail
