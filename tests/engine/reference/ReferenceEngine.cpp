// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include "engine/reference/Engine.h"

#include <algorithm>
#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/reference/Decimation.h"
#include "engine/reference/Shared.h"

namespace tesk::reference
{
namespace
{
// Indices into the parameter arrays that the note, glide, retrigger, loop and release logic below
// reads.
constexpr Param releaseParam = 25;
constexpr Param modReleaseParam = 29;
constexpr Param voiceModeParam = 75;
constexpr Param glideParam = 76;
constexpr Param envRetriggerParam = 77;
constexpr Param lfoRetriggerParam = 78;
constexpr Param env2ReleaseParam = 88;
constexpr Param env1LoopParam = 282;
constexpr Param env2LoopParam = 285;

// Converts a stored float switch or mode value to an int by truncating toward zero, so 1.9 reads
// as 1 and -0.5 as 0.
int truncated (float value) noexcept { return (int) value; }


} // namespace

// Each value array starts from the defaults, each LFO from the sine shape, and the sequence and
// contours from zeros and defaults. prepare() then sets the 48 kHz rates and clears every voice
// and running state.
Engine::Engine() noexcept
{
    values = defaultParameterValues();
    parameters = values;
    displayValues = values;
    modulated = values;
    for (auto& shape : lfoShapes)
        shape = sineMotionShape();
    sequence.fill (0.0f);
    for (auto& contour : breakpoints)
        contour = Breakpoints {};
    prepare (48000.0);
}

// Fade length in oversampled steps: 3 ms at four times the sample rate, so 48000 * 4 * 0.003 = 576
// steps.
int Engine::declickLength() const noexcept
{
    return (int) (sampleRate * 4.0 * 0.003);
}

// Records the last output so the fade that follows starts from it and runs for declickLength()
// steps.
void Engine::startDeclick() noexcept
{
    declickStart = lastOutput;
    declickRemaining = declickLength();
}

// A stamp of 0 means a note is not a candidate in monoFallback(). Velocities are kept; callers
// clear them separately where needed.
void Engine::clearNoteTables() noexcept
{
    for (auto& channel : noteStamps)
        std::fill (std::begin (channel), std::end (channel), uint64_t { 0 });
    for (auto& channel : noteHeld)
        std::fill (std::begin (channel), std::end (channel), false);
}

void Engine::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    std::fill (std::begin (tuneCache), std::end (tuneCache), 1e9f);
    gainCacheDb = 1e9f;

    // One-pole coefficients from 1 - exp(-1 / (time * rate)): the slow one has 80 ms at the
    // oversampled rate (about 6.5e-5 at 48 kHz), the fast one 5 ms at the base rate (about
    // 0.00416).
    slowSmoothing = (float) (1.0 - std::exp (-1.0 / (0.08 * sampleRate * 4.0)));
    fastSmoothing = (float) (1.0 - std::exp (-1.0 / (0.005 * sampleRate)));
    // exp(-2 * pi * 8 / sampleRate), a pole for 8 Hz; at 48 kHz this is about 0.99895.
    dcCoefficient = (float) std::exp (-16.0 * 3.14159265358979323846 / sampleRate);

    for (auto& voice : voices)
        voice.reset();

    clearNoteTables();
    for (auto& channel : noteVelocity)
        std::fill (std::begin (channel), std::end (channel), 0.0f);
    noteCounter = 0;
    std::fill (std::begin (clockStates), std::end (clockStates), 0.0);
    ppqPosition = 0.0;
    hasPosition = false;
    playing = false;

    // Taken from the current parameters so the next syncMode() sees no change and does not reset
    // again.
    voiceMode = truncated (parameters[voiceModeParam]);
    declickRemaining = 0;
    lastOutput = 0.0f;
    declickStart = 0.0f;

    std::fill (std::begin (decimationHistory), std::end (decimationHistory), 0.0f);
    decimationWrite = 0;
    dcState[0] = dcState[1] = 0.0f;
    std::fill (std::begin (sustain), std::end (sustain), false);
    std::fill (std::begin (pitchBend), std::end (pitchBend), 0.0f);
    std::fill (std::begin (modWheel), std::end (modWheel), 0.0f);
    std::fill (std::begin (pressure), std::end (pressure), 0.0f);
    std::fill (std::begin (bendSemitones), std::end (bendSemitones), 0.0f);
    voiceCounter = 0;
    // A fixed seed makes the voice random values the same on every render after prepare().
    randomState = 1234567u;

    values = parameters;
    modulated = values;

    designDecimationTaps (decimationTaps);
}

