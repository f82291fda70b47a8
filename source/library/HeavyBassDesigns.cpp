#include "HeavyBassDesigns.h"

namespace tesk
{
// Route sources: 1 LFO 1, 2 mod envelope, 5 LFO 2, 11 Macro 1, 12 Macro 2, 13 sequencer, 14 envelope 2.
// A/B destinations: 0 A scan, 1 A bend, 3 A sync, 4 A fold, 5 A phase distortion, 6 B scan, 12 phase
// modulation, 13 FM, 14 ring, 16 B semitones, 17 A level, 18 B level, 19 sub, 20 noise. Interaction
// destinations ("depthDst"): 1 A extra PM, 2 A extra FM, 4 B extra FM.
// Every sound ends its routes with Macro 1 and then Macro 2, as its description names them.
// clang-format off
const std::array<HeavyBassDesign, numHeavyBass> heavyBassDesigns {{
    // 392
    { "Heavy / Wall", "Load Bearing", 200, 0, { 0, 0 }, standardDrawings, nullptr, -14.57002f,
      "Heavy bass: sustained wall / chesty. Macro 1: Stress; Macro 2: Edge. Self-contained bass; audition MIDI 28-52.",
      {{ { "aBend", 0.28f }, { "aFold", 1.65f }, { "bTune", 12.0f }, { "pm", 0.16f }, { "sub", 0.2f }, { "src1", 2.0f }, { "dst1", 4.0f }, { "depth1", 0.16f }, { "src2", 11.0f }, { "dst2", 12.0f }, { "depth2", 0.16f }, { "src3", 12.0f }, { "depth3", 0.46f } }} },
    // 393
    { "Heavy / Wall", "Arc Slab", 4, 3, { 0, 0 }, standardDrawings, nullptr, -17.04697f,
      "Heavy bass: bright ripping wall. Macro 1: Rip; Macro 2: Alloy. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.5f }, { "aSync", 1.3f }, { "bTune", 12.0f }, { "fm", 0.9f }, { "sub", 0.22f }, { "src1", 5.0f }, { "depth1", 0.2f }, { "src2", 11.0f }, { "dst2", 3.0f }, { "depth2", 0.35f }, { "src3", 12.0f }, { "dst3", 13.0f }, { "depth3", 0.3f } }} },
    // 394
    { "Heavy / Wall", "Undertow", 1, 200, { 0, 0 }, standardDrawings, nullptr, -15.85575f,
      "Heavy bass: dark sustained pressure. Macro 1: Grind; Macro 2: Open. Self-contained bass; audition MIDI 28-52.",
      {{ { "aLevel", 0.0f }, { "route", 1.0f }, { "bLevel", 0.78f }, { "bScan", 0.2f }, { "pm", 0.55f }, { "sub", 0.3f }, { "lfoRate", 0.18f }, { "dst1", 6.0f }, { "depth1", 0.12f }, { "src2", 11.0f }, { "dst2", 12.0f }, { "depth2", 0.4f }, { "src3", 12.0f }, { "dst3", 6.0f }, { "depth3", 0.5f } }} },
    // 395
    { "Heavy / Wall", "Kiln", 203, 0, { 3, 0 }, standardDrawings, nullptr, -14.4184f,
      "Heavy bass: slow evolving wall. Macro 1: Heat; Macro 2: Tension. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.2f }, { "aFold", 0.9f }, { "sub", 0.25f }, { "lfo1Mode", 1.0f }, { "lfoRate", 0.12f }, { "depth1", 0.3f }, { "dst2", 4.0f }, { "depth2", 0.2f }, { "src3", 11.0f }, { "dst3", 4.0f }, { "depth3", 0.45f }, { "src4", 12.0f }, { "depth4", 0.3f }, { "depthDst4", 2.0f }, { "cEnabled", 1.0f }, { "cLevel", 0.0f }, { "aModSource", 1.0f }, { "aExtraFM", 0.42f } }} },
    // 396
    { "Heavy / Vowel", "Gullet", 201, 0, { 0, 0 }, { HeavyDrawing::triangle, HeavyDrawing::sine, HeavyDrawing::fallingRamp }, nullptr, -10.97531f,
      "Heavy bass: growl / vowel. Macro 1: Vowel; Macro 2: Snarl. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.3f }, { "aFold", 0.7f }, { "sub", 0.25f }, { "lfo1Clock", 4.0f }, { "depth1", 0.35f }, { "src2", 11.0f }, { "dst2", 0.0f }, { "depth2", 0.4f }, { "src3", 12.0f }, { "dst3", 4.0f }, { "depth3", 0.45f } }} },
    // 397
    { "Heavy / Vowel", "Airlock", 201, 10, { 0, 0 }, { HeavyDrawing::twoPartial, HeavyDrawing::sine, HeavyDrawing::fallingRamp }, nullptr, -11.08493f,
      "Heavy bass: chesty double vowel. Macro 1: Speak; Macro 2: Growl. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.25f }, { "bScan", 0.5f }, { "bLevel", 0.4f }, { "sub", 0.22f }, { "lfo1Clock", 5.0f }, { "lfo2Clock", 3.0f }, { "depth1", 0.3f }, { "src2", 5.0f }, { "dst2", 6.0f }, { "depth2", 0.3f }, { "src3", 11.0f }, { "depth3", 0.35f }, { "src4", 12.0f }, { "dst4", 4.0f }, { "depth4", 0.4f } }} },
    // 398
    { "Heavy / Vowel", "Low Speech", 0, 201, { 0, 0 }, standardDrawings, nullptr, -14.15166f,
      "Heavy bass: envelope talking. Macro 1: Mouth; Macro 2: Grain. Self-contained bass; audition MIDI 28-52.",
      {{ { "aLevel", 0.0f }, { "route", 1.0f }, { "bLevel", 0.8f }, { "pm", 0.4f }, { "sub", 0.3f }, { "src1", 2.0f }, { "dst1", 6.0f }, { "depth1", 0.45f }, { "modDecay", 0.35f }, { "src2", 11.0f }, { "dst2", 6.0f }, { "depth2", 0.35f }, { "src3", 12.0f }, { "dst3", 12.0f }, { "depth3", 0.4f } }} },
    // 399
    { "Heavy / Metal", "Lathe", 3, 0, { 0, 0 }, standardDrawings, nullptr, -13.72484f,
      "Heavy bass: metallic / rotating. Macro 1: Tool; Macro 2: Hollow. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.4f }, { "bTune", 7.0f }, { "fm", 0.8f }, { "ring", 0.3f }, { "sub", 0.2f }, { "lfoRate", 1.6f }, { "depth1", 0.25f }, { "src2", 11.0f }, { "dst2", 13.0f }, { "depth2", 0.35f }, { "src3", 12.0f }, { "dst3", 5.0f }, { "depth3", 0.4f } }} },
    // 400
    { "Heavy / Metal", "Relay Chatter", 11, 7, { 0, 0 }, { HeavyDrawing::eightSteps, HeavyDrawing::triangle, HeavyDrawing::fallingRamp }, nullptr, -9.70205f,
      "Heavy bass: machine / rhythmic. Macro 1: Cut; Macro 2: metallic position. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.3f }, { "bTune", 12.0f }, { "ring", 0.4f }, { "sub", 0.2f }, { "lfo1Clock", 8.0f }, { "depth1", 0.45f }, { "dst2", 14.0f }, { "depth2", 0.3f }, { "src3", 11.0f }, { "dst3", 3.0f }, { "depth3", 0.3f }, { "src4", 12.0f }, { "dst4", 6.0f }, { "depth4", 0.6f } }} },
    // 401
    { "Heavy / Metal", "Brake Dust", 203, 3, { 0, 0 }, standardDrawings, nullptr, -12.83515f,
      "Heavy bass: metallic scrape. Macro 1: Abrasion; Macro 2: Body. Mid-bass layer; add a separate sub.",
      {{ { "aScan", 0.5f }, { "aFold", 0.6f }, { "bTune", 13.0f }, { "fm", 1.1f }, { "src1", 5.0f }, { "dst1", 13.0f }, { "depth1", 0.2f }, { "lfo2Rate", 0.35f }, { "src2", 11.0f }, { "dst2", 4.0f }, { "depth2", 0.4f }, { "src3", 12.0f }, { "depth3", -0.4f } }} },
    // 402
    { "Heavy / Metal", "Stamping Ground", 0, 11, { 200, 0 }, standardDrawings, nullptr, -13.91294f,
      "Heavy bass: machine / harmonic clang. Macro 1: Steel; Macro 2: Impact. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.66f }, { "bTune", 12.0f }, { "ring", 0.45f }, { "sub", 0.25f }, { "cEnabled", 1.0f }, { "cLevel", 0.22f }, { "src1", 2.0f }, { "dst1", 14.0f }, { "depth1", 0.3f }, { "modDecay", 0.2f }, { "src2", 11.0f }, { "dst2", 6.0f }, { "depth2", 0.5f }, { "src3", 12.0f }, { "dst3", 12.0f }, { "depth3", 0.35f } }} },
    // 403
    { "Heavy / Reese", "Split Rail", 202, 201, { 0, 0 }, standardDrawings, nullptr, -5.52921f,
      "Heavy bass: distorted vowel reese. Macro 1: saw position; Macro 2: tear. Mid-bass layer; add a separate sub.",
      {{ { "aFold", 0.8f }, { "bScan", 0.4f }, { "bLevel", 0.35f }, { "unisonVoices", 1.0f }, { "unisonDetune", 10.0f }, { "unisonSpread", 0.24f }, { "lfoRate", 0.4f }, { "dst1", 6.0f }, { "depth1", 0.3f }, { "src2", 11.0f }, { "dst2", 0.0f }, { "depth2", 0.5f }, { "src3", 12.0f }, { "dst3", 4.0f }, { "depth3", 0.4f } }} },
    // 404
    { "Heavy / Reese", "Sidewinder", 7, 202, { 0, 0 }, standardDrawings, nullptr, -9.57643f,
      "Heavy bass: neuro / phase counter-motion. Macro 1: Twist; Macro 2: Stress. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.4f }, { "bScan", 0.6f }, { "bLevel", 0.3f }, { "pm", 0.3f }, { "sub", 0.2f }, { "lfo1Mode", 1.0f }, { "lfoRate", 0.5f }, { "depth1", 0.35f }, { "src2", 5.0f }, { "dst2", 6.0f }, { "depth2", -0.35f }, { "lfo2Rate", 0.5f }, { "src3", 11.0f }, { "dst3", 5.0f }, { "depth3", 0.45f }, { "src4", 12.0f }, { "dst4", 12.0f }, { "depth4", 0.35f } }} },
    // 405
    { "Heavy / Reese", "Crossgrain", 4, 203, { 0, 0 }, standardDrawings, nullptr, -8.51928f,
      "Heavy bass: wide tearing reese. Macro 1: Splinter; Macro 2: Metal. Mid-bass layer; add a separate sub.",
      {{ { "aScan", 0.6f }, { "bScan", 0.3f }, { "bLevel", 0.45f }, { "unisonVoices", 2.0f }, { "unisonDetune", 5.0f }, { "unisonSpread", 0.3f }, { "lfo1Mode", 1.0f }, { "lfoRate", 0.25f }, { "depth1", 0.2f }, { "src2", 11.0f }, { "dst2", 3.0f }, { "depth2", 0.35f }, { "src3", 12.0f }, { "dst3", 14.0f }, { "depth3", 0.4f } }} },
    // 406
    { "Heavy / Wobble", "Swing Weight", 0, 203, { 0, 0 }, { HeavyDrawing::triangle, HeavyDrawing::sine, HeavyDrawing::fallingRamp }, nullptr, -18.97722f,
      "Heavy bass: quarter-note wobble. Macro 1: Jaw; Macro 2: Edge. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.66f }, { "aFold", 1.2f }, { "bLevel", 0.3f }, { "sub", 0.3f }, { "lfo1Clock", 4.0f }, { "lfo1Phase", 0.25f }, { "dst1", 4.0f }, { "depth1", 0.5f }, { "src2", 11.0f }, { "dst2", 6.0f }, { "depth2", 0.5f }, { "src3", 12.0f }, { "dst3", 3.0f }, { "depth3", 0.3f } }} },
    // 407
    { "Heavy / Wobble", "Three Point", 4, 1, { 0, 0 }, { HeavyDrawing::fallingRamp, HeavyDrawing::triangle, HeavyDrawing::sine }, nullptr, -16.18518f,
      "Heavy bass: triplet ripping wobble. Macro 1: Open; Macro 2: Rough. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.3f }, { "aFold", 0.9f }, { "bTune", -12.0f }, { "bLevel", 0.25f }, { "sub", 0.25f }, { "lfo1Clock", 7.0f }, { "depth1", 0.45f }, { "dst2", 4.0f }, { "depth2", 0.25f }, { "src3", 11.0f }, { "depth3", 0.3f }, { "src4", 12.0f }, { "dst4", 4.0f }, { "depth4", 0.4f } }} },
    // 408
    { "Heavy / Wobble", "Off Grid", 203, 0, { 0, 0 }, standardDrawings, &offGridSteps, -14.10548f,
      "Heavy bass: syncopated machine bass. Macro 1: Clench; Macro 2: Curl. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.27f }, { "aFold", 0.8f }, { "sub", 0.15f }, { "src1", 13.0f }, { "depth1", 0.38f }, { "src2", 13.0f }, { "dst2", 4.0f }, { "depth2", 0.18f }, { "src3", 13.0f }, { "dst3", 17.0f }, { "depth3", 0.16f }, { "src4", 11.0f }, { "dst4", 12.0f }, { "depth4", 0.2f }, { "src5", 12.0f }, { "dst5", 1.0f }, { "depth5", 0.45f }, { "seqSteps", 8.0f }, { "seqSmooth", 0.024f }, { "seqSwing", 0.19f } }} },
    // 409
    { "Heavy / Short", "Pile Driver", 200, 0, { 0, 0 }, standardDrawings, nullptr, -12.71131f,
      "Heavy bass: short / low-mid impact. Macro 1: Knock; Macro 2: Snap. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.4f }, { "aFold", 1.0f }, { "sub", 0.45f }, { "decay", 0.19f }, { "sustain", 0.08f }, { "release", 0.045f }, { "src1", 2.0f }, { "dst1", 4.0f }, { "depth1", 0.35f }, { "modDecay", 0.08f }, { "src2", 11.0f }, { "dst2", 19.0f }, { "depth2", 0.3f }, { "src3", 12.0f }, { "dst3", 3.0f }, { "depth3", 0.3f } }} },
    // 410
    { "Heavy / Short", "Rivet", 3, 0, { 0, 0 }, standardDrawings, nullptr, -12.7509f,
      "Heavy bass: short / metallic stab. Macro 1: Clang; Macro 2: Burr. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.5f }, { "bTune", 19.0f }, { "fm", 1.4f }, { "sub", 0.3f }, { "decay", 0.13f }, { "sustain", 0.0f }, { "release", 0.055f }, { "src1", 2.0f }, { "dst1", 13.0f }, { "depth1", 0.4f }, { "modDecay", 0.1f }, { "src2", 11.0f }, { "dst2", 14.0f }, { "depth2", 0.4f }, { "src3", 12.0f }, { "dst3", 4.0f }, { "depth3", 0.35f } }} },
    // 411
    { "Heavy / Short", "Jaw Set", 7, 1, { 0, 0 }, standardDrawings, nullptr, -5.18464f,
      "Heavy bass: short / hollow punch. Macro 1: Bark; Macro 2: Cavity. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.2f }, { "aFold", 0.8f }, { "sub", 0.4f }, { "decay", 0.31f }, { "sustain", 0.19f }, { "release", 0.06f }, { "src1", 2.0f }, { "depth1", 0.4f }, { "modDecay", 0.15f }, { "src2", 11.0f }, { "dst2", 4.0f }, { "depth2", 0.4f }, { "src3", 12.0f }, { "dst3", 5.0f }, { "depth3", -0.4f } }} },
    // 412
    { "Heavy / Sub Hybrid", "Ballast", 200, 0, { 0, 0 }, standardDrawings, nullptr, -17.04621f,
      "Heavy bass: sub hybrid / legato. Macro 1: Upper; Macro 2: Weight. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.3f }, { "aFold", 0.5f }, { "aLevel", 0.44f }, { "sub", 0.55f }, { "voiceMode", 2.0f }, { "glide", 0.11f }, { "lfoRate", 0.3f }, { "depth1", 0.15f }, { "src2", 11.0f }, { "dst2", 17.0f }, { "depth2", 0.3f }, { "src3", 12.0f }, { "dst3", 19.0f }, { "depth3", 0.3f } }} },
    // 413
    { "Heavy / Sub Hybrid", "Deep Circuit", 0, 0, { 0, 0 }, standardDrawings, nullptr, -16.80909f,
      "Heavy bass: sub hybrid / FM. Macro 1: Charge; Macro 2: Weight. Self-contained bass; audition MIDI 28-52.",
      {{ { "aLevel", 0.48f }, { "sub", 0.45f }, { "bTune", 12.0f }, { "fm", 0.8f }, { "cEnabled", 1.0f }, { "cLevel", 0.16f }, { "src1", 2.0f }, { "dst1", 12.0f }, { "depth1", 0.25f }, { "src2", 11.0f }, { "dst2", 13.0f }, { "depth2", 0.4f }, { "src3", 12.0f }, { "dst3", 19.0f }, { "depth3", 0.3f } }} },
    // 414
    { "Heavy / Sub Hybrid", "Shelf Break", 1, 201, { 0, 0 }, standardDrawings, nullptr, -18.20553f,
      "Heavy bass: sub hybrid / rhythmic. Macro 1: Gravel; Macro 2: Vowel. Self-contained bass; audition MIDI 28-52.",
      {{ { "aLevel", 0.5f }, { "sub", 0.48f }, { "bScan", 0.3f }, { "bLevel", 0.3f }, { "lfo1Clock", 3.0f }, { "dst1", 6.0f }, { "depth1", 0.4f }, { "src2", 11.0f }, { "dst2", 4.0f }, { "depth2", 0.4f }, { "src3", 12.0f }, { "dst3", 6.0f }, { "depth3", 0.35f } }} },
    // 415
    { "Heavy / Experimental", "Double Bind", 201, 203, { 1, 3 }, standardDrawings, nullptr, -11.69643f,
      "Heavy bass: experimental / dual interaction. Macro 1: Bind; Macro 2: Rupture. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.18f }, { "bScan", 0.46f }, { "bLevel", 0.2f }, { "sub", 0.14f }, { "lfoRate", 0.28f }, { "depth1", 0.15f }, { "src2", 5.0f }, { "dst2", 0.0f }, { "depth2", 0.17f }, { "src3", 14.0f }, { "depth3", 0.14f }, { "src4", 11.0f }, { "depth4", 0.32f }, { "src5", 12.0f }, { "depth5", 0.28f }, { "cTune", 7.0f }, { "cLevel", 0.0f }, { "cEnabled", 1.0f }, { "dTune", 24.0f }, { "dLevel", 0.0f }, { "dEnabled", 1.0f }, { "aModSource", 1.0f }, { "bModSource", 2.0f }, { "aExtraPM", 0.23f }, { "bExtraFM", 0.55f }, { "depthDst2", 4.0f }, { "depthDst3", 1.0f }, { "depthDst4", 1.0f }, { "depthDst5", 4.0f } }} },
    // 416
    { "Heavy / Experimental", "Stress Fracture", 11, 202, { 0, 0 }, { HeavyDrawing::risingRamp, HeavyDrawing::sine, HeavyDrawing::fallingRamp }, nullptr, -9.1477f,
      "Heavy bass: experimental / ring tearing. Macro 1: Split; Macro 2: Texture. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.3f }, { "aFold", 0.7f }, { "bTune", 7.0f }, { "ring", 0.55f }, { "sub", 0.2f }, { "lfo1Clock", 2.0f }, { "dst1", 14.0f }, { "depth1", 0.35f }, { "src2", 5.0f }, { "dst2", 6.0f }, { "depth2", 0.3f }, { "src3", 11.0f }, { "dst3", 16.0f }, { "depth3", 0.2f }, { "src4", 12.0f }, { "dst4", 20.0f }, { "depth4", 0.15f } }} },
    // 417
    { "Heavy / Experimental", "Slow Rupture", 203, 201, { 200, 0 }, { HeavyDrawing::risingRamp, HeavyDrawing::triangle, HeavyDrawing::fallingRamp }, nullptr, -14.65076f,
      "Heavy bass: experimental / one-shot evolution. Macro 1: Rip; Macro 2: Voice. Self-contained bass; audition MIDI 28-52.",
      {{ { "aScan", 0.1f }, { "bLevel", 0.3f }, { "sub", 0.2f }, { "cEnabled", 1.0f }, { "cLevel", 0.15f }, { "lfo1Mode", 3.0f }, { "lfoRate", 0.25f }, { "depth1", 0.5f }, { "src2", 1.0f }, { "dst2", 6.0f }, { "depth2", 0.4f }, { "src3", 11.0f }, { "dst3", 4.0f }, { "depth3", 0.45f }, { "src4", 12.0f }, { "dst4", 18.0f }, { "depth4", 0.3f } }} },
}};
// clang-format on
} // namespace tesk
