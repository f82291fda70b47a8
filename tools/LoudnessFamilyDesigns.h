#pragma once

// The factory sounds whose gains come from the trim, expansion and workshop tables, as their families built
// them. The curation pass later gives some of them a curated gain and replaces a few designs outright; a
// table's entry still belongs to the family's design, so that is the sound its gain is measured on.
//
// Threads: built once on first use (concurrent first callers wait), read-only afterwards; any thread.
// Allocates; nothing here is meant for an audio thread.

#include <vector>

#include "library/FactoryPatch.h"

namespace tesk::loudness
{
/** The factory library with the family-built designs of the initial patches (factory 6-65), the expansion
    family (86-301) and the workshop family (302-349) in place of the final entries. Entry i is factory
    index i + 6; categories are the catalogue's, as in the library. */
const std::vector<FactoryPatch>& familyDesigns();

/** True when the finished library plays a different design at this index than its family built, that is
    when the curation pass replaced it (more than its gain differs). */
bool replacedByCuration (int factoryIndex);
} // namespace tesk::loudness
