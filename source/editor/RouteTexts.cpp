/*
 * Constant text tables for the routing tools. routeTargetItems runs in modulationTargets order, so
 * its entries from index 60 on are the twenty filter and effect destinations that FilterFxTexts
 * also starts at 60. shortSourceNames gives each modulation source value a shorter badge text.
 */
#include "editor/RouteTexts.h"

namespace tesk
{
// clang-format off
const std::array<const char*, 80> routeTargetItems {{
    "A / position", "A / bend", "A / asymmetry", "A / sync", "A / fold", "A / phase",
    "B / position", "B / bend", "B / asymmetry", "B / sync", "B / fold", "B / phase",
    "Phase modulation", "Linear FM", "Ring mix", "A / pitch", "B / pitch", "A / level", "B / level",
    "Sub level", "Noise level", "LFO 1 rate", "LFO 2 rate", "LFO 3 rate",
    "C / position", "C / bend", "C / asymmetry", "C / sync", "C / fold", "C / phase", "C / pitch", "C / level",
    "D / position", "D / bend", "D / asymmetry", "D / sync", "D / fold", "D / phase", "D / pitch", "D / level",
    "E / position", "E / bend", "E / asymmetry", "E / sync", "E / fold", "E / phase", "E / pitch", "E / level",
    "F / position", "F / bend", "F / asymmetry", "F / sync", "F / fold", "F / phase", "F / pitch", "F / level",
    "A / extra PM", "A / extra FM", "B / extra PM", "B / extra FM",
    "Filter 1 cutoff Hz", "Filter 1 resonance", "Filter 1 drive dB", "Filter 1 mix",
    "Filter 2 cutoff Hz", "Filter 2 resonance", "Filter 2 drive dB", "Filter 2 mix",
    "Distortion drive dB", "Distortion tone Hz", "Distortion mix",
    "Mod FX rate Hz", "Mod FX depth", "Mod FX mix",
    "Delay time seconds", "Delay feedback", "Delay mix",
    "Reverb size", "Reverb decay seconds", "Reverb mix",
}};

// Index i is source value i, the same order as modulationSourceNames, with shorter words.
const std::array<const char*, 15> shortSourceNames {{
    "Off", "LFO 1", "Env 1", "Velocity", "Key", "LFO 2", "LFO 3", "Random hold", "Random smooth",
    "Mod wheel", "Pressure", "Macro 1", "Macro 2", "Sequence", "Env 2",
}};
// clang-format on
} // namespace tesk