void Engine::configurePerformance (int newPolyphony, int newBendRange) noexcept
{
    // Only 1, 2 and 4 are accepted; anything else, such as 3 or 0, becomes 8.
    const int p = (newPolyphony == 1 || newPolyphony == 2 || newPolyphony == 4) ? newPolyphony : 8;
    // Shrinking the polyphony in poly mode fades the output and silences every voice at or beyond
    // the new count. Mono modes use only voice 0, so they are left alone.
    if (p < polyphony && truncated (parameters[voiceModeParam]) == 0)
    {
        startDeclick();
        for (int v = p; v < numVoices; ++v)
            voices[v].reset();
    }
    polyphony = p;

    // The range is clamped to 1..24 semitones. Each channel's stored bend is rescaled, so a bend
    // of 0.5 under range 12 gives 6 semitones.
    const int b = std::clamp (newBendRange, 1, 24);
    if (b != bendRange)
    {
        bendRange = b;
        for (int c = 0; c < 16; ++c)
            bendSemitones[c] = pitchBend[c] * (float) b;
    }
}

// Called before every note and MIDI event. A changed mode fades the output and clears all voices
// and note tables, because poly and mono keep different bookkeeping.
void Engine::syncMode() noexcept
{
    const int m = truncated (parameters[voiceModeParam]);
    if (m == voiceMode)
        return;
    startDeclick();
    for (auto& voice : voices)
        voice.reset();
    clearNoteTables();
    voiceMode = m;
}

void Engine::releaseVoice (Voice& voice) noexcept
{
    // Each envelope gets its own smoothed release time. The rate is in oversampled steps per
    // second, matching tick().
    const double rate4 = sampleRate * 4.0;
    voice.ampEnvelope.release (values[releaseParam], rate4);
    voice.modEnvelope.release (values[modReleaseParam], rate4);
    voice.modEnvelope2.release (values[env2ReleaseParam], rate4);
}

void Engine::seedVoiceRandom (Voice& voice) noexcept
{
    // Mixes age, channel and note into the voice's previous state, then runs one xorshift step
    // (13, 17, 5).
    uint32_t s = ((uint32_t) voice.age * 65537u + (uint32_t) voice.channel * 131u + (uint32_t) voice.note * 977u)
                 ^ voice.randomState;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    voice.randomState = s;
    // Maps the 32-bit state to [-1, 1): s = 0 gives -1 and s = 2^31 gives 0. The hold and smooth
    // sources start from the same value.
    const auto r = (float) ((double) s * (1.0 / 2147483648.0) - 1.0);
    voice.randomHold = r;
    voice.randomSmooth = r;
}

void Engine::startEnvelopes (Voice& voice) noexcept
{
    // Restarts all three envelopes at level 0 in the attack stage and clears the loop timer and
    // loop flag.
    for (auto* envelope : { &voice.ampEnvelope, &voice.modEnvelope, &voice.modEnvelope2 })
    {
        envelope->level = 0.0f;
        envelope->output = 0.0f;
        envelope->loopTime = 0.0;
        envelope->position = 0.0f;
        envelope->looped = false;
        envelope->stage = 1;
    }
}

void Engine::resetVoiceForStart (Voice& voice, int noteNumber, float velocity, int midiChannel) noexcept
{
    // Both values are read before reset(). A stolen voice then gets its own fade from what it was
    // last playing.
    const bool wasSounding = voice.sounding();
    const float stolenOutput = voice.lastOutput;
    voice.reset();
    if (wasSounding)
    {
        voice.declickStart = stolenOutput;
        voice.declickRemaining = declickLength();
    }
    voice.pitch = noteNumber;
    voice.note = noteNumber;
    voice.channel = midiChannel;
    voice.velocity = velocity;
    voice.gate = true;
    // The counter only grows, so a later start always has a larger age. The steal search relies on
    // this.
    voice.age = ++voiceCounter;
    seedVoiceRandom (voice);
    startEnvelopes (voice);
}

void Engine::noteOn (int noteNumber, float velocity, int midiChannel) noexcept
{
    syncMode();

    if (voiceMode != 0)
    {
        // Mono modes stamp each press with a rising counter; the counter starts above 0 so 0 stays
        // free for "not a candidate". MIDI channels are 1-based, so the tables are indexed with
        // channel - 1.
        auto& stamp = noteStamps[midiChannel - 1][noteNumber];
        stamp = ++noteCounter;
        noteHeld[midiChannel - 1][noteNumber] = true;
        noteVelocity[midiChannel - 1][noteNumber] = velocity;
        monoNote (noteNumber, velocity, midiChannel);
        return;
    }

    // The first voice not sounding within the current polyphony is used before any stealing.
    int chosen = -1;
    for (int v = 0; v < polyphony && chosen < 0; ++v)
        if (! voices[v].sounding())
            chosen = v;

    if (chosen < 0)
    {
        // Steal the oldest, whatever its stage: a releasing voice is not preferred over a held one.
        chosen = 0;
        for (int v = 1; v < polyphony; ++v)
            if (voices[v].age < voices[chosen].age)
                chosen = v;
    }

    resetVoiceForStart (voices[chosen], noteNumber, velocity, midiChannel);
}

