#include "InitialDesigns.h"

namespace tesk
{
// Destination numbers of "dst1"/"dst2" are A/B targets: 0 scan, 1 bend, 2 asymmetry, 3 sync, 4 fold,
// 5 phase distortion, 11 B phase distortion, 12 phase modulation, 13 FM, 15 A semitones.
// Route 1 is driven by LFO 1 and route 2 by the modulation envelope.
// clang-format off
const std::array<InitialDesign, numInitialPatches> initialDesigns {{
    // Bass: a plain low end first, then the same body with edges, folds and a second oscillator.
    { "Bass", "Round Foundation", 0, 0, 0, {{ { "aScan", 0.08f }, { "sub", 0.18f }, { "decay", 0.18f }, { "sustain", 0.72f } }} },
    { "Bass", "Rubber Thumb", 0, 0, 0, {{ { "aScan", 0.35f }, { "aBend", 0.3f }, { "sub", 0.3f }, { "decay", 0.22f }, { "sustain", 0.5f }, { "release", 0.08f }, { "depth2", 0.35f } }} },
    { "Bass", "Folded Oak", 0, 0, 0, {{ { "aScan", 0.1f }, { "aFold", 1.6f }, { "sub", 0.25f }, { "decay", 0.3f }, { "sustain", 0.65f }, { "dst2", 4.0f }, { "depth2", 0.3f } }} },
    { "Bass", "Square Root", 0, 0, 0, {{ { "aScan", 1.0f }, { "sub", 0.35f }, { "attack", 0.002f }, { "decay", 0.15f }, { "sustain", 0.6f }, { "release", 0.07f } }} },
    { "Bass", "Reed Pressure", 5, 0, 1, {{ { "aScan", 0.4f }, { "aPD", 0.25f }, { "sub", 0.2f }, { "sustain", 0.85f }, { "lfoRate", 0.35f }, { "depth1", 0.12f } }} },
    { "Bass", "Octave Engine", 0, 0, 0, {{ { "aScan", 0.66f }, { "bScan", 0.66f }, { "bTune", 12.0f }, { "bLevel", 0.4f }, { "sub", 0.3f }, { "decay", 0.3f }, { "sustain", 0.75f } }} },
    { "Bass", "Iron Cable", 0, 3, 0, {{ { "aScan", 0.66f }, { "bTune", 7.0f }, { "fm", 1.2f }, { "ring", 0.3f }, { "sub", 0.2f }, { "decay", 0.35f }, { "sustain", 0.7f } }} },
    { "Bass", "Low Voltage", 0, 0, 0, {{ { "aFold", 0.9f }, { "aLevel", 0.6f }, { "sub", 0.5f }, { "decay", 0.4f }, { "release", 0.1f } }} },
    { "Bass", "Hollow Anchor", 1, 0, 0, {{ { "aScan", 0.3f }, { "aPD", -0.3f }, { "sub", 0.35f }, { "decay", 0.3f }, { "sustain", 0.7f }, { "dst2", 5.0f }, { "depth2", 0.2f } }} },
    { "Bass", "Snapped String", 0, 0, 0, {{ { "aScan", 0.66f }, { "aSync", 2.5f }, { "sub", 0.2f }, { "decay", 0.2f }, { "sustain", 0.0f }, { "release", 0.12f }, { "dst2", 3.0f }, { "depth2", 0.5f } }} },

    // Bass with motion: LFO 1 or the envelope keeps the tone moving under a held note.
    { "Bass / Motion", "Talking Coil", 2, 0, 1, {{ { "aScan", 0.3f }, { "aPD", 0.2f }, { "sub", 0.2f }, { "sustain", 0.9f }, { "lfoRate", 1.5f }, { "depth1", 0.5f } }} },
    { "Bass / Motion", "Tidal Fold", 0, 0, 0, {{ { "aScan", 0.2f }, { "aFold", 1.2f }, { "sub", 0.25f }, { "lfoRate", 0.5f }, { "dst1", 4.0f }, { "depth1", 0.3f } }} },
    { "Bass / Motion", "Sawtooth Walker", 0, 0, 3, {{ { "aScan", 0.6f }, { "sub", 0.2f }, { "decay", 0.3f }, { "sustain", 0.7f }, { "lfoRate", 3.0f }, { "depth1", 0.3f } }} },
    { "Bass / Motion", "Tripwire", 0, 0, 4, {{ { "aSync", 3.0f }, { "aFold", 0.8f }, { "sub", 0.2f }, { "lfoRate", 2.5f }, { "dst1", 3.0f }, { "depth1", 0.35f } }} },
    { "Bass / Motion", "Vowel Crusher", 2, 0, 1, {{ { "aScan", 0.5f }, { "aFold", 1.8f }, { "sub", 0.15f }, { "lfoRate", 1.2f }, { "depth1", 0.45f }, { "dst2", 4.0f }, { "depth2", 0.25f } }} },
    { "Bass / Motion", "Reverse Current", 0, 1, 0, {{ { "aTune", 12.0f }, { "aLevel", 0.0f }, { "bScan", 0.2f }, { "bLevel", 0.8f }, { "route", 1.0f }, { "pm", 0.8f }, { "lfoRate", 1.1f }, { "dst1", 11.0f }, { "depth1", 0.25f } }} },
    { "Bass / Motion", "Grit Pendulum", 0, 0, 1, {{ { "aScan", 0.66f }, { "aAsym", 0.4f }, { "aFold", 1.0f }, { "sub", 0.2f }, { "lfoRate", 0.8f }, { "dst1", 4.0f }, { "depth1", 0.4f } }} },
    { "Bass / Motion", "Ratchet Jaw", 0, 0, 3, {{ { "aScan", 1.0f }, { "aPD", 0.3f }, { "sub", 0.25f }, { "decay", 0.2f }, { "sustain", 0.7f }, { "lfoRate", 6.0f }, { "dst1", 5.0f }, { "depth1", 0.5f } }} },
    { "Bass / Motion", "Deep Breather", 4, 0, 4, {{ { "aScan", 0.2f }, { "sub", 0.35f }, { "attack", 0.04f }, { "release", 0.3f }, { "lfoRate", 0.3f }, { "depth1", 0.4f } }} },
    { "Bass / Motion", "Liquid Metal", 3, 0, 0, {{ { "aScan", 0.4f }, { "bTune", 12.0f }, { "pm", 0.6f }, { "sub", 0.2f }, { "decay", 0.35f }, { "sustain", 0.2f }, { "dst2", 12.0f }, { "depth2", 0.4f } }} },

    // Leads: narrow, singing tones with a little life from LFO 1.
    { "Lead", "Narrow Beam", 1, 0, 0, {{ { "aScan", 0.2f }, { "aPD", 0.4f }, { "attack", 0.01f }, { "sustain", 0.9f }, { "release", 0.2f }, { "lfoRate", 5.0f }, { "depth1", 0.04f } }} },
    { "Lead", "Sync Flare", 0, 0, 0, {{ { "aScan", 0.66f }, { "aSync", 3.5f }, { "sustain", 0.85f }, { "release", 0.2f }, { "modDecay", 0.6f }, { "dst2", 3.0f }, { "depth2", 0.6f } }} },
    { "Lead", "Copper Reed", 5, 0, 0, {{ { "aScan", 0.5f }, { "aPD", 0.2f }, { "bTune", 12.0f }, { "bLevel", 0.2f }, { "attack", 0.02f }, { "release", 0.2f } }} },
    { "Lead", "Singing Wire", 0, 0, 0, {{ { "aScan", 0.33f }, { "aSync", 2.0f }, { "attack", 0.03f }, { "release", 0.25f }, { "lfoRate", 5.5f }, { "dst1", 15.0f }, { "depth1", 0.01f } }} },
    { "Lead", "Folded Ribbon", 0, 0, 1, {{ { "aScan", 0.33f }, { "aFold", 1.4f }, { "release", 0.25f }, { "lfoRate", 0.6f }, { "dst1", 4.0f }, { "depth1", 0.25f } }} },
    { "Lead", "Formant Call", 2, 0, 4, {{ { "aScan", 0.6f }, { "attack", 0.02f }, { "sustain", 0.9f }, { "release", 0.3f }, { "lfoRate", 0.9f }, { "depth1", 0.35f } }} },
    { "Lead", "Fifth Signal", 0, 0, 0, {{ { "aScan", 0.66f }, { "bScan", 0.66f }, { "bTune", 7.0f }, { "bLevel", 0.6f }, { "attack", 0.01f }, { "release", 0.25f }, { "gain", -23.0f } }} },
    { "Lead", "Chrome Whistle", 0, 0, 0, {{ { "aSync", 4.5f }, { "attack", 0.03f }, { "release", 0.3f }, { "lfoRate", 5.0f }, { "dst1", 3.0f }, { "depth1", 0.05f } }} },
    { "Lead", "Oblique Pulse", 0, 0, 2, {{ { "aScan", 1.0f }, { "aAsym", 0.5f }, { "bTune", 5.0f }, { "ring", 0.4f }, { "lfoRate", 1.5f }, { "dst1", 2.0f }, { "depth1", 0.3f } }} },
    { "Lead", "Two Way Beacon", 0, 0, 1, {{ { "aScan", 0.66f }, { "aLevel", 0.6f }, { "bScan", 0.33f }, { "bTune", 12.0f }, { "bLevel", 0.5f }, { "route", 1.0f }, { "pm", 0.4f }, { "lfoRate", 0.4f }, { "depth1", 0.3f } }} },

    // Plucks: no sustain; the modulation envelope shapes the attack.
    { "Pluck", "Glass Seed", 3, 0, 0, {{ { "aScan", 0.3f }, { "attack", 0.001f }, { "decay", 0.35f }, { "sustain", 0.0f }, { "release", 0.3f }, { "dst2", 0.0f }, { "depth2", 0.4f } }} },
    { "Pluck", "Thumb Piano", 3, 0, 0, {{ { "aScan", 0.6f }, { "bTune", 19.0f }, { "pm", 0.3f }, { "decay", 0.6f }, { "sustain", 0.0f }, { "release", 0.5f }, { "dst2", 12.0f }, { "depth2", 0.4f } }} },
    { "Pluck", "Wire Harp", 0, 0, 0, {{ { "aScan", 0.66f }, { "aSync", 2.0f }, { "decay", 0.5f }, { "sustain", 0.0f }, { "release", 0.6f }, { "dst2", 3.0f }, { "depth2", 0.6f } }} },
    { "Pluck", "Bamboo Tick", 1, 0, 0, {{ { "aScan", 0.1f }, { "bTune", 24.0f }, { "pm", 0.4f }, { "decay", 0.12f }, { "sustain", 0.0f }, { "release", 0.1f }, { "dst2", 12.0f }, { "depth2", 0.6f } }} },
    { "Pluck", "Prism Drop", 3, 0, 0, {{ { "aScan", 0.5f }, { "bTune", 19.0f }, { "ring", 0.5f }, { "decay", 0.4f }, { "sustain", 0.0f }, { "release", 0.4f } }} },
    { "Pluck", "Soft Rubber", 0, 0, 0, {{ { "aScan", 0.3f }, { "aBend", 0.25f }, { "decay", 0.45f }, { "sustain", 0.15f }, { "release", 0.3f }, { "depth2", 0.3f } }} },
    { "Pluck", "Needle Sync", 0, 0, 0, {{ { "aScan", 0.66f }, { "aSync", 5.0f }, { "decay", 0.25f }, { "sustain", 0.0f }, { "release", 0.2f }, { "dst2", 3.0f }, { "depth2", -0.5f } }} },
    { "Pluck", "Paper Spring", 0, 0, 0, {{ { "aScan", 0.33f }, { "aFold", 2.0f }, { "decay", 0.3f }, { "sustain", 0.0f }, { "release", 0.25f }, { "dst2", 4.0f }, { "depth2", 0.4f } }} },
    { "Pluck", "Hollow Pebble", 1, 0, 0, {{ { "aScan", 0.2f }, { "aPD", -0.35f }, { "decay", 0.2f }, { "sustain", 0.0f }, { "release", 0.2f }, { "dst2", 5.0f }, { "depth2", 0.3f } }} },
    { "Pluck", "Vowel Droplet", 2, 0, 0, {{ { "aScan", 0.4f }, { "decay", 0.3f }, { "sustain", 0.0f }, { "release", 0.3f }, { "dst2", 0.0f }, { "depth2", 0.5f } }} },

    // Keys: longer decays, a quieter base gain for chords.
    { "Keys", "Soft Tines", 3, 0, 0, {{ { "aScan", 0.2f }, { "bTune", 12.0f }, { "pm", 0.2f }, { "decay", 1.2f }, { "sustain", 0.2f }, { "release", 0.5f }, { "gain", -24.0f } }} },
    { "Keys", "Reed Organ", 5, 0, 0, {{ { "aScan", 0.5f }, { "bTune", 12.0f }, { "bLevel", 0.3f }, { "attack", 0.01f }, { "sustain", 1.0f }, { "release", 0.12f }, { "gain", -25.0f } }} },
    { "Keys", "Hollow Chords", 1, 0, 0, {{ { "aScan", 0.4f }, { "bTune", 7.0f }, { "bLevel", 0.35f }, { "decay", 0.8f }, { "sustain", 0.5f }, { "release", 0.4f }, { "gain", -24.0f } }} },
    { "Keys", "Metal Tines", 3, 3, 0, {{ { "aScan", 0.7f }, { "bTune", 24.0f }, { "pm", 0.5f }, { "decay", 1.0f }, { "sustain", 0.1f }, { "release", 0.6f }, { "gain", -24.0f } }} },
    { "Keys", "Pulse Clavier", 0, 0, 0, {{ { "aScan", 1.0f }, { "aAsym", 0.55f }, { "decay", 0.5f }, { "sustain", 0.1f }, { "release", 0.15f }, { "gain", -24.0f } }} },
    { "Keys", "Porcelain", 0, 3, 0, {{ { "bTune", 19.0f }, { "pm", 0.35f }, { "decay", 1.4f }, { "sustain", 0.0f }, { "release", 0.8f }, { "dst2", 12.0f }, { "depth2", 0.3f }, { "gain", -24.0f } }} },
    { "Keys", "Vowel Keys", 2, 0, 0, {{ { "aScan", 0.3f }, { "decay", 0.9f }, { "sustain", 0.35f }, { "release", 0.4f }, { "dst2", 0.0f }, { "depth2", 0.3f }, { "gain", -24.0f } }} },
    { "Keys", "Folding Piano", 0, 0, 0, {{ { "aScan", 0.4f }, { "aFold", 0.9f }, { "decay", 1.1f }, { "sustain", 0.15f }, { "release", 0.5f }, { "modDecay", 0.5f }, { "dst2", 4.0f }, { "depth2", 0.5f }, { "gain", -24.0f } }} },

    // Pads: slow attacks and releases, a slow LFO 1 across the table.
    { "Pad", "Slow Tide", 4, 0, 4, {{ { "attack", 1.2f }, { "decay", 1.0f }, { "sustain", 0.9f }, { "release", 2.0f }, { "lfoRate", 0.15f }, { "depth1", 0.35f }, { "gain", -25.0f } }} },
    { "Pad", "Breathing Choir", 2, 0, 1, {{ { "aScan", 0.5f }, { "bTune", 12.0f }, { "bLevel", 0.3f }, { "attack", 0.9f }, { "release", 1.8f }, { "lfoRate", 0.2f }, { "depth1", 0.3f }, { "gain", -25.0f } }} },
    { "Pad", "Glass Horizon", 3, 0, 0, {{ { "aScan", 0.5f }, { "attack", 1.5f }, { "release", 2.5f }, { "lfoRate", 0.1f }, { "depth1", 0.4f }, { "gain", -25.0f } }} },
    { "Pad", "Reed Cloud", 5, 5, 4, {{ { "aScan", 0.3f }, { "bScan", 0.6f }, { "bTune", 7.0f }, { "bLevel", 0.4f }, { "attack", 1.0f }, { "release", 2.0f }, { "lfoRate", 0.18f }, { "depth1", 0.25f }, { "gain", -26.0f } }} },
    { "Pad", "Folded Aurora", 0, 0, 1, {{ { "aScan", 0.33f }, { "aFold", 0.7f }, { "attack", 1.4f }, { "release", 2.2f }, { "lfoRate", 0.12f }, { "dst1", 4.0f }, { "depth1", 0.3f }, { "gain", -25.0f } }} },
    { "Pad", "Fifth Veil", 1, 1, 0, {{ { "bTune", 7.0f }, { "bLevel", 0.5f }, { "attack", 1.3f }, { "release", 2.0f }, { "lfoRate", 0.25f }, { "depth1", 0.2f }, { "gain", -26.0f } }} },
    { "Pad", "Amber Drift", 4, 0, 0, {{ { "aScan", 0.4f }, { "aPD", 0.15f }, { "attack", 1.0f }, { "release", 1.8f }, { "lfoRate", 0.07f }, { "depth1", 0.4f }, { "gain", -25.0f } }} },
    { "Pad", "Distant Prism", 3, 0, 2, {{ { "aScan", 0.6f }, { "bTune", 12.0f }, { "ring", 0.2f }, { "attack", 1.6f }, { "release", 3.0f }, { "lfoRate", 0.09f }, { "depth1", 0.3f }, { "gain", -26.0f } }} },

    // Experimental: interaction at the front, pitch and level second.
    { "Experimental", "Clockwork Jaw", 0, 0, 3, {{ { "aScan", 0.66f }, { "aSync", 2.5f }, { "decay", 0.2f }, { "sustain", 0.5f }, { "lfoRate", 7.0f }, { "dst1", 3.0f }, { "depth1", 0.5f }, { "gain", -23.0f } }} },
    { "Experimental", "Broken Compass", 4, 3, 2, {{ { "aScan", 0.5f }, { "bTune", 13.0f }, { "fm", 2.5f }, { "ring", 0.35f }, { "lfoRate", 0.7f }, { "dst1", 13.0f }, { "depth1", 0.4f }, { "gain", -23.0f } }} },
    { "Experimental", "Phase Creature", 1, 2, 4, {{ { "aScan", 0.3f }, { "aPD", 0.3f }, { "bTune", -5.0f }, { "pm", 1.2f }, { "lfoRate", 0.35f }, { "dst1", 12.0f }, { "depth1", 0.5f }, { "gain", -23.0f } }} },
    { "Experimental", "Fractured Bell", 3, 3, 0, {{ { "aScan", 0.55f }, { "bScan", 0.3f }, { "bTune", 13.0f }, { "pm", 0.8f }, { "ring", 0.35f }, { "decay", 2.0f }, { "sustain", 0.0f }, { "release", 1.0f }, { "gain", -23.0f } }} },
}};
// clang-format on
} // namespace tesk
