#pragma once

// Everything a factory sound sets up, worked out from its factory index: the 343 parameter values, which
// table goes to which oscillator, the three LFO drawings, the step sequence and the three LFO contours.
// The processor turns it into host parameters and publications; nothing here touches the processor.
//
// Threads: message thread. factorySound copies a library entry and allocates; the overload without a
// library builds the factory library on first use. Never on the audio thread.

#include <array>
#include <optional>
#include <vector>

#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"
#include "library/FactoryPatch.h"
#include "processor/ParameterTable.h"

namespace tesk
{
/** Steps of the sequence that library sounds from factory index 78 on play when they store none. */
inline constexpr std::array<float, 8> factorySequencePattern { 0.0f, 0.25f, 0.0f, 0.5f, -0.25f, 0.75f, 0.25f, 1.0f };

/** One table to publish: bank slot 0-5 (oscillator A-F) and its table number for presetTable. */
struct BankLoad
{
    int slot;
    int table;

    bool operator== (const BankLoad&) const = default;
};

struct FactorySound
{
    std::array<float, numParams> values; // in each parameter's own units, in index order

    /** Banks to publish, in this order, after every oscillator from C to F has been given the basic bank:
        all six slots with table 0 for a built-in sound; for a library sound the stored C-F tables that
        are not 0, then A, then B. */
    std::vector<BankLoad> banks;

    std::array<MotionShape, 3> lfoShapes; // the final drawings of LFO 1-3 (stored shapes already applied)
    MotionShape sequence;

    /** The contours of LFO 1-3: the stored ones where present and valid, otherwise the default. */
    std::array<Breakpoints, 3> contours;
};

/** The sound at `factoryIndex`: 0-5 are the built-in sounds, n from 6 on is library[n - 6]. Nothing for
    an index below 0 or at or above 6 + library.size(). */
std::optional<FactorySound> factorySound (int factoryIndex, const std::vector<FactoryPatch>& library);

/** The same over the process-wide factory library, which is not even built for a negative index. */
std::optional<FactorySound> factorySound (int factoryIndex);
} // namespace tesk
