#pragma once

// Renders one session twice, through the plain reference engine kept in tests/engine/reference and through
// the optimised engine, and compares what a host would receive (every layer's output and the effects'
// output) sample by sample, plus the state on the pitch path, which must stay bit-identical because any
// error there accumulates in the oscillator phases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/effects/GlobalFx.h"
#include "engine/reference/Engine.h"
#include "engine/reference/GlobalFx.h"
#include "engine/support/EngineTestSupport.h"
#include "engine/support/EquivalenceScenarios.h"
#include "engine/support/LayeredRig.h"
#include "engine/support/SameBits.h"
#include "engine/voice/Engine.h"

namespace tesk::testing
{
using OptimisedRig = equivalence::LayeredRig<Engine, GlobalFx>;
using ReferenceRig = equivalence::LayeredRig<reference::Engine, reference::GlobalFx>;

/** Tolerance on every output sample where the arithmetic may differ (-100 dB of full scale). */
inline constexpr float outputTolerance = 1.0e-5f;

const Bank& sixteenFrameBank();
const std::array<const Bank*, 6>& sixteenFrameBanks();

/** Sample-by-sample comparison of two signals: the largest difference and how many samples differ at all. */
struct Difference
{
    double largest = 0.0;
    int64_t differing = 0;
    int64_t compared = 0;
    int64_t firstBeyondTolerance = -1;
    std::string where;

    void add (float reference, float optimised, int64_t index, const char* what)
    {
        ++compared;
        if (std::memcmp (&reference, &optimised, sizeof (float)) == 0)
            return;
        ++differing;
        const double d = std::isfinite (reference) && std::isfinite (optimised)
                             ? std::abs ((double) reference - (double) optimised)
                             : 1.0e30;
        if (d > largest)
            largest = d;
        if (d > outputTolerance && firstBeyondTolerance < 0)
        {
            firstBeyondTolerance = index;
            where = what;
        }
    }
};

/** The oscillator frequencies and phases, the tune ratios, and the voices' random and envelope states of every
    sounding layer: equal to the bit. */
template <typename A, typename B>
::testing::AssertionResult pitchPathMatches (const A& reference, const B& optimised, int count)
{
    for (int k = 0; k < count; ++k)
    {
        const auto& r = reference.engines[(size_t) k];
        const auto& o = optimised.engines[(size_t) k];
        for (int j = 0; j < 4; ++j)
            if (! sameBits (r.tuneRatios[j], o.tuneRatios[j]))
                return ::testing::AssertionFailure() << "layer " << k << " tune ratio " << j;
        for (int v = 0; v < Engine::numVoices; ++v)
        {
            const auto& rv = r.voices[v];
            const auto& ov = o.voices[v];
            const auto& op = o.pairState;
            const auto& oe = o.extraState;
            const double pairs[][2] {
                { rv.pitch, ov.pitch },           { rv.phaseA, op.phaseA[v] },
                { rv.phaseB, op.phaseB[v] },      { rv.subPhase, op.subPhase[v] },
                { rv.extraPhases[0], oe.phase[0][v] }, { rv.extraPhases[1], oe.phase[1][v] },
                { rv.extraPhases[2], oe.phase[2][v] }, { rv.extraPhases[3], oe.phase[3][v] },
                { rv.voiceLfoClocks[0], ov.voiceLfoClocks[0] }, { rv.voiceLfoClocks[1], ov.voiceLfoClocks[1] },
                { rv.voiceLfoClocks[2], ov.voiceLfoClocks[2] }, { rv.sequencerClock, ov.sequencerClock },
            };
            for (size_t i = 0; i < std::size (pairs); ++i)
                if (! sameBits (pairs[i][0], pairs[i][1]))
                    return ::testing::AssertionFailure() << "layer " << k << " voice " << v << " phase or pitch entry "
                                                         << i << ": " << pairs[i][0] << " vs " << pairs[i][1];
            if (rv.ampEnvelope.stage != ov.ampEnvelope.stage || rv.note != ov.note)
                return ::testing::AssertionFailure() << "layer " << k << " voice " << v << " allocation differs";
            // Routes can carry these to a tune, so they must hold the same bits too.
            const float sources[][2] {
                { rv.randomHold, ov.randomHold },             { rv.randomSmooth, ov.randomSmooth },
                { rv.ampEnvelope.level, ov.ampEnvelope.level }, { rv.ampEnvelope.output, ov.ampEnvelope.output },
                { rv.modEnvelope.level, ov.modEnvelope.level }, { rv.modEnvelope.output, ov.modEnvelope.output },
                { rv.modEnvelope2.level, ov.modEnvelope2.level }, { rv.modEnvelope2.output, ov.modEnvelope2.output },
            };
            for (size_t i = 0; i < std::size (sources); ++i)
                if (std::memcmp (&sources[i][0], &sources[i][1], sizeof (float)) != 0)
                    return ::testing::AssertionFailure() << "layer " << k << " voice " << v << " source entry " << i
                                                         << ": " << sources[i][0] << " vs " << sources[i][1];
            if (rv.randomState != ov.randomState || rv.ampEnvelope.stage != ov.ampEnvelope.stage
                || rv.modEnvelope.stage != ov.modEnvelope.stage || rv.modEnvelope2.stage != ov.modEnvelope2.stage)
                return ::testing::AssertionFailure() << "layer " << k << " voice " << v << " random or stage differs";
        }
        for (int c = 0; c < 4; ++c)
            if (! sameBits (r.clockStates[c], o.clockStates[c]))
                return ::testing::AssertionFailure() << "layer " << k << " clock " << c;
    }
    return ::testing::AssertionSuccess();
}

/** Renders through both rigs in lock step and compares every sample. `step` plays one block on a rig. */
struct LockStep
{
    std::unique_ptr<ReferenceRig> reference = std::make_unique<ReferenceRig>();
    std::unique_ptr<OptimisedRig> optimised = std::make_unique<OptimisedRig>();
    Difference oversampled; // the voices' summed oversampled output before decimation
    Difference layers;
    Difference effects;
    Difference display;
    int64_t samples = 0;
    float peak = 0.0f; // loudest oversampled value of any layer: a silent session proves nothing
    ::testing::AssertionResult pitch = ::testing::AssertionSuccess();

