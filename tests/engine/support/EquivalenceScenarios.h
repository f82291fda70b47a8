#pragma once

// The benchmark's four sounds and playing patterns (tools/Benchmark.cpp), as plain data an engine-level rig
// can play: the parameter values, contours, shapes and sequence a block hands to the main engine, and the
// events that arrive while it plays. The equivalence tests render them through the plain reference engine
// and the optimised one.
//
// Threads: plain values and pure functions; the event walk never allocates.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/blocks/Bank.h"
#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"
#include "processor/ParameterTable.h"

namespace tesk::equivalence
{
using ParameterValues = std::array<float, numParams>;

struct Scenario
{
    const char* name = "";
    ParameterValues parameters = defaultParameterValues();
    std::array<Breakpoints, 3> contours {};
    std::array<MotionShape, 3> lfoShapes { sineMotionShape(), sineMotionShape(), sineMotionShape() };
    MotionShape sequence {};
    bool sixteenFrameBanks = false; // each oscillator reads a 16-frame bank of its own instead of the basic one
    double restrikeSeconds = 0.0;   // 0: the first chord is held throughout
    int controllerEverySamples = 0; // 0: no controller stream (it moves filter 1's cutoff, as MIDI learn would)
    double toggleSeconds = 0.0;     // 0: the unison count never changes; else it alternates 7 and 1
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
    const auto q = (size_t) slotParams[(size_t) slot];
    p[q] = (float) source;
    p[q + 1] = (float) destination;
    p[q + 2] = depth;
}

/** (a) and (b): the default sound with one or seven layers. */
inline Scenario defaultSound (int unisonCount)
{
    Scenario s;
    s.name = unisonCount > 1 ? "default sound, unison 7" : "default sound, unison off";
    s.parameters[94] = unisonVoicesFor (unisonCount);
    return s;
}

/** (c): A and B shaped and interacting through phase modulation and FM, one driven filter, delay and reverb,
    seven layers, one LFO route. */
inline Scenario heavyRealistic()
{
    Scenario s;
    s.name = "heavy realistic patch";
    auto& p = s.parameters;
    for (int first : { 0, 8 })
    {
        p[(size_t) first + 0] = 0.35f;
        p[(size_t) first + 1] = 0.25f;
        p[(size_t) first + 4] = 1.2f;
        p[(size_t) first + 5] = 0.15f;
    }
    p[15] = 0.6f; p[17] = 0.4f; p[18] = 1.5f;
    p[288] = 1.0f; p[289] = 1.0f; p[290] = 1800.0f; p[291] = 0.4f; p[292] = 9.0f;
    p[316] = 1.0f; p[324] = 1.0f;
    p[94] = 2.0f; p[96] = 0.7f;
    setRoute (p, 0, 1, 0, 0.2f);
    return s;
}

/** (d): everything on at once: six shaped oscillators on 16-frame banks, both filters at 24 dB with drive and
    key tracking, curved and looping envelopes, three 65-point contours, the 32-step sequence, twelve live
    routes (Random / hold into a scan and one into an LFO rate, so the layers cannot share modulation), all
    four effects, seven layers; chords re-struck every 250 ms, a controller every 16 samples and the layer
    count toggling between seven and one every second. */
inline Scenario worstCase()
{
    Scenario s;
    s.name = "worst case";
    auto& p = s.parameters;
    for (int first : oscillatorFirstParams)
    {
        const float shaping[6] { 0.45f, 0.3f, -0.25f, 2.5f, 1.5f, 0.2f };
        for (int i = 0; i < 6; ++i)
            p[(size_t) (first + i)] = shaping[i];
    }
    p[105] = p[114] = p[123] = p[132] = 1.0f;
    p[15] = 0.6f; p[17] = 0.3f; p[18] = 1.0f; p[19] = 0.2f; p[20] = 0.3f; p[21] = 0.05f;
    for (int first : { 288, 295 })
    {
        p[(size_t) first] = 1.0f;
        p[(size_t) first + 1] = 1.0f;
        p[(size_t) first + 2] = 2500.0f;
        p[(size_t) first + 3] = 0.5f;
        p[(size_t) first + 4] = 12.0f;
        p[(size_t) first + 6] = 0.7f;
    }
    for (int curve = 273; curve <= 281; ++curve)
        p[(size_t) curve] = curve % 2 ? 0.6f : -0.4f;
    p[282] = 1.0f; p[285] = 1.0f; p[89] = 32.0f;

    Breakpoints contour;
    contour.enabled = true;
    contour.count = Breakpoints::maxPoints;
    for (int i = 0; i < contour.count; ++i)
        contour.points[(size_t) i] = { (float) i / (float) (contour.count - 1), std::sin ((float) i * 0.7f),
                                       (float) (i % 3 - 1) * 0.5f };
    s.contours = { contour, contour, contour };
    for (size_t i = 0; i < s.sequence.size(); ++i)
        s.sequence[i] = (float) ((i * 7) % 11) / 11.0f - 0.5f;

    const int sources[12] { 7, 5, 1, 2, 6, 8, 13, 14, 9, 10, 11, 3 };
    const int destinations[12] { 0, 21, 6, 1, 7, 2, 8, 3, 17, 4, 9, 12 };
    for (int slot = 0; slot < 12; ++slot)
        setRoute (p, slot, sources[slot], destinations[slot], 0.15f);

    p[303] = p[308] = p[316] = p[324] = 1.0f;
    p[94] = 2.0f; p[96] = 1.0f;
    s.sixteenFrameBanks = true;
    s.restrikeSeconds = 0.25;
    s.controllerEverySamples = 16;
    s.toggleSeconds = 1.0;
    return s;
}

/** Sixteen frames of a few partials fading across the cycle, different for each bank slot. */
inline std::shared_ptr<Bank> sixteenFrameBank (int seed)
{
    auto bank = makeEmptyBank();
    bank->frames = Bank::maxFrames;
    constexpr double pi = 3.14159265358979323846;
    for (int f = 0; f < bank->frames; ++f)
        for (int i = 0; i < Bank::frameSize; ++i)
        {
            const double x = (double) i / Bank::frameSize;
            bank->samples[f][i] = (float) (std::sin (2.0 * pi * x * (1 + (f + seed) % 7)) * (1.0 - x)
                                           + 0.3 * std::sin (2.0 * pi * x * 13));
        }
    bank->build (true);
    return bank;
}

/** The chord of the `index`-th strike, as the benchmark plays it. */
inline int chordNote (int64_t index, int voice)
{
    return 40 + 5 * voice + (int) (index % 3);
}

/** Calls `send` with every MIDI message due at output sample `sample`, in order, and `control` with each
    controller value of the stream. */
template <typename Send, typename Control>
void eventsAt (const Scenario& s, int64_t sample, double sampleRate, Send&& send, Control&& control)
{
    const auto restrike = (int64_t) (s.restrikeSeconds * sampleRate);
    if (sample == 0 || (restrike > 0 && sample % restrike == 0))
    {
        const int64_t strike = restrike > 0 ? sample / restrike : 0;
        if (sample > 0)
            for (int v = 0; v < 8; ++v)
                send (juce::MidiMessage::noteOff (1, chordNote (strike - 1, v)));
        for (int v = 0; v < 8; ++v)
            send (juce::MidiMessage::noteOn (1, chordNote (strike, v), (juce::uint8) 100));
    }
    if (s.controllerEverySamples > 0 && sample % s.controllerEverySamples == 0)
        control ((int) ((sample / s.controllerEverySamples) % 128));
}

/** The unison count during the block that starts at `blockStart`: the written count, or, while toggling,
    seven and one alternating from each toggle the block crosses on. */
inline int unisonCountAt (const Scenario& s, int64_t blockStart, int blockSize, double sampleRate)
{
    const int written = unisonCountFor (s.parameters[94]);
    if (s.toggleSeconds <= 0.0)
        return written;
    const auto period = (int64_t) (s.toggleSeconds * sampleRate);
    return ((blockStart + blockSize) / period) % 2 ? 1 : written;
}
} // namespace tesk::equivalence
