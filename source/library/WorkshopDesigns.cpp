#include "WorkshopDesigns.h"

namespace tesk
{
// Oscillator B sits at 0 level in most sounds and only modulates A ("pm", "fm", "ring"); its pitch sets
// the colour of that modulation. Motion shapes: 0 sine, 1 triangle, 2 ramp up, 3 ramp down, 4 square,
// 5 four steps, 6 eight steps, 7 pulse, 8 curve up, 9 curve down.
// clang-format off
const std::array<WorkshopDesign, numWorkshop> workshopDesigns {{
    // Morph bass: LFO 1 walks oscillator A through its table.
    { "MORPH - Velvet Teeth",       0, {{ { "aFold", 0.6f }, { "aAsym", -0.2f } }} },
    { "MORPH - Hollow Current",     3, {{ { "aPD", -0.3f }, { "bTune", 12.0f }, { "pm", 0.25f } }} },
    { "MORPH - Reed Transit",       1, {{ { "aAsym", 0.5f }, { "aSync", 1.5f }, { "bTune", -12.0f }, { "bLevel", 0.16f } }} },
    { "MORPH - Pulse Excavator",    4, {{ { "aSync", 2.2f }, { "aPD", 0.25f } }} },
    { "MORPH - Amber Chew",         9, {{ { "aBend", -0.3f }, { "aFold", 0.9f } }} },
    { "MORPH - Split Foundation",   2, {{ { "aTune", -0.07f }, { "bTune", 0.07f }, { "bLevel", 0.45f } }} },

    // Fold bass: the wavefolder does the biting.
    { "FOLD - Paper Anvil",         5, {{ { "aFold", 1.8f }, { "aAsym", -0.3f } }} },
    { "FOLD - Brass Knuckle",       1, {{ { "aFold", 1.2f }, { "bTune", 12.0f }, { "fm", 0.6f } }} },
    { "FOLD - Broken Spring",       6, {{ { "aFold", 2.2f }, { "aBend", 0.35f } }} },
    { "FOLD - Saw Foundry",         2, {{ { "aFold", 2.8f }, { "aSync", 1.4f } }} },
    { "FOLD - Throat Hammer",       7, {{ { "aFold", 1.5f }, { "aPD", 0.45f } }} },
    { "FOLD - Serrated Rubber",     8, {{ { "aFold", 1.0f }, { "aBend", -0.55f }, { "aAsym", 0.3f } }} },

    // Plucks: the envelope sweeps scan and phase modulation down with the note.
    { "PLUCK - Bent Bamboo",        3, {{ { "aBend", 0.2f }, { "bTune", 19.0f }, { "pm", 0.35f } }} },
    { "PLUCK - Tin Thread",         0, {{ { "bTune", 24.0f }, { "pm", 0.5f }, { "ring", 0.18f } }} },
    { "PLUCK - Glass Nail",         9, {{ { "aPD", 0.3f }, { "bTune", 12.0f }, { "pm", 0.9f } }} },
    { "PLUCK - Cork Circuit",       5, {{ { "aFold", 0.35f }, { "bTune", 7.0f }, { "pm", 0.12f } }} },
    { "PLUCK - Elastic Pick",       8, {{ { "aBend", 0.3f }, { "aAsym", -0.4f } }} },
    { "PLUCK - Copper Dew",         1, {{ { "bTune", 13.0f }, { "fm", 0.18f }, { "modDecay", 0.11f } }} },

    // Bells: inharmonic B ratios through phase modulation, FM and ring.
    { "BELL - Porcelain Orbit",     0, {{ { "bTune", 19.0f }, { "pm", 0.6f } }} },
    { "BELL - Steel Petal",         1, {{ { "aSync", 1.15f }, { "bTune", 13.0f }, { "ring", 0.45f } }} },
    { "BELL - Hollow Lantern",      9, {{ { "aPD", -0.2f }, { "bTune", 12.0f }, { "fm", 0.9f } }} },
    { "BELL - Prism Chime",         6, {{ { "bTune", 24.0f }, { "ring", 0.75f } }} },
    { "BELL - Clockwork Pearl",     5, {{ { "bTune", 7.0f }, { "pm", 0.8f }, { "lfo1Clock", 4.0f } }} },
    { "BELL - Bronze Halo",         3, {{ { "bTune", 5.0f }, { "fm", 1.4f }, { "ring", 0.3f } }} },

    // Leads: mono legato; shape set by sync, distortion or a quiet second voice.
    { "LEAD - Silk Razor",          2, {{ { "aSync", 2.4f }, { "aPD", -0.2f } }} },
    { "LEAD - Cinder Flute",        1, {{ { "aPD", 0.35f }, { "bTune", 12.0f }, { "bLevel", 0.08f } }} },
    { "LEAD - Neon Ribbon",         7, {{ { "aSync", 3.1f }, { "aAsym", 0.25f } }} },
    { "LEAD - Singing Alloy",       8, {{ { "aLevel", 0.5f }, { "bTune", 7.0f }, { "fm", 0.6f } }} },
    { "LEAD - Organ Kite",          4, {{ { "aLevel", 0.45f }, { "bTune", 12.0f }, { "bLevel", 0.3f } }} },
    { "LEAD - Narrow Horizon",      3, {{ { "aAsym", -0.65f }, { "aPD", 0.7f } }} },

    // Pads: two voices or a soft modulator, moving slowly.
    { "PAD - Linen Nebula",         0, {{ { "aTune", -0.09f }, { "bTune", 0.09f }, { "bLevel", 0.5f } }} },
    { "PAD - Opal Weather",         1, {{ { "aLevel", 0.43f }, { "bTune", 19.0f }, { "pm", 0.3f } }} },
    { "PAD - Breathing Porcelain",  9, {{ { "bTune", 12.0f }, { "pm", 0.45f }, { "ring", 0.2f } }} },
    { "PAD - Hollow Aurora",        8, {{ { "aPD", -0.48f }, { "aTune", -0.07f }, { "bTune", 0.07f }, { "bLevel", 0.35f } }} },
    { "PAD - Solar Gauze",          2, {{ { "aFold", 0.5f }, { "bTune", 7.0f }, { "bLevel", 0.25f } }} },
    { "PAD - Distant Tesk",         3, {{ { "bTune", -12.0f }, { "bLevel", 0.7f }, { "fm", 0.3f } }} },

    // Sequences: the step pattern scans A, gates its level and nudges its pitch.
    { "SEQ - Staircase Alloy",      5, {{ { "aSync", 2.0f }, { "ring", 0.35f } }} },
    { "SEQ - Pulse Mosaic",         7, {{ { "aAsym", 0.2f }, { "aPD", 0.4f } }} },
    { "SEQ - Hollow Footsteps",     6, {{ { "aFold", 0.7f }, { "bTune", -5.0f }, { "pm", 0.2f } }} },
    { "SEQ - Tin Switchyard",       4, {{ { "bTune", 24.0f }, { "fm", 2.1f } }} },
    { "SEQ - Organ Dominoes",       9, {{ { "bTune", 12.0f }, { "pm", 0.25f } }} },
    { "SEQ - Rubber Escalator",     8, {{ { "aSync", 1.7f } }} },

    // Textures: slow swells and noisy modulation; LFO 3 adds phase modulation.
    { "TEXTURE - Foil Garden",      0, {{ { "aFold", 0.8f }, { "bTune", 13.0f }, { "ring", 0.5f } }} },
    { "TEXTURE - Wire Pollen",      8, {{ { "aLevel", 0.0f }, { "bTune", -7.0f }, { "bLevel", 0.7f }, { "route", 1.0f }, { "pm", 1.7f } }} },
    { "TEXTURE - Ceramic Static",   7, {{ { "aSync", 2.6f }, { "fm", 1.1f } }} },
    { "TEXTURE - Tidal Machine",    1, {{ { "aBend", -0.4f }, { "bTune", 5.0f }, { "pm", 0.6f } }} },
    { "TEXTURE - Folding Mirrors",  2, {{ { "aFold", 2.4f }, { "aAsym", -0.5f } }} },
    { "TEXTURE - Spectral Shards",  6, {{ { "aPD", -0.3f }, { "fm", 0.8f }, { "ring", 0.6f } }} },
}};
// clang-format on
} // namespace tesk