    /** Compares relative to max (1, |reference|): values far above full scale keep a relative tolerance. */
    void addScaled (Difference& d, float expected, float got, const char* what) const
    {
        const float scale = std::max (1.0f, std::abs (expected));
        d.add (expected / scale, got / scale, samples, what);
    }

    /** Compares the sample both rigs just rendered. */
    void compareSample()
    {
        EXPECT_EQ (reference->count, optimised->count);
        for (int k = 0; k < reference->count; ++k)
        {
            layers.add (reference->layerOutputs[(size_t) k], optimised->layerOutputs[(size_t) k], samples, "layer");
            addScaled (oversampled, reference->engines[(size_t) k].lastOutput, optimised->engines[(size_t) k].lastOutput,
                       "oversampled");
            peak = std::max (peak, std::abs (optimised->engines[(size_t) k].lastOutput));
        }
        effects.add (reference->output[0], optimised->output[0], samples, "left");
        effects.add (reference->output[1], optimised->output[1], samples, "right");
        const auto& r = reference->engines[0];
        const auto& o = optimised->engines[0];
        if (samples % 61 == 0)
            for (int i = 0; i < numParams; ++i)
                addScaled (display, r.displayValues[(size_t) i], o.displayValues[(size_t) i], "display value");
        const float levels[][2] { { r.lfo1Level, o.lfo1Level }, { r.lfo2Level, o.lfo2Level }, { r.lfo3Level, o.lfo3Level },
                                  { r.envelope1Level, o.envelope1Level }, { r.envelope2Level, o.envelope2Level },
                                  { r.sequenceLevel, o.sequenceLevel }, { (float) r.sequencerStep, (float) o.sequencerStep } };
        for (const auto& pair : levels)
            display.add (pair[0], pair[1], samples, "display level");
        for (int i = 0; i < 7; ++i)
            display.add (r.sourcePositions[i], o.sourcePositions[i], samples, "source position");
        ++samples;
    }

