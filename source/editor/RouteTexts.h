#pragma once

// The texts of the routing tools: the eighty items of a route row's target box (item id = index + 1, one
// per entry of tesk::modulationTargets in the same order) and the short source names of badges and menus.
//
// Threads: constant data; any thread.

#include <array>

namespace tesk
{
/** Target box item texts, ids 1-80 in order: A/B (1-24), C-F (25-56), extra PM/FM (57-60), filter and
    effects (61-80). */
extern const std::array<const char*, 80> routeTargetItems;

/** Short names of the fifteen modulation sources in value order, "Off" first. */
extern const std::array<const char*, 15> shortSourceNames;
} // namespace tesk
