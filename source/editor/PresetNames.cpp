/*
 * Holds two constant name tables for the browser and title: the six sounds numbered 0-5, and the
 * names that factory indices 66 to 85 had before their sounds were replaced.
 */
#include "editor/PresetNames.h"

namespace tesk
{
const std::array<const char*, 6> builtInSoundNames {
    "Init sine", "Bent / asymmetric", "Sync / fold", "Phase modulation", "FM / ring", "Moving sculpture",
};

// The size is derived from the header's first and last index, so this list must hold exactly 85 -
// 66 + 1 = 20 names, with entry i standing for index 66 + i.
const std::array<const char*, lastLegacyFactoryIndex - firstLegacyFactoryIndex + 1> legacyFactoryNames {
    "Mutant Vowel",     "Triplet Predator", "Random Teeth",     "Elastic Engine",  "Alien Conveyor",
    "Fractal Throat",   "Voltage Swarm",    "Bent Orbit",       "Clockwork Maw",   "Liquid Shrapnel",
    "Macro Monster",    "Pressure Reactor", "Legato Predator",  "Rubber Staircase", "Minor Machinery",
    "Gliding Vowels",   "Clocked Teeth",    "One Shot Hammer",  "Free Orbit",      "Envelope Bite",
};
} // namespace tesk