    /** Renders `size` samples through both players, comparing each, then the block's end. */
    template <typename ReferencePlayer, typename OptimisedPlayer>
    void renderBlock (ReferencePlayer& referencePlayer, OptimisedPlayer& optimisedPlayer, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            referencePlayer.renderSample();
            optimisedPlayer.renderSample();
            compareSample();
        }
        compareBlockEnd();
    }

    void compareBlockEnd()
    {
        for (int k = 0; k < reference->count; ++k)
            for (int i = 0; i < Engine::decimationLength; ++i)
                addScaled (oversampled, reference->engines[(size_t) k].decimationHistory[i],
                           optimised->engines[(size_t) k].decimationHistory[i], "oversampled history");
        if (pitch)
            pitch = pitchPathMatches (*reference, *optimised, reference->count);
    }

    void expectEquivalent() const
    {
        if (std::getenv ("VINTREL_EQUIVALENCE_REPORT") != nullptr)
            std::printf ("  %lld samples: voices differ in %lld of %lld (largest %.3g), outputs in %lld (largest %.3g), "
                         "effects largest %.3g, display largest %.3g\n",
                         (long long) samples, (long long) oversampled.differing, (long long) oversampled.compared,
                         oversampled.largest, (long long) layers.differing, layers.largest, effects.largest,
                         display.largest);
        EXPECT_GT (samples, 0);
        // Off the phase path (carriers' shaping, filter drive) the engine may use faster functions that are
        // not the library's to the bit, so the voices' sum is held to the output tolerance; the phases and
        // frequencies above stay bit-identical.
        EXPECT_LE (oversampled.largest, outputTolerance) << "first beyond the tolerance at sample "
                                                         << oversampled.firstBeyondTolerance;
        EXPECT_LE (layers.largest, outputTolerance) << "first at sample " << layers.firstBeyondTolerance;
        EXPECT_LE (effects.largest, outputTolerance) << "first at sample " << effects.firstBeyondTolerance;
        EXPECT_LE (display.largest, outputTolerance) << display.where << ", first at sample "
                                                     << display.firstBeyondTolerance;
        EXPECT_TRUE (pitch);
    }
};

/** Plays one scenario through both engines in lock step, in blocks of `blockSize`, and expects them
    equivalent; a scenario that makes no sound proves nothing, so it must. */
inline void compareScenario (const equivalence::Scenario& scenario, double sampleRate, double seconds,
                             int blockSize = 512)
{
    LockStep run;
    equivalence::ScenarioPlayer<ReferenceRig> reference (scenario, *run.reference, basicBank(), sixteenFrameBanks(),
                                                          sampleRate);
    equivalence::ScenarioPlayer<OptimisedRig> optimised (scenario, *run.optimised, basicBank(), sixteenFrameBanks(),
                                                          sampleRate);

    juce::ScopedNoDenormals noDenormals;
    const auto total = (int64_t) (seconds * sampleRate);
    while (run.samples < total)
    {
        const int size = (int) std::min<int64_t> (blockSize, total - run.samples);
        reference.beginBlock (size);
        optimised.beginBlock (size);
        run.renderBlock (reference, optimised, size);
    }
    run.expectEquivalent();
    EXPECT_GT (run.peak, 1e-3f);
}

