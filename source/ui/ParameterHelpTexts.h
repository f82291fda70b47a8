/*
 * Holds the constant sentences that tesk::parameterHelp returns. Arrays read by a computed index
 * must keep the length and order that ParameterHelp.cpp assumes: filter by (param - 288) mod 7,
 * oscillator by slot offset 0 to 7, and stage by envelope stage 0 to 3. Entry tables are searched
 * by parameter number instead. Every text is a string literal, so the pointers handed out stay
 * valid for the whole program.
 */
#pragma once

// The constant sentences of tesk::parameterHelp, grouped as the rules that pick them.

#include <array>

namespace tesk::helptexts
{
/** Voice filters 1 and 2, by (param - 288) mod 7. */
inline constexpr std::array<const char*, 7> filter {
    "Enable this per-voice filter. Bypass fades smoothly and leaves its settings intact.",
    "12/24 dB low/high pass, band-pass or notch. Mode changes crossfade.",
    "Cutoff in Hz, smoothed for automation and modulation. Key tracking follows each note.",
    "Emphasizes the cutoff region with bounded resonance and output compensation.",
    "Compensated input saturation at the synth's oversampled rate.",
    "Linear dry/filtered blend. Zero preserves the unfiltered voice.",
    "Zero fixes cutoff; 100% follows note pitch relative to middle C (MIDI 60).",
};

// Pairs a parameter index with its sentence; lookUp scans a table of these for the first entry
// whose param matches.
struct Entry
{
    // An index in the range parameterHelp accepts. Table order matters only if an index appears
    // twice, where the earlier entry wins.
    int param;
    // Never null in these tables, because lookUp uses nullptr to mean that no entry matched.
    const char* text;
};

/** Filter routing and the effects that have a sentence of their own. */
inline constexpr std::array<Entry, 9> effects { {
    { 302, "Serial: Filter 1 into Filter 2. Parallel: equal average of two branches. Bypassed branches pass dry signal." },
    { 305, "Drive into the antialiased shaper; gain compensation moderates loudness changes." },
    { 306, "Low-pass tone after distortion. Lower values soften the harmonics." },
    { 310, "Free modulation rate in Hz; the clock menu overrides this value when synchronized." },
    { 318, "Free delay time in seconds. Clock selections override this; synchronized time is capped at eight seconds." },
    { 319, "Amount returned through the delay's low/high cuts. Limited to 85% for stable echoes." },
    { 325, "Scales the reverb's delay network independently of decay time." },
    { 326, "Approximate low-frequency T60 in seconds; damping shortens high-frequency decay." },
    { 329, "Stereo width of the wet reverb. Zero gives a mono wet tail." },
} };

/** Appended to the name of every other effect parameter from 303 to 330. */
inline constexpr const char* effectSuffix =
    ". Delay/reverb bypass retains tails. Right-click for MIDI Learn and modulation-route edits.";

/** Oscillators A-F: scan, bend, asymmetry, hard sync, wavefold, phase distortion, semitones, level. */
inline constexpr std::array<const char*, 8> oscillator {
    "Moves through the wavetable's frames. Lower values select earlier shapes; higher values select later ones. A single-frame table stays the same.",
    "Bends the waveform's phase. Move away from zero in either direction for a different tone; zero removes the bend.",
    "Shifts the balance of the waveform's two halves. Move away from zero for a more asymmetric tone.",
    "Repeats the waveform within each cycle for a brighter, sync-like tone. Higher values add more repetitions; 1x removes sync.",
    "Folds the waveform back on itself. Turn up for a brighter, more complex sound; zero removes folding.",
    "Distorts the waveform's phase. Positive and negative values reshape the tone differently; zero removes this distortion.",
    "Tunes this oscillator in semitones. Turn up for a higher pitch or down for a lower pitch; zero follows the played note.",
    "Sets this oscillator's level in the mix. Turn up to hear more of it; zero removes its direct sound from the mix.",
};

// Returned for each index depthParam accepts. That test runs after the oscillator rules, so an
// oscillator index matched there never receives this sentence.
inline constexpr const char* depth =
    "Sets how strongly this connection moves its destination. Zero has no effect; negative values reverse the movement.";

// Used for 22 to 25. It is concatenated directly with a stage sentence, which is why it ends in a
// space.
inline constexpr const char* amplitudePrefix = "Shapes the sound's volume. ";
// Used for 26 to 29 and 85 to 88, every envelope stage index above 25.
inline constexpr const char* modulationPrefix = "Shapes modulation sent through assigned connections. ";

/** Envelope stages: attack, decay, sustain, release. */
inline constexpr std::array<const char*, 4> stage {
    "Time to rise to the peak after a note starts. Turn up for a slower rise.",
    "Time to fall from the peak to the sustain level. Turn up for a slower fall.",
    "Level held while the note is held, before release. Turn up for a higher held level.",
    "Time to fade to zero after the note is released. Turn up for a longer tail.",
};

// Shared by 82, 83 and 84.
inline constexpr const char* startPhase =
    "Sets where the LFO starts in its cycle when restarted. Turn up to begin later in the shape.";
// Shared by all 32 parameters from 177 to 208.
inline constexpr const char* stepGate = "Sets how much of this step stays active. Turn up for a longer gate.";
// Shared by all 32 parameters from 209 to 240. Its "1 always plays" assumes the value reaches 1 at
// the top of the range.
inline constexpr const char* stepProbability =
    "Sets the chance that this step plays. Turn up for more frequent playback; 1 always plays.";
// Shared by the nine parameters from 273 to 281.
inline constexpr const char* curve =
    "Bends this envelope segment's curve. Zero is linear; positive and negative values change how the movement is distributed over time.";

/** Other parameters from 17 to 176 with a sentence of their own. */
inline constexpr std::array<Entry, 20> other { {
    { 17, "Uses the source oscillator to move the destination's phase, following Route. Turn up for stronger, often metallic harmonics." },
    { 18, "Uses the source oscillator to change the destination's frequency, following Route. Turn up for stronger, more complex tones." },
    { 19, "Blends in ring modulation between A and B. Turn up for more of their multiplied, often bell-like tone." },
    { 20, "Adds a low sine-wave layer. Turn up for more bass weight." },
    { 21, "Adds white noise. Turn up for more hiss and texture." },
    { 30, "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead." },
    { 44, "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead." },
    { 45, "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead." },
    { 43, "Sets the final output level in decibels. Turn up for louder output or down for more headroom." },
    { 49, "Moves all destinations assigned to this macro in the modulation matrix. Turn up to increase its value; each connection sets the direction and strength." },
    { 50, "Moves all destinations assigned to this macro in the modulation matrix. Turn up to increase its value; each connection sets the direction and strength." },
    { 76, "Sets how long pitch takes to slide between notes in mono modes. Turn up for slower slides." },
    { 91, "Smooths transitions between sequencer values. Turn up for softer glides or down for sharper steps." },
    { 95, "Spreads the unison copies apart in pitch. Turn up for thicker beating; zero keeps them in tune. Requires more than one unison voice." },
    { 96, "Spreads the unison copies across the stereo field. Turn up for a wider sound; zero centres them. Requires more than one unison voice." },
    { 147, "Uses the selected extra oscillator to modulate this oscillator's phase. Turn up for stronger harmonics; choose an enabled source to hear it." },
    { 149, "Uses the selected extra oscillator to modulate this oscillator's phase. Turn up for stronger harmonics; choose an enabled source to hear it." },
    { 148, "Uses the selected extra oscillator to modulate this oscillator's frequency. Turn up for a more complex tone; choose an enabled source to hear it." },
    { 150, "Uses the selected extra oscillator to modulate this oscillator's frequency. Turn up for a more complex tone; choose an enabled source to hear it." },
    { 176, "Offsets alternating sequencer steps. Turn up for a more swung rhythm; zero keeps even timing." },
} };

// Used for both 283 and 286.
inline constexpr const char* loopStart =
    "Sets where the modulation envelope loop begins. Turn up to start later in the envelope.";
// Used for both 284 and 287, the partners of the loop starts.
inline constexpr const char* loopEnd =
    "Sets where the modulation envelope loop ends. Turn up to include more of the envelope before repeating.";
} // namespace tesk::helptexts
