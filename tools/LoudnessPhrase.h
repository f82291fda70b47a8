#pragma once

// How the loudness tool plays a factory sound: a phrase suited to the sound's browser category (a bass line,
// a melody, struck chords, a held chord, a held note for a sequence, separate hits), rendered through the
// plug-in processor at 48 kHz in blocks of 512 from the moment the sound is loaded.
//
// Threads: whichever thread owns the processor (the tool gives each worker its own); playPhrase calls
// processBlock and allocates its output, like a host's offline render, never inside a real-time callback.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace tesk::loudness
{
inline constexpr double renderSampleRate = 48000.0;
inline constexpr int renderBlockSize = 512;
inline constexpr int phraseVelocity = 100;

/** One note of a phrase: a MIDI note held from onSeconds to offSeconds. */
struct PhraseNote
{
    int note;
    double onSeconds, offSeconds;
};

struct Phrase
{
    const char* name; // what the phrase plays, for the tool's listing
    double seconds;   // rendered length, tails included
    std::vector<PhraseNote> notes;
};

/** The phrase that suits a browser category. Each leaves a quarter of a second or more for the last release
    to ring. Held sounds (pads, textures, sequences) play longer: their attacks take up to two seconds and
    are part of how they sound. */
inline const Phrase& phraseFor (std::string_view category)
{
    static const Phrase bassLine { "bass line A1 E2 A2 C2", 2.0, { { 33, 0.0, 0.4 }, { 40, 0.45, 0.85 }, { 45, 0.9, 1.3 }, { 36, 1.35, 1.75 } } };
    static const Phrase melody { "melody E4 B4 E5 G4", 2.0, { { 64, 0.0, 0.4 }, { 71, 0.45, 0.85 }, { 76, 0.9, 1.3 }, { 67, 1.35, 1.75 } } };
    static const Phrase struckChords { "chords C4 E4 G4, D4 F4 A4", 2.0,
                                       { { 60, 0.0, 0.8 }, { 64, 0.0, 0.8 }, { 67, 0.0, 0.8 }, { 62, 0.9, 1.7 }, { 65, 0.9, 1.7 }, { 69, 0.9, 1.7 } } };
    static const Phrase heldChord { "held chord C3 G3 C4 Eb4", 3.0, { { 48, 0.0, 2.7 }, { 55, 0.0, 2.7 }, { 60, 0.0, 2.7 }, { 63, 0.0, 2.7 } } };
    static const Phrase heldNote { "held note C3", 3.0, { { 48, 0.0, 2.7 } } };
    static const Phrase hits { "hits C3", 2.0, { { 48, 0.0, 0.12 }, { 48, 0.5, 0.62 }, { 48, 1.0, 1.12 }, { 48, 1.5, 1.62 } } };
    static const Phrase middleNotes { "notes C3 G3", 2.0, { { 48, 0.0, 0.85 }, { 55, 0.9, 1.75 } } };

    if (category.substr (0, 4) == "Bass")
        return bassLine;
    if (category == "Leads" || category == "Plucks")
        return melody;
    if (category == "Keys")
        return struckChords;
    if (category == "Pads" || category == "Atmospheres & Textures")
        return heldChord;
    if (category == "Sequences")
        return heldNote;
    if (category == "FX")
        return hits;
    return middleNotes; // the experimental sounds
}

/** Plays `phrase` on an already prepared and loaded processor; returns the stereo output. */
inline juce::AudioBuffer<float> playPhrase (juce::AudioProcessor& processor, const Phrase& phrase)
{
    const auto sampleAt = [] (double seconds) { return (int) std::lround (seconds * renderSampleRate); };
    const int total = sampleAt (phrase.seconds);
    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> block (2, renderBlockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += renderBlockSize)
    {
        const int n = std::min (renderBlockSize, total - start);
        midi.clear();
        for (const auto& note : phrase.notes)
        {
            const int on = sampleAt (note.onSeconds), off = sampleAt (note.offSeconds);
            if (off >= start && off < start + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, note.note), off - start);
            if (on >= start && on < start + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, note.note, (juce::uint8) phraseVelocity), on - start);
        }
        block.setSize (2, n, false, false, true);
        block.clear();
        processor.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, block, c, 0, n);
    }
    return out;
}
} // namespace tesk::loudness
