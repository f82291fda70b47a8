#pragma once

// The built-in starters: three per kind of source, each a whole preset that begins from every preset
// parameter's default. The workshop applies one through the same check and undo step as a preset file.
//
// Threads: pure functions; message thread (allocates).

#include <optional>

#include "workshop/ModulationPreset.h"

namespace tesk
{
/** Starter id 1-3 of source 0-6's kind; nothing for another id. */
std::optional<ModulationPreset> starterPreset (int source, int id);
} // namespace tesk