void Engine::monoNote (int noteNumber, float velocity, int midiChannel) noexcept
{
    auto& voice = voices[0];
    // Read before the gate is set below, so legato depends on whether a key was already down.
    const bool previousKeyHeld = voice.gate;

    if (voice.sounding())
    {
        const float glideSeconds = parameters[glideParam];
        if (glideSeconds > 0.0f)
        {
            // The glide covers the whole distance in a whole number of oversampled steps, at least
            // 1. For example, 0.1 s at 48 kHz gives 19200 steps, and 60 to 72 moves 0.000625
            // semitone per step.
            const int steps = std::max (1, (int) ((double) glideSeconds * sampleRate * 4.0));
            voice.glideRemaining = steps;
            voice.glideStep = ((double) noteNumber - voice.pitch) / steps;
        }
        else
        {
            voice.pitch = noteNumber;
            voice.glideRemaining = 0;
        }
    }
    else
    {
        // The first note after silence starts a fresh voice and never glides.
        voice.reset();
        voice.age = ++voiceCounter;
        voice.note = noteNumber;
        voice.channel = midiChannel;
        seedVoiceRandom (voice);
        voice.pitch = noteNumber;
        voice.glideRemaining = 0;
    }

    voice.note = noteNumber;
    voice.channel = midiChannel;
    voice.velocity = velocity;
    voice.gate = true;

    // Legato applies only in mode 2 with a key still held.
    const bool legato = truncated (parameters[voiceModeParam]) == 2 && previousKeyHeld;

    // Retriggering only sets the attack stage and keeps the level. The attack therefore rises from
    // the current level instead of jumping to zero.
    if (! (legato && ! switchedOn (parameters[envRetriggerParam])))
    {
        for (auto* envelope : { &voice.ampEnvelope, &voice.modEnvelope, &voice.modEnvelope2 })
            envelope->stage = 1;
        // Loop timers restart only for envelopes whose loop switch is on.
        if (switchedOn (parameters[env1LoopParam]))
        {
            voice.modEnvelope.loopTime = 0.0;
            voice.modEnvelope.looped = false;
        }
        if (switchedOn (parameters[env2LoopParam]))
        {
            voice.modEnvelope2.loopTime = 0.0;
            voice.modEnvelope2.looped = false;
        }
    }

    if (! (legato && ! switchedOn (parameters[lfoRetriggerParam])))
    {
        std::fill (std::begin (voice.voiceLfoClocks), std::end (voice.voiceLfoClocks), 0.0);
        std::fill (std::begin (voice.rateOffsets), std::end (voice.rateOffsets), 0.0f);
        voice.sequencerClock = 0.0;
        voice.sequencerStarted = false;
        voice.sequencerLastStep = Voice::noStep;
    }
}

void Engine::monoFallback() noexcept
{
    // The largest stamp is the most recent press still stamped, which is either held or kept by
    // the sustain pedal.
    uint64_t best = 0;
    int bestChannel = 0;
    int bestNote = 0;
    for (int c = 0; c < 16; ++c)
        for (int n = 0; n < 128; ++n)
            if (noteStamps[c][n] > best)
            {
                best = noteStamps[c][n];
                bestChannel = c + 1;
                bestNote = n;
            }

    auto& voice = voices[0];
    if (best != 0)
    {
        // The voice already plays that note, so nothing changes. Otherwise monoNote() switches to
        // it under the usual glide and legato rules.
        if (bestNote == voice.note && bestChannel == voice.channel)
            return;
        monoNote (bestNote, noteVelocity[bestChannel - 1][bestNote], bestChannel);
        return;
    }

    // With no candidate left, the voice is released, but only once while its gate is still open.
    if (voice.gate)
    {
        voice.gate = false;
        releaseVoice (voice);
    }
}

