#pragma once

// Reading one route slot (0-11) from the processor's current parameter values: its source, its resolved
// target, its depth and mute. Every routing tool of the editor reads routes through these.
//
// Threads: message thread (the editor); they only load atomics.

#include "processor/ParameterTable.h"

class TeskProcessor;

namespace tesk
{
/** A parameter's current value in its own units. */
float currentValue (const TeskProcessor& processor, int parameter);

/** The slot's source value truncated toward zero (not clamped; 0 for a non-finite value). */
int slotSource (const TeskProcessor& processor, int slot);

/** The parameter the slot's four destinations resolve to. */
Param slotTarget (const TeskProcessor& processor, int slot);

float slotDepth (const TeskProcessor& processor, int slot);
bool slotMuted (const TeskProcessor& processor, int slot);
} // namespace tesk
