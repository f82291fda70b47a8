#pragma once

// One oscillator's wavetable: 1-16 single-cycle frames of 1024 samples plus ten band-limited copies of each.
//
// Threads: filled and built by exactly one maker on the message thread; after build() it is published as
// shared_ptr<const Bank> and only read, by the audio thread and by views, without locks. read() never
// allocates or locks. build() allocates (FFT set-up) and must never run on the audio thread.

#include <memory>

namespace tesk
{
struct Bank
{
    static constexpr int maxFrames = 16;
    static constexpr int frameSize = 1024;
    static constexpr int levels = 10;

    /** Highest harmonic kept at band-limited level k: 511, 255, ... 3, 1, 1. */
    static constexpr int harmonicLimit (int level) noexcept { return (511 >> level) > 1 ? (511 >> level) : 1; }

    int frames;
    float samples[maxFrames][frameSize];
    float mips[maxFrames][levels][frameSize];

    /** Optionally normalises the valid frames (DC removed, a peak above 1 scaled down, non-finite samples
        zeroed), then recomputes the band-limited copies. Normalising makes every bank finite, even from
        finite samples near the float limit. A frame count outside 1-16 is clamped into it, so a built bank
        can always be read. */
    void build (bool normalise);

    /** A new, built four-frame bank: sine, triangle, saw, square. */
    static std::shared_ptr<Bank> factory();

    /** One sample interpolated across phase, frames and band-limited levels. Phase wraps into [0, 1);
        position and level are clamped. `fast` skips only terms whose weight is exactly zero. */
    float read (double phase, float position, float level, bool fast) const noexcept;
};

/** A new zeroed bank on the heap (a Bank is ~700 KB: never put one on a stack). */
std::shared_ptr<Bank> makeEmptyBank();
} // namespace tesk