/** A random but valid contour: 2-65 points from x 0 to 1, curves of every kind. */
inline Breakpoints randomContour (std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    Breakpoints c;
    c.enabled = unit (random) < 0.5f;
    c.count = 2 + (int) (random() % 64);
    std::vector<float> xs ((size_t) c.count);
    for (auto& x : xs)
        x = unit (random);
    std::sort (xs.begin(), xs.end());
    xs.front() = 0.0f;
    xs.back() = 1.0f;
    if (c.count > 3 && unit (random) < 0.3f)
        xs[1] = xs[2]; // two points at the same time
    for (int i = 0; i < c.count; ++i)
    {
        auto& point = c.points[(size_t) i];
        point.x = xs[(size_t) i];
        point.y = unit (random) * 2.0f - 1.0f;
        const float kind = unit (random);
        point.curve = kind < 0.3f ? 0.0f : (kind < 0.45f ? Breakpoints::holdCurve : unit (random) * 2.0f - 1.0f);
    }
    return c;
}

/** A parameter value anywhere in its range, whole for stepped parameters. */
inline float randomValue (std::mt19937& random, int param)
{
    const auto& spec = specs[(size_t) param];
    std::uniform_real_distribution<float> range (spec.min, spec.max);
    const float v = range (random);
    return discreteParam (param) ? std::floor (v + 0.5f) : v;
}

/** What changes between blocks of a random session. */
struct SessionBlock
{
    int size = 512;
    equivalence::ParameterValues parameters = defaultParameterValues();
    int sharedVersion = 0;
    int polyphony = 8;
    int bendRange = 2;
    bool panic = false;
    double tempo = 120.0;
    bool hasPosition = false;
    bool playing = false;
    double ppqPosition = 0.0;
};

/** Contours, drawings and the sequence as the processor hands them over. */
struct SessionShared
{
    std::array<Breakpoints, 3> contours {};
    std::array<MotionShape, 3> shapes {};
    MotionShape sequence {};
};

struct SessionEvent
{
    int64_t sample;
    juce::MidiMessage message;
};

/** `notes` struck together at the session's start (channel 1, velocity 100), then `more`. */
inline std::vector<SessionEvent> chordAtStart (std::initializer_list<int> notes,
                                               std::initializer_list<SessionEvent> more)
{
    std::vector<SessionEvent> events;
    for (int note : notes)
        events.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
    events.insert (events.end(), more);
    return events;
}

/** A random session: settings anywhere in their ranges, routes, automation, contours, MIDI of every kind,
    polyphony and bend-range changes, panics, transport moves, unison counts and block sizes. */
struct RandomSession
{
    double sampleRate = 48000.0;
    const Bank* bankA = nullptr;
    const Bank* bankB = nullptr;
    std::array<const Bank*, 4> extras {};
    std::vector<SessionShared> shared;
    std::vector<SessionBlock> blocks;
    std::vector<SessionEvent> events;

    int64_t totalSamples() const
    {
        int64_t n = 0;
        for (const auto& b : blocks)
            n += b.size;
        return n;
    }
};

/** Banks of very different content: the basic bank, sixteen frames, and one of loud noise whose peaks pass
    full scale (built without normalising), so the folder's reflections are exercised. */
const Bank& noiseBank();

