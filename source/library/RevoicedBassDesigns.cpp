#include "RevoicedBassDesigns.h"

namespace tesk
{
// Route sources: 1 LFO 1, 2 mod envelope, 3 velocity, 5 LFO 2, 9 mod wheel, 10 pressure, 13 sequencer,
// 14 envelope 2. A/B destinations: 0 A scan, 1 A bend, 2 A asymmetry, 3 A sync, 4 A fold, 5 A phase
// distortion, 6 B scan, 8 B asymmetry, 11 B phase distortion, 12 phase modulation, 13 FM, 14 ring,
// 15 A semitones, 17 A level, 18 B level, 20 noise. Sequencer steps to "aTune" count in twelfths of an
// octave at depth 0.25 (0.25 x 48 semitones).
// clang-format off
const std::array<RevoicedBassDesign, numRevoicedBass> revoicedBassDesigns {{
    // 66: a sine floor, nothing moving.
    { "Bass / Character", "SUB - Floor Pressure", "Clean low end. Hold notes; Macro 1 bends the sine, Macro 2 adds fold.",
      0, 0, 0, 0,
      {{ { "aLevel", 0.7f }, { "sub", 0.15f }, { "attack", 0.012f }, { "decay", 0.4f }, { "sustain", 0.9f }, { "release", 0.22f } }},
      1, 4, 0, {} },
    // 67: envelope 2 drops A an octave at the start of every note.
    { "Bass / Character", "808 - Pitch Drop", "A long 808 whose pitch drops an octave into a clean sine tail. Play short low notes; Macro 1 adds fold, Macro 2 adds phase-modulation grit.",
      0, 0, 0, 0,
      {{ { "aLevel", 0.75f }, { "sub", 0.35f }, { "attack", 0.001f }, { "decay", 0.9f }, { "sustain", 0.3f }, { "release", 0.3f },
         { "src2", 14.0f }, { "dst2", 15.0f }, { "depth2", 0.25f }, { "mod2Attack", 0.001f }, { "mod2Decay", 0.09f } }},
      4, 12, 0, {} },
    // 68: two saws a quarter semitone apart; the slow LFO keeps the beating from sounding static.
    { "Bass / Character", "REESE - Beating Saws", "Two detuned saws beat against each other over a steady sub. Hold long notes; Macro 1 skews the first saw, Macro 2 skews the second.",
      0, 0, 0, 0,
      {{ { "aScan", 0.666667f }, { "aTune", -0.12f }, { "aLevel", 0.65f }, { "bScan", 0.666667f }, { "bTune", 0.14f }, { "bLevel", 0.65f },
         { "sub", 0.2f }, { "sustain", 1.0f }, { "lfoRate", 0.3f }, { "depth1", 0.04f } }},
      2, 8, 0, {} },
    // 69: the modulation envelope throws the sync ratio up and lets it fall back.
    { "Bass / Character", "SYNC - Rubber Mouth", "A rubbery synced saw that snaps open on every note. Play short lines; Macro 1 raises the sync ratio, Macro 2 adds phase distortion.",
      0, 0, 0, 0,
      {{ { "aScan", 0.666667f }, { "aSync", 1.8f }, { "aBend", 0.2f }, { "aLevel", 0.7f }, { "sub", 0.2f }, { "decay", 0.35f },
         { "sustain", 0.7f }, { "release", 0.12f }, { "dst2", 3.0f }, { "depth2", 0.05f }, { "modDecay", 0.22f } }},
      3, 5, 0, {} },
    // 70: LFO 1 walks the formant table, LFO 2 adds a slower mouth movement.
    { "Bass / Character", "VOWEL - Talking Throat", "A formant bass that talks as LFO 1 moves through its vowel frames. Hold notes; Macro 1 shifts the vowel, Macro 2 adds phase-modulation rasp.",
      2, 0, 4, 1,
      {{ { "aScan", 0.3f }, { "aPD", 0.15f }, { "bTune", 12.0f }, { "sub", 0.2f }, { "decay", 0.3f }, { "sustain", 0.85f },
         { "lfoRate", 1.6f }, { "depth1", 0.35f }, { "src2", 5.0f }, { "dst2", 5.0f }, { "depth2", 0.15f }, { "lfo2Rate", 0.45f } }},
      0, 12, 0, {} },
    // 71: the FM index decays with the modulation envelope, so every note starts rough and settles.
    { "Bass / Character", "FM - Rusted Wire", "Linear FM with a falling index gives a gritty wire tone. Play short notes; Macro 1 deepens the FM, Macro 2 mixes in ring modulation.",
      0, 0, 0, 0,
      {{ { "bScan", 0.333333f }, { "bTune", 12.0f }, { "fm", 0.9f }, { "sub", 0.2f }, { "decay", 0.4f }, { "sustain", 0.6f },
         { "release", 0.12f }, { "dst2", 13.0f }, { "depth2", 0.15f }, { "modDecay", 0.18f }, { "aLevel", 0.72f } }},
      13, 14, 0, {} },
    // 72: a stepped LFO moves B's pitch, so the ring sidebands chatter.
    { "Bass / Character", "RING - Broken Droid", "Ring modulation under a stepped LFO makes a chattering robot bass. Hold notes; Macro 1 bends B's phase, Macro 2 adds phase modulation.",
      0, 4, 3, 0,
      {{ { "aScan", 0.333333f }, { "aLevel", 0.7f }, { "bScan", 0.5f }, { "bTune", 7.0f }, { "ring", 0.75f }, { "sub", 0.25f },
         { "noise", 0.02f }, { "decay", 0.3f }, { "release", 0.1f }, { "lfoRate", 4.0f }, { "dst1", 16.0f }, { "depth1", 0.05f } }},
      11, 12, 0, {} },
    // 73: a hollow odd-harmonic body struck by a short burst of phase modulation.
    { "Bass / Character", "PLUCK - Wood Knock", "A dry woody knock with a hollow body and a quick decay. Play separate short notes; Macro 1 brightens the body, Macro 2 adds fold.",
      1, 0, 0, 0,
      {{ { "aScan", 0.4f }, { "aLevel", 0.75f }, { "bTune", 19.0f }, { "sub", 0.25f }, { "attack", 0.001f }, { "decay", 0.28f },
         { "sustain", 0.0f }, { "release", 0.1f }, { "dst2", 12.0f }, { "depth2", 0.08f }, { "modDecay", 0.06f } }},
      0, 4, 0, {} },
    // 74: two tables drifting at different slow rates under a long swell.
    { "Bass / Character", "DRONE - Undertow", "A slow bass drone with two tables drifting against each other. Hold notes for several seconds; Macro 1 skews the main wave, Macro 2 bends the second layer's phase.",
      5, 1, 0, 1,
      {{ { "aScan", 0.3f }, { "bScan", 0.5f }, { "bTune", 12.0f }, { "bLevel", 0.3f }, { "sub", 0.3f }, { "attack", 0.6f },
         { "decay", 1.0f }, { "sustain", 1.0f }, { "release", 1.5f }, { "lfoRate", 0.12f }, { "lfo1Mode", 1.0f }, { "depth1", 0.25f },
         { "src2", 5.0f }, { "dst2", 6.0f }, { "depth2", 0.3f }, { "lfo2Rate", 0.07f } }},
      2, 11, 0, {} },
    // 75: a square LFO on the level chops a square wave.
    { "Bass / Character", "PULSE - Square Chopper", "A square bass chopped by a square LFO on its level. Hold notes for the chop; Macro 1 skews the pulse, Macro 2 adds sync.",
      0, 0, 5, 0,
      {{ { "aScan", 1.0f }, { "aPD", 0.1f }, { "sub", 0.3f }, { "decay", 0.2f }, { "release", 0.08f }, { "lfoRate", 4.0f },
         { "dst1", 17.0f }, { "depth1", 0.3f } }},
      2, 3, 0, {} },
    // 76: LFO 1 pumps a noise layer over a folded bright table.
    { "Bass / Character", "NOISE - Sandblaster", "A folded bass with a gritty layer of pumping noise. Hold notes; Macro 1 folds harder, Macro 2 blasts in more noise.",
      4, 0, 0, 0,
      {{ { "aScan", 0.5f }, { "aFold", 0.8f }, { "noise", 0.3f }, { "sub", 0.25f }, { "decay", 0.3f }, { "sustain", 0.75f },
         { "lfoRate", 3.0f }, { "dst1", 20.0f }, { "depth1", 0.15f }, { "dst2", 4.0f }, { "depth2", 0.2f } }},
      4, 20, 0, {} },
    // 77: a triangle folded hard, the fold swept by a triangle LFO.
    { "Bass / Character", "FOLD - Torn Cone", "A heavily folded triangle that tears as LFO 1 sweeps the fold. Hold notes; Macro 1 adds phase distortion, Macro 2 adds sync.",
      0, 0, 1, 0,
      {{ { "aScan", 0.333333f }, { "aAsym", 0.25f }, { "aFold", 2.2f }, { "sub", 0.25f }, { "decay", 0.35f }, { "sustain", 0.7f },
         { "lfoRate", 0.8f }, { "dst1", 4.0f }, { "depth1", 0.05f } }},
      5, 3, 0, {} },
    // 78
    { "Bass / Performance", "SEQ - Octave Stairs", "An eight-step pitch pattern. Hold a note; Macro 1 adds sync and Macro 2 adds fold.",
      5, 0, 0, 0,
      {{ { "voiceMode", 2.0f }, { "glide", 0.08f }, { "aScan", 0.2f }, { "seqSteps", 8.0f }, { "seqClock", 5.0f }, { "seqQuant", 1.0f },
         { "sustain", 0.8f }, { "src1", 13.0f }, { "dst1", 15.0f }, { "depth1", 0.25f } }},
      3, 4, 8, { 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.25f, 0.5833333f } },
    // 79: sixteen level steps, some half-height, ratchet a folded bright wave.
    { "Bass / Performance", "SEQ - Ratchet Teeth", "A sixteen-step gate pattern ratchets a folded bass. Hold a note; Macro 1 adds sync and Macro 2 folds harder.",
      4, 0, 0, 0,
      {{ { "voiceMode", 2.0f }, { "aScan", 0.5f }, { "aFold", 0.6f }, { "aLevel", 0.15f }, { "sub", 0.2f }, { "seqSteps", 16.0f },
         { "seqClock", 7.0f }, { "src1", 13.0f }, { "dst1", 17.0f }, { "depth1", 0.65f }, { "dst2", 4.0f }, { "depth2", 0.04f },
         { "modDecay", 0.12f }, { "sustain", 0.9f }, { "release", 0.08f } }},
      3, 4, 16, { 1.0f, 0.6f, 1.0f, 0.0f, 1.0f, 1.0f, 0.4f, 0.0f, 1.0f, 0.0f, 1.0f, 0.6f, 1.0f, 1.0f, 1.0f, 0.0f } },
    // 80: mono legato with a long glide; the envelope adds a little fold at each new note.
    { "Bass / Performance", "GLIDE - Elastic Sub", "A round mono sub that slides between overlapping notes. Play legato; Macro 1 bends the wave, Macro 2 adds fold.",
      0, 0, 0, 0,
      {{ { "voiceMode", 2.0f }, { "glide", 0.18f }, { "aScan", 0.05f }, { "aFold", 0.5f }, { "aLevel", 0.7f }, { "sub", 0.35f },
         { "sustain", 0.9f }, { "release", 0.15f }, { "depth2", 0.2f }, { "modDecay", 0.3f } }},
      1, 4, 0, {} },
    // 81: the sequencer plays a phrase on A's pitch and answers it on B's level.
    { "Bass / Performance", "SEQ - Call Response", "An eight-step phrase that answers itself with a second voice. Hold a note; Macro 1 moves the main table and Macro 2 moves the answering voice.",
      2, 4, 0, 0,
      {{ { "voiceMode", 2.0f }, { "glide", 0.04f }, { "aScan", 0.35f }, { "bScan", 0.4f }, { "bTune", 12.0f }, { "bLevel", 0.35f },
         { "sub", 0.2f }, { "seqSteps", 8.0f }, { "seqClock", 5.0f }, { "seqQuant", 1.0f }, { "seqSmooth", 0.01f }, { "src1", 13.0f },
         { "dst1", 15.0f }, { "depth1", 0.25f }, { "src2", 13.0f }, { "dst2", 18.0f }, { "depth2", 0.3f }, { "sustain", 0.85f },
         { "release", 0.12f }, { "lfoRate", 0.5f } }},
      0, 6, 8, { 0.0f, 0.25f, 0.0f, 0.5833333f, 0.0f, 0.4166667f, -0.1666667f, 0.8333333f } },
    // 82
    { "Bass / Performance", "SHOT - Laser Kick", "A quick pitch dive with a one-shot phase sweep. Trigger separate short notes for laser kicks.",
      0, 0, 6, 0,
      {{ { "voiceMode", 1.0f }, { "aLevel", 0.75f }, { "aFold", 0.4f }, { "attack", 0.001f }, { "decay", 0.2f }, { "sustain", 0.0f },
         { "release", 0.06f }, { "src2", 14.0f }, { "dst2", 15.0f }, { "depth2", 0.8f }, { "mod2Attack", 0.001f }, { "mod2Decay", 0.038f },
         { "lfo1Mode", 3.0f }, { "lfoRate", 8.0f }, { "src1", 1.0f }, { "dst1", 12.0f }, { "depth1", 0.18f } }},
      4, 13, 0, {} },
    // 83: natural minor degrees over sixteen steps, quantised to semitones.
    { "Bass / Performance", "SEQ - Minor Machine", "A sixteen-step minor-key machine line. Hold a root note; Macro 1 adds phase modulation and Macro 2 adds FM.",
      3, 0, 0, 0,
      {{ { "voiceMode", 2.0f }, { "aScan", 0.5f }, { "bTune", 12.0f }, { "pm", 0.3f }, { "sub", 0.2f }, { "seqSteps", 16.0f },
         { "seqClock", 6.0f }, { "seqQuant", 1.0f }, { "src1", 13.0f }, { "dst1", 15.0f }, { "depth1", 0.25f }, { "decay", 0.25f },
         { "sustain", 0.75f }, { "release", 0.1f }, { "dst2", 12.0f }, { "depth2", 0.05f } }},
      12, 13, 16, { 0.0f, 0.0f, 0.25f, 0.0f, 0.5833333f, 0.0f, 0.4166667f, 0.25f, 0.0f, 0.8333333f, 0.0f, 0.5833333f, 1.0f, 0.5833333f, 0.25f, 0.1666667f } },
    // 84: LFOs on the engine clock, so the reed keeps orbiting across notes.
    { "Bass / Performance", "FREE - Orbiting Reed", "A reed bass whose free-running LFOs keep orbiting across notes. Hold or play legato; Macro 1 skews the reed, Macro 2 bends the upper layer's phase.",
      5, 1, 0, 1,
      {{ { "aScan", 0.35f }, { "aPD", 0.15f }, { "bScan", 0.4f }, { "bTune", 12.0f }, { "bLevel", 0.25f }, { "sub", 0.2f },
         { "attack", 0.01f }, { "sustain", 0.9f }, { "release", 0.2f }, { "lfoRate", 0.35f }, { "lfo1Mode", 1.0f }, { "depth1", 0.25f },
         { "src2", 5.0f }, { "dst2", 6.0f }, { "depth2", 0.2f }, { "lfo2Rate", 0.22f }, { "src3", 1.0f }, { "dst3", 5.0f },
         { "depth3", 0.1f } }},
      2, 11, 0, {} },
    // 85: pressure and the wheel shape the tone, velocity the phase modulation.
    { "Bass / Performance", "TOUCH - Pressure Beast", "A growling bass that answers touch: pressure opens the formant, velocity adds phase modulation and the wheel adds phase distortion. Press into held notes; Macro 1 adds sync, Macro 2 adds fold.",
      2, 0, 0, 0,
      {{ { "aScan", 0.3f }, { "aFold", 0.5f }, { "bTune", 12.0f }, { "sub", 0.25f }, { "decay", 0.4f }, { "sustain", 0.85f },
         { "release", 0.15f }, { "src1", 10.0f }, { "dst1", 0.0f }, { "depth1", 0.3f }, { "src2", 3.0f }, { "dst2", 12.0f },
         { "depth2", 0.1f }, { "src3", 9.0f }, { "dst3", 5.0f }, { "depth3", 0.25f } }},
      3, 4, 0, {} },
}};
// clang-format on
} // namespace tesk
