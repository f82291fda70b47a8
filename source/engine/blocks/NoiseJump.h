#pragma once

// The engine's white-noise chain (one xorshift32 state, drawn once per sounding voice per step), and the draws
// it may owe. While no voice can sound its noise, a step need not draw it: the chain counts the draws instead,
// and the first step that sounds noise again brings the state up to date before it draws. xorshift32 is
// linear over GF(2), so k steps are the k-th power of its 32x32 bit matrix; the powers 2^i are tabled at
// compile time, and catching up costs at most one matrix product per bit of k.
//
// Threads: a plain value inside its engine, used on the audio thread; pure functions elsewhere. Nothing here
// allocates, locks or waits.

#include <cstdint>

namespace tesk::detail
{
/** The state `draws` xorshift32 steps (13, 17, 5) after `state`. */
uint32_t jumpNoise (uint32_t state, uint64_t draws) noexcept;

/** The engine's noise state and the draws it owes; copy it whole (a copy carries the debt with it). */
struct NoiseChain
{
    static constexpr uint32_t seed = 1234567u;

    uint32_t state = seed; // the state before the owed draws
    uint64_t owed = 0;     // draws the render skipped since `state`

    /** The chain's state with every owed draw taken: what drawing each time would have left. */
    uint32_t current() const noexcept { return owed == 0 ? state : jumpNoise (state, owed); }

    /** Takes the owed draws, so that `state` is current, and returns it. */
    uint32_t settled() noexcept
    {
        if (owed != 0) [[unlikely]]
            settle();
        return state;
    }

    /** `draws` draws nobody hears: the chain owes them. */
    void owe (uint64_t draws) noexcept { owed += draws; }

    void reset() noexcept { *this = {}; }

    /** Equal when both stand at the same place in the chain, whatever either owes. */
    friend bool operator== (const NoiseChain& a, const NoiseChain& b) noexcept { return a.current() == b.current(); }

private:
    void settle() noexcept;
};
} // namespace tesk::detail