inline RandomSession randomSession (uint32_t seed, double seconds)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    auto chance = [&] (float p) { return unit (random) < p; };
    auto pick = [&] (int n) { return (int) (random() % (uint32_t) n); };

    RandomSession s;
    const double rates[] { 44100.0, 48000.0, 96000.0, 32000.0 };
    s.sampleRate = rates[pick (seed % 5 == 0 ? 4 : 2)];
    const Bank* banks[] { &basicBank(), &sixteenFrameBank(), &noiseBank() };
    s.bankA = banks[pick (3)];
    s.bankB = banks[pick (3)];
    for (auto& extra : s.extras)
        extra = chance (0.8f) ? banks[pick (3)] : nullptr;

    for (int version = 0; version < 3; ++version)
    {
        SessionShared shared;
        for (auto& c : shared.contours)
            c = randomContour (random);
        for (auto& shape : shared.shapes)
            for (auto& v : shape)
                v = unit (random) * 2.0f - 1.0f;
        for (auto& v : shared.sequence)
            v = chance (0.2f) ? 0.0f : unit (random) * 2.0f - 1.0f;
        s.shared.push_back (shared);
    }

    auto parameters = defaultParameterValues();
    const float density = 0.2f + 0.6f * unit (random);
    for (int i = 0; i < numParams; ++i)
        if (chance (density))
            parameters[(size_t) i] = randomValue (random, i);
    // Keep most sessions audible: a silent voice hides differences.
    if (chance (0.8f))
        parameters[43] = -6.0f;
    if (chance (0.7f))
        parameters[75] = 0.0f;
    for (int p : { 22, 26, 85 })
        if (chance (0.7f))
            parameters[(size_t) p] = std::min (parameters[(size_t) p], 0.05f);
    for (int slot = 0; slot < 12; ++slot)
        if (chance (0.5f))
        {
            const auto q = (size_t) slotParams[(size_t) slot];
            parameters[q] = (float) pick (15);
            parameters[q + 1] = (float) pick (24);
            parameters[q + 2] = unit (random) * 2.0f - 1.0f;
        }

    const auto total = (int64_t) (seconds * s.sampleRate);
    int64_t position = 0;
    int polyphony = 8, bendRange = 2, sharedVersion = 0;
    double tempo = 60.0 + 120.0 * unit (random), ppq = unit (random) * 16.0 - 4.0;
    bool hasPosition = chance (0.6f), playing = chance (0.7f);
    std::vector<std::pair<int, int>> held;
    while (position < total)
    {
        SessionBlock block;
        const int sizes[] { 1, 7, 64, 128, 333, 512, 1024 };
        block.size = (int) std::min<int64_t> (sizes[pick (7)], total - position);

        if (chance (0.3f))
            for (int n = 1 + pick (5); n > 0; --n)
            {
                const int param = pick (numParams);
                if (param != 75 || chance (0.2f))
                    parameters[(size_t) param] = randomValue (random, param);
            }
        if (chance (0.05f))
            parameters[94] = (float) pick (3);
        if (chance (0.05f))
            polyphony = 1 << pick (4);
        if (chance (0.05f))
            bendRange = pick (30) - 2;
        if (chance (0.03f))
            sharedVersion = pick (3);
        if (chance (0.05f))
            tempo = 60.0 + 120.0 * unit (random);
        if (chance (0.03f))
            hasPosition = ! hasPosition;
        if (chance (0.03f))
            playing = ! playing;
        block.parameters = parameters;
        block.polyphony = polyphony;
        block.bendRange = bendRange;
        block.sharedVersion = sharedVersion;
        block.panic = chance (0.01f);
        block.tempo = tempo;
        block.hasPosition = hasPosition;
        block.playing = playing;
        block.ppqPosition = ppq;
        if (playing)
            ppq += block.size / s.sampleRate * tempo / 60.0;

        const int eventCount = pick (block.size >= 64 ? 5 : 2);
        std::vector<int64_t> times;
        for (int e = 0; e < eventCount; ++e)
            times.push_back (position + pick (block.size));
        if (position == 0)
            times.push_back (0);
        std::sort (times.begin(), times.end());
        for (auto time : times)
        {
            const int channel = 1 + pick (2);
            const float kind = unit (random);
            juce::MidiMessage m;
            if (kind < 0.45f || held.empty())
            {
                const int note = 30 + pick (60);
                m = juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + pick (127)));
                held.push_back ({ channel, note });
            }
            else if (kind < 0.75f)
            {
                const auto i = (size_t) pick ((int) held.size());
                m = chance (0.2f) ? juce::MidiMessage::noteOn (held[i].first, held[i].second, (juce::uint8) 0)
                                  : juce::MidiMessage::noteOff (held[i].first, held[i].second);
                held.erase (held.begin() + (long) i);
            }
            else if (kind < 0.8f)
                m = juce::MidiMessage::controllerEvent (channel, 64, chance (0.5f) ? 127 : 0);
            else if (kind < 0.86f)
                m = juce::MidiMessage::pitchWheel (channel, pick (16384));
            else if (kind < 0.92f)
                m = juce::MidiMessage::controllerEvent (channel, 1, pick (128));
            else if (kind < 0.97f)
                m = juce::MidiMessage::channelPressureChange (channel, pick (128));
            else
            {
                m = juce::MidiMessage::controllerEvent (channel, chance (0.5f) ? 120 : 123, 0);
                held.clear();
            }
            s.events.push_back ({ time, m });
        }
        s.blocks.push_back (block);
        position += block.size;
    }
    return s;
}

