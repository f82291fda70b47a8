#pragma once

// Names the browser and the title show that the factory library does not carry: the six sounds the
// processor computes itself, and the old names of the factory sounds that were replaced, which states saved
// before the replacement still point at.
//
// Threads: any; constant data.

#include <array>

namespace tesk
{
/** Factory indices 0-5. */
extern const std::array<const char*, 6> builtInSoundNames;

inline constexpr int firstLegacyFactoryIndex = 66;
inline constexpr int lastLegacyFactoryIndex = 85;

/** Factory indices 66-85 as they were named before their sounds were replaced (entry 0 is index 66). */
extern const std::array<const char*, lastLegacyFactoryIndex - firstLegacyFactoryIndex + 1> legacyFactoryNames;
} // namespace tesk
