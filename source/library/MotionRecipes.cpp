#include "MotionRecipes.h"

namespace tesk
{
// Route 1 keeps its default LFO 1 -> A scan, so "depth1" is how far the contour sweeps the table. Route 2
// keeps its default source (the modulation envelope) unless a row names one; its destination shapes the
// wave: 1 A bend, 2 A asymmetry, 3 A sync, 4 A fold, 5 A phase distortion, 12 phase modulation, 13 FM,
// 17 A level. "lfo1Clock" 2-4 locks the contour to one bar, a half note or a quarter note.
// clang-format off
const std::array<MotionRecipe, numMotionRecipes> motionRecipes {{
    // Bass
    { "Motion / Bass", "MOTION - Rubber Current", 0, 0, 0,
      {{ { "aScan", 0.28f }, { "aBend", 0.3f }, { "aPD", 0.22f }, { "sub", 0.18f }, { "modDecay", 0.21f }, { "depth1", 0.28f }, { "depth2", 0.14f }, { "lfo1Clock", 4.0f } }} },
    { "Motion / Bass", "MOTION - Ratchet Floor", 7, 0, 1,
      {{ { "aScan", 0.35f }, { "aFold", 0.9f }, { "sub", 0.2f }, { "decay", 0.3f }, { "sustain", 0.7f }, { "release", 0.1f }, { "modDecay", 0.15f }, { "depth1", 0.3f }, { "dst2", 4.0f }, { "depth2", 0.03f }, { "lfo1Clock", 3.0f } }} },
    { "Motion / Bass", "MOTION - Breathing Reed", 10, 0, 3,
      {{ { "aScan", 0.4f }, { "aPD", 0.2f }, { "sub", 0.2f }, { "attack", 0.02f }, { "sustain", 0.85f }, { "modDecay", 0.5f }, { "depth1", 0.22f }, { "dst2", 5.0f }, { "depth2", 0.1f }, { "lfo1Clock", 2.0f } }} },
    { "Motion / Bass", "MOTION - Offset Reese", 0, 0, 4,
      {{ { "aScan", 0.62f }, { "sub", 0.2f }, { "sustain", 1.0f }, { "release", 0.2f }, { "lfoRate", 0.2f }, { "depth1", 0.1f }, { "dst2", 2.0f }, { "depth2", 0.06f }, { "unisonVoices", 1.0f }, { "unisonDetune", 14.0f }, { "unisonSpread", 0.3f } }} },
    { "Motion / Bass", "MOTION - Glass Jaw", 11, 0, 2,
      {{ { "aScan", 0.3f }, { "aSync", 1.6f }, { "aFold", 0.7f }, { "sub", 0.18f }, { "decay", 0.25f }, { "sustain", 0.65f }, { "modDecay", 0.18f }, { "depth1", 0.32f }, { "dst2", 3.0f }, { "depth2", 0.08f }, { "lfo1Clock", 4.0f } }} },
    { "Motion / Bass", "MOTION - Low Tide", 4, 0, 0,
      {{ { "aScan", 0.2f }, { "sub", 0.3f }, { "attack", 0.03f }, { "sustain", 0.9f }, { "release", 0.3f }, { "modDecay", 0.6f }, { "lfoRate", 0.15f }, { "depth1", 0.26f }, { "dst2", 5.0f }, { "depth2", 0.08f } }} },
    { "Motion / Bass", "MOTION - Talking Copper", 6, 0, 4,
      {{ { "aScan", 0.45f }, { "bTune", 12.0f }, { "fm", 0.6f }, { "sub", 0.2f }, { "sustain", 0.8f }, { "modDecay", 0.25f }, { "depth1", 0.36f }, { "dst2", 13.0f }, { "depth2", 0.08f }, { "lfo1Clock", 3.0f } }} },
    { "Motion / Bass", "MOTION - Elastic Engine", 9, 0, 2,
      {{ { "aScan", 0.5f }, { "aBend", -0.25f }, { "sub", 0.22f }, { "decay", 0.3f }, { "sustain", 0.7f }, { "modDecay", 0.12f }, { "depth1", 0.24f }, { "dst2", 1.0f }, { "depth2", 0.2f }, { "lfo1Clock", 4.0f } }} },

    // Leads
    { "Motion / Leads", "MOTION - Neon Ribbon", 0, 0, 3,
      {{ { "aScan", 0.6f }, { "attack", 0.01f }, { "sustain", 0.9f }, { "release", 0.25f }, { "lfoRate", 0.5f }, { "depth1", 0.12f }, { "dst2", 3.0f }, { "depth2", 0.06f }, { "voiceMode", 2.0f }, { "glide", 0.06f }, { "unisonVoices", 1.0f }, { "unisonDetune", 9.0f }, { "unisonSpread", 0.5f } }} },
    { "Motion / Leads", "MOTION - Bent Signal", 7, 0, 2,
      {{ { "aScan", 0.4f }, { "aBend", 0.3f }, { "sustain", 0.85f }, { "release", 0.2f }, { "modDecay", 0.3f }, { "depth1", 0.2f }, { "dst2", 1.0f }, { "depth2", 0.15f }, { "voiceMode", 2.0f }, { "glide", 0.05f }, { "lfo1Clock", 3.0f } }} },
    { "Motion / Leads", "MOTION - Prism Wire", 3, 0, 4,
      {{ { "aScan", 0.45f }, { "aSync", 2.1f }, { "release", 0.2f }, { "lfoRate", 1.2f }, { "depth1", 0.18f }, { "dst2", 3.0f }, { "depth2", 0.1f }, { "voiceMode", 2.0f }, { "glide", 0.04f } }} },
    { "Motion / Leads", "MOTION - Arcade Breath", 8, 0, 5,
      {{ { "aScan", 0.55f }, { "aFold", 0.8f }, { "attack", 0.02f }, { "release", 0.2f }, { "modDecay", 0.35f }, { "depth1", 0.28f }, { "dst2", 4.0f }, { "depth2", 0.08f }, { "lfo1Clock", 2.0f } }} },

    // Plucks
    { "Motion / Plucks", "MOTION - Porcelain Drop", 3, 0, 4,
      {{ { "aScan", 0.25f }, { "bTune", 19.0f }, { "pm", 0.3f }, { "attack", 0.001f }, { "decay", 0.5f }, { "sustain", 0.0f }, { "release", 0.3f }, { "modDecay", 0.12f }, { "lfoRate", 1.5f }, { "depth1", 0.12f }, { "dst2", 12.0f }, { "depth2", 0.1f } }} },
    { "Motion / Plucks", "MOTION - Carbon Thumb", 9, 0, 2,
      {{ { "aScan", 0.35f }, { "aFold", 0.6f }, { "sub", 0.15f }, { "attack", 0.001f }, { "decay", 0.3f }, { "sustain", 0.0f }, { "release", 0.15f }, { "modDecay", 0.1f }, { "depth1", 0.2f }, { "dst2", 4.0f }, { "depth2", 0.1f }, { "lfo1Clock", 4.0f } }} },
    { "Motion / Plucks", "MOTION - Tin Raindrops", 11, 2, 0,
      {{ { "aScan", 0.15f }, { "bTune", 24.0f }, { "fm", 0.7f }, { "attack", 0.001f }, { "decay", 0.25f }, { "sustain", 0.02f }, { "release", 0.25f }, { "modDecay", 0.08f }, { "lfoRate", 2.5f }, { "depth1", 0.1f }, { "dst2", 13.0f }, { "depth2", 0.1f } }} },
    { "Motion / Plucks", "MOTION - Velvet Mallet", 4, 0, 3,
      {{ { "aScan", 0.1f }, { "bTune", 12.0f }, { "pm", 0.2f }, { "attack", 0.002f }, { "decay", 0.8f }, { "sustain", 0.05f }, { "release", 0.4f }, { "modDecay", 0.2f }, { "lfoRate", 0.8f }, { "depth1", 0.08f }, { "dst2", 12.0f }, { "depth2", 0.06f } }} },

    // Pads
    { "Motion / Pads", "MOTION - Tidal Glass", 12, 3, 0,
      {{ { "aScan", 0.3f }, { "bScan", 0.2f }, { "bLevel", 0.18f }, { "attack", 0.8f }, { "decay", 1.2f }, { "sustain", 0.85f }, { "release", 1.6f }, { "lfoRate", 0.09f }, { "depth1", 0.22f }, { "unisonVoices", 1.0f }, { "unisonDetune", 7.0f }, { "unisonSpread", 0.7f } }} },
    { "Motion / Pads", "MOTION - Slow Lantern", 5, 0, 3,
      {{ { "aScan", 0.4f }, { "bScan", 0.3f }, { "bTune", 12.0f }, { "bLevel", 0.15f }, { "attack", 1.0f }, { "decay", 1.5f }, { "release", 2.0f }, { "lfoRate", 0.07f }, { "depth1", 0.2f } }} },
    { "Motion / Pads", "MOTION - Frozen Choir", 6, 10, 4,
      {{ { "aScan", 0.35f }, { "bScan", 0.5f }, { "bLevel", 0.25f }, { "attack", 1.2f }, { "decay", 1.0f }, { "sustain", 0.9f }, { "release", 2.5f }, { "lfoRate", 0.11f }, { "depth1", 0.18f } }} },
    { "Motion / Pads", "MOTION - Orbit Silk", 15, 0, 4,
      {{ { "aScan", 0.5f }, { "attack", 0.9f }, { "sustain", 0.85f }, { "release", 1.8f }, { "lfoRate", 0.13f }, { "depth1", 0.16f }, { "unisonVoices", 1.0f }, { "unisonDetune", 10.0f }, { "unisonSpread", 0.8f } }} },

    // Rhythmic: LFO 1 on the tempo grid; three of the four also gate the level or the fold with it.
    { "Motion / Rhythmic", "MOTION - Broken Escalator", 8, 0, 5,
      {{ { "aScan", 0.3f }, { "aFold", 0.9f }, { "aLevel", 0.6f }, { "sub", 0.12f }, { "decay", 0.3f }, { "sustain", 0.7f }, { "depth1", 0.3f }, { "src2", 1.0f }, { "dst2", 17.0f }, { "depth2", 0.25f }, { "lfo1Clock", 2.0f } }} },
    { "Motion / Rhythmic", "MOTION - Double Knock", 7, 0, 1,
      {{ { "aScan", 0.28f }, { "aFold", 1.1f }, { "sub", 0.12f }, { "modAttack", 0.08f }, { "modDecay", 0.28f }, { "depth1", 0.26f }, { "src2", 1.0f }, { "dst2", 4.0f }, { "depth2", 0.17f }, { "src3", 2.0f }, { "dst3", 1.0f }, { "depth3", 0.12f }, { "env1Loop", 1.0f }, { "lfo1Clock", 3.0f } }} },
    { "Motion / Rhythmic", "MOTION - Clockwork Bloom", 12, 0, 2,
      {{ { "aScan", 0.45f }, { "attack", 0.01f }, { "decay", 0.4f }, { "sustain", 0.6f }, { "release", 0.3f }, { "modDecay", 0.2f }, { "depth1", 0.2f }, { "dst2", 5.0f }, { "depth2", 0.12f }, { "lfo1Clock", 2.0f } }} },
    { "Motion / Rhythmic", "MOTION - Folding Steps", 13, 0, 1,
      {{ { "aScan", 0.4f }, { "aFold", 1.3f }, { "sub", 0.1f }, { "decay", 0.25f }, { "sustain", 0.75f }, { "depth1", 0.22f }, { "src2", 1.0f }, { "dst2", 4.0f }, { "depth2", 0.15f }, { "lfo1Clock", 4.0f } }} },
}};
// clang-format on
} // namespace tesk