/** Plays a random session through one rig: the same hand-over, in the same order, as the scenario player. */
template <typename Rig>
struct SessionPlayer
{
    const RandomSession& session;
    Rig& rig;
    int64_t position = 0;
    size_t nextEvent = 0;
    size_t nextBlock = 0;

    SessionPlayer (const RandomSession& s, Rig& r) : session (s), rig (r)
    {
        rig.snapshot = session.blocks.front().parameters;
        handOver (session.blocks.front());
        rig.prepare (session.sampleRate);
    }

    void handOver (const SessionBlock& block)
    {
        auto& main = rig.engines[0];
        rig.bankA = session.bankA;
        rig.bankB = session.bankB;
        const auto& shared = session.shared[(size_t) block.sharedVersion];
        for (int c = 0; c < 3; ++c)
        {
            main.breakpoints[c] = shared.contours[(size_t) c];
            main.lfoShapes[c] = shared.shapes[(size_t) c];
        }
        main.sequence = shared.sequence;
        for (int j = 0; j < 4; ++j)
            main.extraBanks[j] = session.extras[(size_t) j];
        main.tempo = block.tempo;
        main.hasPosition = block.hasPosition;
        main.playing = block.playing;
        if (block.hasPosition)
            main.ppqPosition = block.ppqPosition;
    }

    bool finished() const { return nextBlock >= session.blocks.size(); }

    /** Starts the next block and returns its size. */
    int beginBlock()
    {
        const auto& block = session.blocks[nextBlock++];
        rig.snapshot = block.parameters;
        handOver (block);
        rig.engines[0].configurePerformance (block.polyphony, block.bendRange);
        rig.sync();
        if (block.panic)
        {
            for (auto& engine : rig.engines)
                engine.panic();
            rig.fx.reset();
        }
        return block.size;
    }

    void renderSample()
    {
        while (nextEvent < session.events.size() && session.events[nextEvent].sample <= position)
            rig.midi (session.events[nextEvent++].message);
        rig.sample();
        ++position;
    }
};

/** Plays a random session through both engines in lock step and expects them equivalent; returns the loudest
    oversampled value, since a silent session proves nothing. `beforeBlock` may act on both rigs between blocks
    (it gets the position of the block about to start). */
inline float compareSession (const RandomSession& session,
                             const std::function<void (LockStep&, int64_t position)>& beforeBlock = {})
{
    LockStep run;
    SessionPlayer<ReferenceRig> reference (session, *run.reference);
    SessionPlayer<OptimisedRig> optimised (session, *run.optimised);
    juce::ScopedNoDenormals noDenormals;
    while (! reference.finished())
    {
        if (beforeBlock)
            beforeBlock (run, reference.position);
        const int size = reference.beginBlock();
        EXPECT_EQ (optimised.beginBlock(), size);
        run.renderBlock (reference, optimised, size);
    }
    run.expectEquivalent();
    return run.peak;
}
} // namespace tesk::testing
