#pragma once

// The events one block plays, from two streams in sample order: the host's, read through the checked walk,
// and the on-screen keyboard's. At equal positions the host's come first. Neither stream is copied or
// written; the host's keeps its stored order.
//
// Threads: the audio thread. Allocates nothing, takes no lock.

#include <span>

#include "processor/HostMidiWalk.h"
#include "processor/MidiEvent.h"

namespace tesk
{
class MidiMerge
{
public:
    MidiMerge (HostMidiWalk host, std::span<const ShortMidiEvent> keyboard) noexcept;

    /** Takes the next event due at `sample` (its position is `sample` or less), or with `everything` the
        next event left whatever its position. False when none is. */
    bool next (int sample, bool everything, MidiEvent& out) noexcept;

private:
    HostMidiWalk host;
    std::span<const ShortMidiEvent> keyboard;
    size_t keyboardTaken = 0;
};
} // namespace tesk