void Engine::midi (const juce::MidiMessage& message) noexcept
{
    syncMode();

    const int channel = message.getChannel();
    if (channel < 1 || channel > 16)
        return;
    const int c = channel - 1;
    const bool poly = voiceMode == 0;

    // isNoteOff(true) also counts a note-on with velocity 0 as a note-off. The second test below
    // therefore receives those messages.
    if (message.isNoteOn (false) || message.isNoteOff (true))
    {
        // A note number above 127 can only come from malformed bytes; it would index past the note tables.
        if (message.getNoteNumber() > 127)
            return;
    }

    if (message.isNoteOn (false))
    {
        noteOn (message.getNoteNumber(), (float) message.getVelocity() / 127.0f, channel);
        return;
    }

    if (message.isNoteOff (true))
    {
        const int note = message.getNoteNumber();
        if (poly)
        {
            // Every gated voice on that note and channel closes its gate. Under sustain it keeps
            // sounding until the pedal is lifted.
            for (auto& voice : voices)
                if (voice.note == note && voice.channel == channel && voice.gate)
                {
                    voice.gate = false;
                    if (! sustain[c])
                        releaseVoice (voice);
                }
        }
        else
        {
            noteHeld[c][note] = false;
            // While the pedal is down, the stamp stays, so the sustained note remains a fallback
            // candidate.
            if (! sustain[c])
                noteStamps[c][note] = 0;
            monoFallback();
        }
        return;
    }

    if (message.isPitchWheel())
    {
        // 0.0001220703125 is 1/8192, mapping the 14-bit wheel to [-1, 1). For example, 0 gives -1
        // and 16383 gives about 0.99988.
        pitchBend[c] = (float) (message.getPitchWheelValue() - 8192) * 0.0001220703125f;
        bendSemitones[c] = (float) bendRange * pitchBend[c];
        return;
    }

    if (message.isChannelPressure())
    {
        pressure[c] = (float) message.getChannelPressureValue() / 127.0f;
        return;
    }

    if (! message.isController())
        return;

    const int controller = message.getControllerNumber();
    const int value = message.getControllerValue();

    switch (controller)
    {
        case 1:
            modWheel[c] = (float) value / 127.0f;
            break;

        case 64:
            sustain[c] = value >= 64;
            if (poly)
            {
                // Lifting the pedal releases the channel's voices whose keys are up. release()
                // ignores voices that are already releasing or idle.
                if (! sustain[c])
                    for (auto& voice : voices)
                        if (voice.channel == channel && ! voice.gate)
                            releaseVoice (voice);
            }
            else
            {
                // On pedal lift, only stamps of keys still held survive.
                if (! sustain[c])
                    for (int n = 0; n < 128; ++n)
                        if (! noteHeld[c][n])
                            noteStamps[c][n] = 0;
                monoFallback();
            }
            break;

        case 120:
            // Controller 120 silences the channel's voices at once, with no release and no fade.
            std::fill (std::begin (noteStamps[c]), std::end (noteStamps[c]), uint64_t { 0 });
            std::fill (std::begin (noteHeld[c]), std::end (noteHeld[c]), false);
            for (auto& voice : voices)
                if (voice.channel == channel)
                    voice.reset();
            break;

        case 123:
            if (poly)
            {
                // Controller 123 releases every voice on the channel, whatever the pedal state.
                for (auto& voice : voices)
                    if (voice.channel == channel)
                    {
                        voice.gate = false;
                        releaseVoice (voice);
                    }
            }
            else
            {
                std::fill (std::begin (noteStamps[c]), std::end (noteStamps[c]), uint64_t { 0 });
                std::fill (std::begin (noteHeld[c]), std::end (noteHeld[c]), false);
                monoFallback();
            }
            break;

        default:
            break;
    }
}

void Engine::panic() noexcept
{
    // Unlike prepare(), this keeps the note and voice counters, the random seed and the clock
    // states, and it starts no fade.
    for (auto& voice : voices)
        voice.reset();
    clearNoteTables();
    for (auto& channel : noteVelocity)
        std::fill (std::begin (channel), std::end (channel), 0.0f);
    std::fill (std::begin (sustain), std::end (sustain), false);
    std::fill (std::begin (bendSemitones), std::end (bendSemitones), 0.0f);
    std::fill (std::begin (pitchBend), std::end (pitchBend), 0.0f);
    std::fill (std::begin (modWheel), std::end (modWheel), 0.0f);
    std::fill (std::begin (pressure), std::end (pressure), 0.0f);
    std::fill (std::begin (decimationHistory), std::end (decimationHistory), 0.0f);
    dcState[0] = dcState[1] = 0.0f;
    lfo1Level = lfo2Level = lfo3Level = 0.0f;
    sequenceLevel = envelope1Level = envelope2Level = 0.0f;
    decimationWrite = 0;
    lastOutput = 0.0f;
    declickRemaining = 0;
}
} // namespace tesk::reference
