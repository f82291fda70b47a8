#pragma once

// What a saved sound holds beside its parameter tree, and the fixed sizes of the saved form.
//
// Threads: plain values and constants; any thread. Nothing here allocates except copying the
// shared bank pointers.

#include <array>
#include <cmath>
#include <memory>

#include "engine/blocks/Bank.h"
#include "engine/blocks/Breakpoints.h"
#include "processor/ParameterTable.h"

namespace tesk
{
/** A drawn LFO shape or the step sequence: 32 values. */
using MotionShape = std::array<float, 32>;

inline constexpr int stateFormatVersion = 11;
inline constexpr int maxStateBytes = 2097152;
inline constexpr int numStateBanks = 6;
inline constexpr int numStateShapes = 4;
inline constexpr int numStateContours = 3;
inline constexpr int shapeBytes = 32 * 4;
inline constexpr int bankSampleBytes = Bank::maxFrames * Bank::frameSize * 4;

/** Settings of one plug-in instance that travel with a project but not with a preset. */
struct InstanceSettings
{
    int uiScale = 100;
    int maxPolyphony = 8;
    int pitchBendRange = 2;

    bool operator== (const InstanceSettings&) const = default;
};

/** One learned MIDI key per parameter (channel x 128 + controller), -1 for none. */
using MidiMapTable = std::array<int, numParams>;

inline MidiMapTable emptyMidiMap() noexcept
{
    MidiMapTable map;
    map.fill (-1);
    return map;
}

/** The drawing LFOs 2 and 3 take when a state predates them: one sine cycle, rounded from double. */
inline MotionShape defaultSineShape() noexcept
{
    MotionShape shape {};
    for (size_t k = 0; k < shape.size(); ++k)
        shape[k] = (float) std::sin (2.0 * 3.14159265358979323846 * (double) k / 32.0);
    return shape;
}

/** Parameters a state of this format version must hold (indices 0 to count-1); 0 for an unknown version. */
inline constexpr int requiredParameterCount (int version) noexcept
{
    constexpr int counts[] { 0, 44, 75, 94, 97, 133, 151, 163, 175, 282, 288, 343 };
    return version >= 1 && version <= stateFormatVersion ? counts[version] : 0;
}
} // namespace tesk
