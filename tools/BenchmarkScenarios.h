#pragma once

// The four sounds and playing patterns the benchmark times, as plain data: the parameter values, contours,
// shapes and sequence a block hands to the main engine, and the events that arrive while it plays. The
// equivalence tests render the same scenarios through the plain reference engine and the optimised one.
//
// Threads: plain values and pure functions; the event walk never allocates, so it can run inside a timed
// render loop.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/Bank.h"
#include "engine/Breakpoints.h"
#include "engine/MotionShape.h"
#include "processor/ParameterTable.h"

namespace tesk::bench
{
using ParameterValues = std::array<float, numParams>;

struct Scenario
{
    const char* name = "";
    ParameterValues parameters = defaultParameterValues();
    std::array<Breakpoints, 3> contours {};
    std::array<MotionShape, 3> lfoShapes { sineMotionShape(), sineMotionShape(), sineMotionShape() };
    MotionShape sequence {};
    bool sixteenFrameBanks = false; // every oscillator reads the 16-frame bank instead of the basic one
    bool extraBanks = false;        // C-F have banks
    double restrikeSeconds = 0.0;   // 0: the first chord is held throughout
    int controllerEverySamples = 0; // 0: no controller stream
    double toggleSeconds = 0.0;     // 0: the unison count never changes
};

/** Unison count for parameter 94 ("unisonVoices"), by the layer thresholds. */
inline int unisonCountFor (float voices) noexcept
{
    return voices < 0.5f ? 1 : (voices < 1.5f ? 2 : 7);
}

inline float unisonVoicesFor (int count) noexcept
{
    return count >= 7 ? 2.0f : (count == 2 ? 1.0f : 0.0f);
}

inline void setRoute (ParameterValues& p, int slot, int source, int destination, float depth)
{
    const auto q = (size_t) slotParams[(size_t) (slot - 1)];
    p[q] = (float) source;
    p[q + 1] = (float) destination;
    p[q + 2] = depth;
}

/** The default sound with `unisonCount` layers. */
inline Scenario defaultSound (int unisonCount)
{
    Scenario s;
    s.name = unisonCount > 1 ? "default sound, unison 7" : "default sound, unison off";
    s.parameters[94] = unisonVoicesFor (unisonCount);
    return s;
}

/** What a sound designer would build for a thick lead or pad: A and B shaped, B driving A through phase
    modulation and FM, filter 1 driven with key tracking, a couple of routes, delay and reverb. */
inline Scenario heavyRealistic()
{
    Scenario s;
    s.name = "heavy realistic patch, unison 7";
    auto& p = s.parameters;
    p[0] = 0.35f; p[1] = 0.25f; p[2] = -0.15f; p[3] = 1.8f; p[4] = 0.6f; p[5] = 0.15f; // A shaped
    p[8] = 0.6f;  p[9] = -0.2f; p[12] = 0.4f; p[14] = 12.0f; p[15] = 0.35f;            // B shaped, an octave up
    p[16] = 0.0f; p[17] = 0.25f; p[18] = 0.8f;                                          // B into A: PM and FM
    p[20] = 0.2f;                                                                        // sub
    p[22] = 0.02f; p[23] = 0.6f; p[24] = 0.7f; p[25] = 0.5f; p[279] = -0.3f; p[281] = 0.4f;
    p[26] = 0.01f; p[27] = 0.8f; p[28] = 0.2f;
    p[288] = 1.0f; p[289] = 1.0f; p[290] = 1800.0f; p[291] = 0.35f; p[292] = 9.0f; p[294] = 0.5f;
    setRoute (p, 1, 1, 0, 0.15f);  // LFO 1 to A scan
    setRoute (p, 2, 2, 12, 0.1f);  // mod envelope to PM
    setRoute (p, 3, 5, 0, 0.2f);   // LFO 2 to filter 1 cutoff
    p[333] = 1.0f;
    p[94] = 2.0f; p[95] = 18.0f; p[96] = 0.7f;                                          // unison 7
    p[316] = 1.0f; p[318] = 0.32f; p[319] = 0.4f; p[320] = 0.5f;                        // delay
    p[324] = 1.0f; p[325] = 0.6f; p[326] = 3.0f;                                        // reverb
    s.restrikeSeconds = 1.0;
    return s;
}

/** A contour of 65 points with every kind of segment: straight, bent both ways and held. */
inline Breakpoints denseContour (int seed)
{
    Breakpoints c;
    c.enabled = true;
    c.count = Breakpoints::maxPoints;
    for (int i = 0; i < c.count; ++i)
    {
        auto& point = c.points[(size_t) i];
        point.x = (float) i / (float) (c.count - 1);
        point.y = (float) std::sin ((double) (i * (3 + seed)) * 0.37);
        const int kind = (i + seed) % 4;
        point.curve = kind == 0 ? 0.0f : (kind == 1 ? 0.6f : (kind == 2 ? -0.45f : Breakpoints::holdCurve));
    }
    return c;
}

/** Everything at once: six shaped oscillators on 16-frame banks, both filters at 24 dB with drive and key
    tracking, curved and looping envelopes, three dense contours, the full sequencer, twelve routes (one
    of them Random / hold into a scan and one into an LFO rate, so the layers cannot share modulation),
    all four effects, chords re-struck every 250 ms, a controller every 16 samples, and the unison count
    dropping to 2 for a moment every second. */
inline Scenario worstCase()
{
    Scenario s;
    s.name = "worst case";
    auto& p = s.parameters;
    for (int first : oscillatorFirstParams)
    {
        const auto f = (size_t) first;
        p[f + 0] = 0.45f; p[f + 1] = 0.3f; p[f + 2] = -0.25f; p[f + 3] = 2.3f; p[f + 4] = 1.2f; p[f + 5] = 0.25f;
    }
    p[7] = 0.5f; p[15] = 0.4f;
    p[103] = 7.0f; p[112] = -12.0f; p[121] = 5.0f; p[130] = 0.07f;
    p[105] = p[114] = p[123] = p[132] = 1.0f;
    p[17] = 0.3f; p[18] = 1.2f; p[19] = 0.3f; p[20] = 0.25f; p[21] = 0.05f;
    p[145] = 1.0f; p[146] = 3.0f; p[147] = 0.2f; p[148] = 0.4f; p[149] = 0.1f; p[150] = 0.3f;
    for (int curve = 273; curve <= 281; ++curve)
        p[(size_t) curve] = curve % 2 == 0 ? 0.55f : -0.4f;
    p[282] = 1.0f; p[283] = 0.2f; p[284] = 0.8f;
    p[285] = 1.0f; p[286] = 0.1f; p[287] = 0.6f;
    p[85] = 0.05f; p[86] = 0.3f; p[87] = 0.4f;
    p[288] = 1.0f; p[289] = 1.0f; p[290] = 2500.0f; p[291] = 0.5f; p[292] = 12.0f; p[294] = 0.7f;
    p[295] = 1.0f; p[296] = 3.0f; p[297] = 300.0f;  p[298] = 0.3f; p[299] = 6.0f;  p[301] = 0.4f;
    p[302] = 0.5f;
    p[89] = 32.0f; p[90] = 7.0f; p[91] = 0.01f; p[175] = 2.0f; p[176] = 0.3f;
    for (int step = 0; step < 32; ++step)
    {
        p[(size_t) (177 + step)] = 0.3f + 0.02f * (float) step; // gate lengths
        p[(size_t) (209 + step)] = step % 3 == 0 ? 0.6f : 1.0f; // probabilities
        p[(size_t) (241 + step)] = step % 5 == 1 ? 1.0f : 0.0f; // ties
    }
    p[79] = 1.0f; p[80] = 3.0f; p[81] = 2.0f; p[48] = 5.0f; p[82] = 0.25f;
    setRoute (p, 1, 7, 0, 0.2f);   // Random / hold to A scan
    setRoute (p, 2, 1, 21, 0.05f); // LFO 1 to LFO 1 rate
    setRoute (p, 3, 2, 1, 0.2f);   // mod envelope to A bend
    setRoute (p, 4, 13, 15, 0.1f); // sequencer to A semitones
    setRoute (p, 5, 5, 12, 0.2f);  // LFO 2 to PM
    setRoute (p, 6, 6, 13, 0.1f);  // LFO 3 to FM
    setRoute (p, 7, 8, 0, 0.3f);   // Random / smooth to filter 2 resonance
    p[338] = 6.0f;
    setRoute (p, 8, 9, 0, 0.4f);   // mod wheel to filter 1 cutoff
    p[339] = 1.0f;
    setRoute (p, 9, 14, 0, 0.2f);  // envelope 2 to E's fold
    p[141] = 21.0f;
    setRoute (p, 10, 3, 0, 0.3f);  // velocity to C's scan
    p[142] = 1.0f;
    setRoute (p, 11, 4, 0, 0.2f);  // key tracking to the extra FM of A
    p[161] = 2.0f;
    setRoute (p, 12, 10, 0, 0.3f); // pressure to the delay mix
    p[342] = 17.0f;
    p[92] = 1.0f;
    p[94] = 2.0f; p[95] = 25.0f; p[96] = 1.0f;
    p[303] = 1.0f; p[304] = 0.0f; p[305] = 9.0f;
    p[308] = 1.0f; p[309] = 2.0f;
    p[316] = 1.0f; p[317] = 4.0f; p[320] = 1.0f;
    p[324] = 1.0f; p[326] = 4.0f;
    for (int k = 0; k < 3; ++k)
        s.contours[(size_t) k] = denseContour (k);
    for (int i = 0; i < 32; ++i)
        s.sequence[(size_t) i] = (float) ((i * 7) % 11) / 11.0f - 0.5f;
    s.sixteenFrameBanks = true;
    s.extraBanks = true;
    s.restrikeSeconds = 0.25;
    s.controllerEverySamples = 16;
    s.toggleSeconds = 1.0;
    return s;
}

/** Sixteen frames from a sine through ever brighter mixes of saw and square. */
inline std::shared_ptr<Bank> sixteenFrameBank()
{
    auto bank = makeEmptyBank();
    bank->frames = Bank::maxFrames;
    for (int f = 0; f < Bank::maxFrames; ++f)
        for (int i = 0; i < Bank::frameSize; ++i)
        {
            const double t = (double) i / Bank::frameSize;
            const double amount = (double) f / (Bank::maxFrames - 1);
            const double sine = std::sin (2.0 * 3.14159265358979323846 * t);
            const double saw = 2.0 * t - 1.0;
            const double square = t < 0.5 ? 1.0 : -1.0;
            bank->samples[f][i] = (float) (sine * (1.0 - amount) + amount * (f % 2 == 0 ? saw : square));
        }
    bank->build (true);
    return bank;
}

/** The chord played at the `index`-th strike: two voicings alternate so a re-strike changes notes. */
inline int chordNote (int64_t index, int voice)
{
    static constexpr int voicings[2][8] { { 36, 43, 48, 52, 55, 60, 64, 67 }, { 38, 45, 50, 53, 57, 62, 65, 69 } };
    return voicings[index % 2][voice];
}

/** Calls `send` with every MIDI message due at output sample `sample`, in order. */
template <typename Send>
void eventsAt (const Scenario& s, int64_t sample, double sampleRate, Send&& send)
{
    const auto restrike = (int64_t) std::llround (s.restrikeSeconds * sampleRate);
    const bool firstChord = sample == 0;
    if (firstChord || (restrike > 0 && sample % restrike == 0))
    {
        const int64_t strike = restrike > 0 ? sample / restrike : 0;
        if (! firstChord)
            for (int v = 0; v < 8; ++v)
                send (juce::MidiMessage::noteOff (1, chordNote (strike - 1, v)));
        for (int v = 0; v < 8; ++v)
            send (juce::MidiMessage::noteOn (1, chordNote (strike, v), (juce::uint8) (70 + 7 * v)));
    }
    if (s.controllerEverySamples > 0 && sample % s.controllerEverySamples == 0)
    {
        const auto tick = sample / s.controllerEverySamples;
        const int value = (int) (tick % 254 < 127 ? tick % 254 : 253 - tick % 254);
        send (juce::MidiMessage::controllerEvent (1, 1, value));
        if (tick % 4 == 0)
            send (juce::MidiMessage::channelPressureChange (1, value));
    }
}

/** The unison count the scenario asks for during the block that starts at `sample`: the written count,
    except that every toggle period begins with one block at two layers. */
inline int unisonCountAt (const Scenario& s, int64_t blockStart, int blockSize, double sampleRate)
{
    const int written = unisonCountFor (s.parameters[94]);
    if (s.toggleSeconds <= 0.0 || blockStart == 0)
        return written;
    const auto period = (int64_t) std::llround (s.toggleSeconds * sampleRate);
    return (blockStart % period) < blockSize ? 2 : written;
}
} // namespace tesk::bench
