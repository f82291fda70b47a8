// Modulation sources and routes: LFO playback modes and contours, the sequencer's order, swing, gates,
// ties, probability and quantisation, transport following, and routes measured in their target's units.

#include <gtest/gtest.h>

#include <random>

#include "engine/support/EngineTestSupport.h"
#include "engine/voice/ModulationSources.h"

namespace tesk::testing
{
namespace
{
constexpr double modulationRate = 48000.0;

void setRoute (Engine& engine, int slot, int source, int destination, float depth)
{
    // Slots here count from 1, so slot 1 reads the first entry of slotParams; each slot holds
    // three consecutive parameters (source, destination, depth) starting at that index.
    const auto q = (size_t) slotParams[(size_t) (slot - 1)];
    engine.parameters[q] = (float) source;
    engine.parameters[q + 1] = (float) destination;
    engine.parameters[q + 2] = depth;
}

// Destination numbers as the routes store them, used as the second of a slot's three values.
constexpr int destinationScan = 0, destinationTune = 15, destinationLevel = 17, destinationLfo1Rate = 21;

/** Renders sample by sample, calling `probe` after each sample. */
template <typename Probe>
void renderProbing (Engine& engine, int samples, const std::vector<TimedMessage>& messages, Probe&& probe)
{
    // Messages must be sorted by sample: each one whose sample is at or before i reaches the
    // engine before sample i renders, so several at sample 0 all land before the first sample.
    juce::ScopedNoDenormals noDenormals;
    size_t next = 0;
    for (int i = 0; i < samples; ++i)
    {
        while (next < messages.size() && messages[next].sample <= i)
            engine.midi (messages[next++].message);
        engine.sample (basicBank(), basicBank(), nullptr);
        probe (i);
    }
}

// Direction 0 plays forward, 1 backward and 2 back and forth without repeating the end steps (4
// steps: 0 1 2 3 2 1 0); one step gives 0 in every direction. Negative counters wrap as positive
// ones do: forward from -3 with 4 steps starts on step 1.
TEST (ModulationSources, SequencerStepOrderFollowsTheDirection)
{
    struct Case
    {
        int steps;
        int direction;
        int64_t firstCounter;
        std::vector<int> expected;
    };
    const Case cases[] {
        { 4, 0, 0, { 0, 1, 2, 3, 0, 1 } },
        { 4, 1, 0, { 3, 2, 1, 0, 3, 2 } },
        { 4, 2, 0, { 0, 1, 2, 3, 2, 1, 0, 1, 2 } },
        { 2, 2, 0, { 0, 1, 0, 1 } },
        { 1, 0, 0, { 0, 0, 0 } },
        { 1, 1, 0, { 0, 0, 0 } },
        { 1, 2, 0, { 0, 0, 0 } },
        { 1, 3, 0, { 0, 0, 0 } },
        { 4, 0, -3, { 1, 2, 3, 0 } },     // counters before zero (pre-roll) wrap the same way
        { 4, 1, -2, { 1, 0, 3 } },
        { 4, 2, -2, { 2, 1, 0, 1 } },
        { 4, 7, 0, { 0, 1, 2, 3 } },      // an unknown direction plays forward
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.steps << " steps, direction " << c.direction);
        // sequencerStepAt is called with consecutive counters, so each expected list is the order
        // heard step after step.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (sequencerStepAt (c.firstCounter + (int64_t) i, c.steps, c.direction), c.expected[i]) << "at " << i;
    }

    // Random order: a pure function of the counter, always a valid step, and not stuck on one step.
    std::vector<int> seen (16, 0);
    // A thousand counters over 16 steps average 62.5 draws per step; requiring more than 20 each
    // catches an order stuck on a few steps while leaving room for an uneven spread.
    for (int64_t k = -500; k < 500; ++k)
    {
        const int step = sequencerStepAt (k, 16, 3);
        ASSERT_GE (step, 0);
        ASSERT_LT (step, 16);
        EXPECT_EQ (step, sequencerStepAt (k, 16, 3));
        ++seen[(size_t) step];
    }
    for (int count : seen)
        EXPECT_GT (count, 20);
}

TEST (ModulationSources, DrawnShapesAndContoursReadAsDrawn)
{
    // Point i of the ramp is i/32, so point 31 is 31/32 and reading between points interpolates
    // linearly.
    MotionShape ramp {};
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 32.0f;
    struct ShapeCase
    {
        double phase;
        bool holdEnd;
        float expected;
    };
    // At phase 31.5/32 the read lies half way between point 31 (31/32) and point 0, giving 31/64;
    // with holdEnd the read gives point 31 at phase 0.2.
    const ShapeCase shapeCases[] {
        { 0.0, false, 0.0f }, { 0.25, false, 0.25f }, { 0.5 / 32.0, false, 0.5f / 32.0f },
        { 31.5 / 32.0, false, 31.0f / 64.0f },  // half way from point 31 back to point 0
        { 0.2, true, 31.0f / 32.0f },
    };
    for (const auto& c : shapeCases)
        EXPECT_NEAR (drawnShapeValue (ramp, c.phase, c.holdEnd), c.expected, 1e-6f) << c.phase;

    // Each point is x, y and a third value: 0 interpolates linearly, 1 bends towards the next
    // point as t^4, 2 holds y until the next point.
    Breakpoints contour;
    contour.enabled = true;
    contour.count = 5;
    contour.points[0] = { 0.0f, -1.0f, 0.0f };
    contour.points[1] = { 0.25f, 1.0f, 2.0f };   // holds 1 until the next point
    contour.points[2] = { 0.5f, 0.0f, 1.0f };    // t^4 towards the next point
    contour.points[3] = { 0.5f, 0.5f, 0.0f };    // two points at the same time: a jump
    contour.points[4] = { 1.0f, -0.5f, 0.0f };
    ASSERT_TRUE (contour.valid());
    struct ContourCase
    {
        float x;
        float expected;
    };
    // 0.125 lies half way along the straight segment from -1 to 1, giving 0; 0.4 is inside point
    // 1's hold; at 0.5 the later of the two equal-time points wins, giving 0.5; 0.75 is half way
    // from 0.5 to -0.5.
    const ContourCase contourCases[] {
        { 0.0f, -1.0f }, { 0.125f, 0.0f }, { 0.25f, 1.0f }, { 0.4f, 1.0f }, { 0.5f, 0.5f }, { 0.75f, 0.0f },
        { 1.0f, -0.5f },
    };
    for (const auto& c : contourCases)
    {
        // The last argument picks the binary search for ordered contours (true) or the linear
        // search (false); both must read the same.
        EXPECT_NEAR (contourValue (contour, c.x, true), c.expected, 1e-6f) << c.x;
        EXPECT_NEAR (contourValue (contour, c.x, false), c.expected, 1e-6f) << c.x;
    }

    // The binary search of ordered contours gives exactly what the linear search gives.
    std::mt19937 random (99u);
    for (int trial = 0; trial < 300; ++trial)
    {
        Breakpoints c;
        // Between 2 and 65 points with times on a grid of ninths of eighths, so equal times are
        // common and the searches must agree on which of the equal points wins.
        c.count = 2 + (int) (random() % 64);
        std::vector<float> xs ((size_t) c.count);
        for (auto& x : xs)
            x = (float) (random() % 9) / 8.0f; // many equal times
        std::sort (xs.begin(), xs.end());
        // The first and last times are forced to 0 and 1 so the contour spans the whole range, and
        // the sort keeps it ordered.
        xs.front() = 0.0f;
        xs.back() = 1.0f;
        for (int i = 0; i < c.count; ++i)
            c.points[(size_t) i] = { xs[(size_t) i], std::uniform_real_distribution<float> (-1, 1) (random),
                                     (random() % 3 == 0) ? 2.0f : std::uniform_real_distribution<float> (-1, 1) (random) };
        ASSERT_TRUE (contourOrdered (c));
        for (int i = 0; i <= 64; ++i)
        {
            const float x = (float) i / 64.0f;
            // Exact equality rather than a tolerance: the two searches must pick the same segment,
            // not merely close values.
            ASSERT_EQ (contourValue (c, x, true), contourValue (c, x, false));
        }
    }
}

// One run of consecutive samples during which engine.sequencerStep stayed the same.
struct StepObservation
{
    int step;
    int lengthSamples;
    float value;          // the value while the gate is open
    int openSamples;      // how long the gate stays open within the step
};

/** Plays the sequencer alone for `samples` and returns the runs of `sequencerStep` with their gate times. */
std::vector<StepObservation> observeSequencer (Engine& engine, int samples)
{
    std::vector<StepObservation> runs;
    // A run starts whenever the step number differs from the last run's, and a sample counts as
    // gate open when voice 0's sequencer value is not zero, so a step whose value is 0 would read
    // as closed.
    renderProbing (engine, samples, { noteOnAt (0, 60) }, [&] (int)
    {
        const float value = engine.voices[0].sequencerValue;
        if (runs.empty() || runs.back().step != engine.sequencerStep)
            runs.push_back ({ engine.sequencerStep, 0, 0.0f, 0 });
        auto& run = runs.back();
        ++run.lengthSamples;
        if (value != 0.0f)
        {
            run.value = value;
            ++run.openSamples;
        }
    });
    return runs;
}

TEST (ModulationSources, SequencerSwingGatesTiesAndProbability)
{
    struct Case
    {
        const char* name;
        float swing;
        std::array<float, 4> ties;
        std::array<float, 4> chances;
        std::vector<StepObservation> expected; // two cycles of four steps
    };
    // Lengths in samples at 120 bpm with 1/16 steps (6000 samples per step); played at 480 bpm, a quarter
    // of that, to keep the render short. Every gate 0.5.
    const Case cases[] {
        { "plain", 0.0f, { 0, 0, 0, 0 }, { 1, 1, 1, 1 },
          { { 0, 6000, 0.3f, 3000 }, { 1, 6000, 0.6f, 3000 }, { 2, 6000, 0.9f, 3000 }, { 3, 6000, 0.1f, 3000 },
            { 0, 6000, 0.3f, 3000 } } },
        { "swing 0.5 splits pairs 1.5 : 0.5", 0.5f, { 0, 0, 0, 0 }, { 1, 1, 1, 1 },
          { { 0, 9000, 0.3f, 4500 }, { 1, 3000, 0.6f, 1500 }, { 2, 9000, 0.9f, 4500 }, { 3, 3000, 0.1f, 1500 },
            { 0, 9000, 0.3f, 4500 } } },
        { "ties on steps 1 and 2 hold step 1 without a gap", 0.0f, { 1, 1, 0, 0 }, { 1, 1, 1, 1 },
          { { 0, 6000, 0.3f, 6000 }, { 1, 6000, 0.3f, 6000 }, { 2, 6000, 0.3f, 6000 }, { 3, 6000, 0.1f, 3000 },
            { 0, 6000, 0.3f, 6000 } } },
        { "the first step's probability decides the tied chain", 0.0f, { 1, 1, 0, 0 }, { 0, 1, 1, 1 },
          { { 0, 6000, 0.0f, 0 }, { 1, 6000, 0.0f, 0 }, { 2, 6000, 0.0f, 0 }, { 3, 6000, 0.1f, 3000 },
            { 0, 6000, 0.0f, 0 } } },
        { "a tie never reaches back past the cycle start", 0.0f, { 0, 0, 0, 1 }, { 1, 1, 1, 1 },
          { { 0, 6000, 0.3f, 3000 }, { 1, 6000, 0.6f, 3000 }, { 2, 6000, 0.9f, 3000 }, { 3, 6000, 0.1f, 6000 },
            { 0, 6000, 0.3f, 3000 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (modulationRate);
        auto& p = engine->parameters;
        // At 480 bpm a 1/16 step is a quarter of the 6000 samples it lasts at 120 bpm: 1500
        // samples.
        p[89] = 4;          // steps
        p[90] = 7;          // 1/16
        p[176] = c.swing;
        for (int i = 0; i < 4; ++i)
        {
            p[(size_t) (177 + i)] = 0.5f;
            p[(size_t) (209 + i)] = c.chances[(size_t) i];
            p[(size_t) (241 + i)] = c.ties[(size_t) i];
        }
        // The four step values are the ones the expected runs carry while their gates are open.
        engine->sequence = { 0.3f, 0.6f, 0.9f, 0.1f };
        engine->prepare (modulationRate);
        engine->tempo = 480.0;

        // 36000 samples at 120 bpm, divided by 4 for 480 bpm: 9000 samples, enough for the five
        // expected runs even where swing makes the first step 2250 samples long.
        const auto runs = observeSequencer (*engine, (6000 * 4 + 6000 * 4 / 2) / 4);
        ASSERT_GE (runs.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (runs[i].step, c.expected[i].step);
            // The last run may be cut short by the end of the render, so its length is checked
            // only when another run follows it.
            if (i + 1 < runs.size())
            {
                // Expected lengths are given at 120 bpm; dividing by 4 scales them to 480 bpm,
                // with one sample of slack for rounding.
                EXPECT_NEAR (runs[i].lengthSamples, c.expected[i].lengthSamples / 4, 1);
            }
            EXPECT_FLOAT_EQ (runs[i].value, c.expected[i].value);
            EXPECT_NEAR (runs[i].openSamples, c.expected[i].openSamples / 4, 1);
        }
    }
}

TEST (ModulationSources, ProbabilityDecidesAlikeForEveryVoiceAndLayer)
{
    auto configure = [] (Engine& engine)
    {
        // 48000 samples per second at 480 bpm is 6000 samples per beat; eight 1/32 steps per beat
        // gives 750.
        engine.parameters[90] = 8; // 1/32 at 480 bpm: 750 samples per step
        for (int i = 0; i < 32; ++i)
            engine.parameters[(size_t) (209 + i)] = 0.5f;
        // Every step's value is 1, so a sampled value above 0.5 means the step's gate was open
        // rather than skipped by its 0.5 chance.
        engine.sequence.fill (1.0f);
        engine.prepare (modulationRate);
        engine.tempo = 480.0;
    };
    auto first = makeEngine (modulationRate);
    auto second = makeEngine (modulationRate);
    configure (*first);
    configure (*second);
    // Set after prepare, the second engine differs from the first in parameters[6] as well as in
    // its note and velocity.
    second->parameters[6] = 0.12f; // a detuned layer

    const int samples = underSanitizer ? 750 * 24 : 750 * 96;
    std::vector<float> a, b, c;
    const std::vector<TimedMessage> chord { noteOnAt (0, 60), noteOnAt (0, 67, 30) };
    renderProbing (*first, samples, chord, [&] (int)
    {
        a.push_back (first->voices[0].sequencerValue);
        b.push_back (first->voices[1].sequencerValue);
    });
    renderProbing (*second, samples, { noteOnAt (0, 48, 90) }, [&] (int) { c.push_back (second->voices[0].sequencerValue); });

    // Two voices of one engine with different notes and velocities, and a voice of another engine,
    // must see the same open and skipped steps sample for sample.
    EXPECT_EQ (a, b);
    EXPECT_EQ (a, c);
    int open = 0;
    // Reading at sample 375 of each 750-sample step checks the middle of every step once.
    for (size_t i = 375; i < a.size(); i += 750)
        open += a[i] > 0.5f ? 1 : 0;
    // With a 0.5 chance per step the fraction should sit near one half; 0.2 and 0.8 leave room for
    // a run of draws without letting every step pass or fail.
    const double fraction = open / (double) (a.size() / 750);
    EXPECT_GT (fraction, 0.2);
    EXPECT_LT (fraction, 0.8);
}

TEST (ModulationSources, RoutesMoveTheirTargetInItsOwnUnits)
{
    struct Case
    {
        const char* name;
        std::function<void (Engine&)> setUp;
        Param target;
        float expectedOffset;
    };
    // Builds a set-up that routes the sequencer at full depth into A's tune, with quantise mode
    // `quantise` and first step value `stepValue`.
    auto sequencerToTune = [] (float stepValue, float quantise)
    {
        return [=] (Engine& e)
        {
            setRoute (e, 1, sourceSequencer, destinationTune, 1.0f);
            e.parameters[92] = quantise;
            e.sequence[0] = stepValue;
        };
    };
    // A tune route moves by 48 semitones per unit of step value at full depth: 0.1 gives 4.8
    // smooth, rounding to 5 in semitones and in minor, where 5 is in the scale; 0.125 gives 6,
    // which minor lacks, so the tie between 5 and 7 goes to 5.
    const Case cases[] {
        { "sequencer 0.1 smooth", sequencerToTune (0.1f, 0), 6, 4.8f },
        { "sequencer 0.1 semitone", sequencerToTune (0.1f, 1), 6, 5.0f },
        { "sequencer 0.1 minor", sequencerToTune (0.1f, 2), 6, 5.0f },
        { "sequencer 0.125 semitone", sequencerToTune (0.125f, 1), 6, 6.0f },
        { "sequencer 0.125 minor: 5 and 7 tie, the lower wins", sequencerToTune (0.125f, 2), 6, 5.0f },
        { "sequencer -0.1 minor", sequencerToTune (-0.1f, 2), 6, -5.0f },
        { "sequencer -0.0625 semitone rounds half away from zero", sequencerToTune (-0.0625f, 1), 6, -3.0f },
        { "velocity to A level clamps at its maximum",
          [] (Engine& e) { setRoute (e, 1, sourceVelocity, destinationLevel, 1.0f); }, 7, 0.2f },
        { "key tracking at note 90", [] (Engine& e) { setRoute (e, 1, sourceKeyTracking, destinationScan, 1.0f); }, 0, 0.5f },
        { "macro 1 down the filter cutoff",
          [] (Engine& e)
          {
              setRoute (e, 1, sourceMacro1, 0, -0.025f);
              e.parameters[331] = 1; // filter 1 cutoff
              e.parameters[49] = 1.0f;
          },
          290, -0.025f * 19980.0f },
        { "two routes to one target clamp in turn",
          [] (Engine& e)
          {
              // The clamp applies after each route in turn: +48 clamps to +24, then -12 leaves
              // +12, where summing before clamping would give +36 clamped to +24.
              setRoute (e, 1, sourceMacro1, destinationTune, 1.0f);    // +48, clamped to +24
              setRoute (e, 2, sourceMacro2, destinationTune, -0.25f);  // then -12
              e.parameters[49] = 1.0f;
              e.parameters[50] = 1.0f;
          },
          6, 12.0f },
        { "a muted route does nothing",
          [] (Engine& e)
          {
              setRoute (e, 1, sourceVelocity, destinationScan, 0.5f);
              e.parameters[163] = 1.0f;
          },
          0, 0.0f },
        { "mod wheel of the voice's channel", [] (Engine& e) { setRoute (e, 1, sourceModWheel, destinationScan, 1.0f); }, 0, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (modulationRate);
        engine->parameters[31] = engine->parameters[34] = 0.0f; // the default sound's two idle routes off
        c.setUp (*engine);
        engine->prepare (modulationRate);
        // Mod wheel at 127 on channel 1, then note 90 at velocity 127, so velocity and mod wheel
        // read at their full values.
        render (*engine, 2, { { 0, juce::MidiMessage::controllerEvent (1, 1, 127) }, noteOnAt (0, 90, 127) });
        // The route's effect is the displayed value minus the plain parameter value, in the
        // target's units; the tolerance scales with the size of the expected offset.
        EXPECT_NEAR (engine->displayValues[(size_t) c.target] - engine->values[(size_t) c.target], c.expectedOffset,
                     1e-4f * std::max (1.0f, std::abs (c.expectedOffset)));
    }
}

TEST (ModulationSources, LfoToTuneGivesATwoHertzVibratoOfTheRoutedDepth)
{
    auto engine = makeEngine (modulationRate);
    // At 48 semitones per unit, depth 1/48 gives a swing of one semitone either way.
    setRoute (*engine, 1, sourceLfo1, destinationTune, 1.0f / 48.0f); // +-1 semitone at LFO 1's default 2 Hz
    engine->prepare (modulationRate);
    const int samples = underSanitizer ? 48000 : 96000;
    // The first 4800 samples (0.1 s) are rendered but left out of the pitch track.
    const auto out = render (*engine, samples + 4800, { noteOnAt (0, 69, 127) });

    // Pitch track from the rising zero crossings, in semitones against A4, timed from the note-on.
    std::vector<double> times, semitones;
    double lastCrossing = -1.0;
    for (int i = 4800; i < (int) out.size(); ++i)
    {
        if (out[(size_t) i - 1] < 0.0f && out[(size_t) i] >= 0.0f)
        {
            // Linear interpolation between the two samples around the crossing places it at a
            // fraction of a sample.
            const double t = i - 1 + out[(size_t) i - 1] / (out[(size_t) i - 1] - out[(size_t) i]);
            if (lastCrossing > 0.0)
            {
                // Each period is timed at the midpoint of its two crossings; its frequency is the
                // rate over the period, and the pitch is measured against 440 Hz.
                times.push_back ((0.5 * (t + lastCrossing) - 32.0) / modulationRate);
                semitones.push_back (12.0 * std::log2 (modulationRate / (t - lastCrossing) / 440.0));
            }
            lastCrossing = t;
        }
    }
    ASSERT_GT (times.size(), 100u);

    // Least-squares fit of a 2 Hz sinusoid: its amplitude is the depth, and it must explain the track.
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (size_t i = 0; i < times.size(); ++i)
    {
        const double s = std::sin (2.0 * pi * 2.0 * times[i]), c = std::cos (2.0 * pi * 2.0 * times[i]);
        ss += s * s; sc += s * c; cc += c * c; ys += semitones[i] * s; yc += semitones[i] * c;
    }
    // Solves the 2×2 normal equations [ss sc; sc cc]·[a b] = [ys yc] by Cramer's rule; a weights
    // the sine and b the cosine.
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    EXPECT_NEAR (std::hypot (a, b), 1.0, 0.03);
    EXPECT_NEAR (a, 1.0, 0.05); // the voice's LFO starts at phase 0 with the note: a sine, not a cosine

    double residual = 0.0;
    for (size_t i = 0; i < times.size(); ++i)
    {
        const double fit = a * std::sin (2.0 * pi * 2.0 * times[i]) + b * std::cos (2.0 * pi * 2.0 * times[i]);
        residual += (semitones[i] - fit) * (semitones[i] - fit);
    }
    // The RMS distance between the track and the fitted sinusoid must stay under 0.03 semitones.
    EXPECT_LT (std::sqrt (residual / (double) times.size()), 0.03);
}

TEST (ModulationSources, OneShotLfoHoldsItsEnd)
{
    struct Case
    {
        const char* name;
        bool contour;
        float held;
    };
    // The held value of the drawn shape is sin(2π·31/32), point 31 of a sine drawn over 32 points.
    const Case cases[] { { "drawn shape holds point 31", false, (float) std::sin (2.0 * pi * 31.0 / 32.0) },
                         { "contour holds its value at x = 1", true, -0.7f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (modulationRate);
        engine->parameters[79] = 3;    // one shot
        engine->parameters[82] = 0.5f; // start half way
        if (c.contour)
        {
            engine->breakpoints[0].enabled = true;
            engine->breakpoints[0].points[0] = { 0.0f, 0.0f, 0.0f };
            engine->breakpoints[0].points[1] = { 1.0f, -0.7f, 0.0f };
        }
        engine->prepare (modulationRate);
        std::vector<float> levels;
        renderProbing (*engine, 24000, { noteOnAt (0, 60) }, [&] (int) { levels.push_back (engine->lfo1Level); });
        // 2 Hz from half way: the end of the cycle comes after 0.25 s (12000 samples).
        EXPECT_NE (levels[6000], c.held);
        // Checked every 500 samples from the end of the cycle onward, with exact equality: the
        // held value must not drift.
        for (size_t i = 12001; i < levels.size(); i += 500)
            EXPECT_EQ (levels[i], c.held) << i;
        // Zero tolerance: LFO 1's position must stop at exactly 1.
        EXPECT_NEAR (engine->sourcePositions[0], 1.0f, 0.0f);
    }
}

TEST (ModulationSources, TransportModesFollowTheHostPosition)
{
    struct Case
    {
        const char* name;
        float lfoClock;
        bool playing;
        double startPpq;
        bool followsHost; // position = frac (ppq / beats) at every sample
    };
    const Case cases[] {
        { "free rate ignores the host", 0, true, 1.3, false },
        { "tempo clock while playing", 4, true, 1.3, true },
        { "stopped host: stands still", 4, false, 1.3, true },
        { "pre-roll before bar one", 3, true, -3.3, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (modulationRate);
        engine->parameters[79] = 2;           // LFO 1 follows the transport
        // The beats used below for the expected position follow this: clock 4 is one beat,
        // anything else here two.
        engine->parameters[46] = c.lfoClock;  // 1 beat (4) or 2 beats (3)
        engine->parameters[93] = 1;           // the sequencer follows the transport too
        engine->parameters[90] = 7;           // 1/16
        engine->prepare (modulationRate);
        engine->tempo = 120.0;
        engine->hasPosition = true;
        engine->playing = c.playing;
        engine->ppqPosition = c.startPpq;
        // At 120 bpm and 48 kHz a beat is 24000 samples, so the expected position per step
        // advances by 1/(4·24000) of a beat while playing and stays at startPpq when stopped.
        const double beats = c.lfoClock == 4 ? 1.0 : 2.0;

        bool followed = true;
        bool engineClock = true;
        renderProbing (*engine, 12000, { noteOnAt (0, 60) }, [&] (int i)
        {
            // The last of the four steps of sample i ran at position ppq - one step.
            const double ppqNow = c.startPpq + (c.playing ? (i * 4.0 + 3.0) * 120.0 / (modulationRate * 4.0 * 60.0) : 0.0);
            const double expected = ppqNow / beats - std::floor (ppqNow / beats);
            followed = followed && std::abs (engine->sourcePositions[0] - expected) < 1e-5;
            // The free clock's position: 2 Hz from phase 0 at the note-on, read at the last of the
            // sample's four steps.
            const double engineExpected = std::fmod ((i * 4.0 + 3.0) * 2.0 / (modulationRate * 4.0), 1.0);
            engineClock = engineClock && std::abs (engine->sourcePositions[0] - engineExpected) < 1e-5;
            const int step = (int) std::floor (ppqNow / 0.25);
            // The sequencer follows the transport in every case, so its 1/16 step is the
            // quarter-beat index of the host position, wrapped into 16 steps even before bar one.
            EXPECT_EQ (engine->sequencerStep, (int) wrapIndex (step, 16)) << i;
        });
        // followed and engineClock exclude each other: a case either tracks the host at every
        // sample or runs its own 2 Hz clock.
        EXPECT_EQ (followed, c.followsHost);
        EXPECT_EQ (engineClock, ! c.followsHost);
    }
}

TEST (ModulationSources, RoutedLfoRateChangesOnlyTheFreeRate)
{
    struct Case
    {
        float clock;
        double expectedCycles; // in one second
    };
    // On the free rate, macro 1 at full with depth 0.5 adds half of 19.95 Hz to the 2 Hz rate;
    // under the tempo clock the route leaves the rate at 2 cycles per second.
    const Case cases[] { { 0, 2.0 + 0.5 * 19.95 }, { 4, 2.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clock);
        auto engine = makeEngine (modulationRate);
        setRoute (*engine, 1, sourceMacro1, destinationLfo1Rate, 0.5f);
        engine->parameters[49] = 1.0f;
        engine->parameters[46] = c.clock;
        engine->prepare (modulationRate);
        const int samples = underSanitizer ? 12000 : 48000;
        double cycles = 0.0;
        float last = 0.0f;
        renderProbing (*engine, samples, { noteOnAt (0, 60) }, [&] (int)
        {
            const float now = engine->sourcePositions[0];
            // Positions wrap from near 1 to near 0, so a drop adds the 1 it lost; the sum counts
            // whole and partial cycles.
            cycles += now >= last ? now - last : now + 1.0f - last;
            last = now;
        });
        EXPECT_NEAR (cycles, c.expectedCycles * samples / 48000.0, 0.01);
    }
}

TEST (ModulationSources, MutingARouteFadesItOut)
{
    auto engine = makeEngine (modulationRate);
    setRoute (*engine, 1, sourceVelocity, destinationScan, 0.5f);
    engine->prepare (modulationRate);
    render (*engine, 100, { noteOnAt (0, 60, 127) });
    ASSERT_NEAR (engine->displayValues[0] - engine->values[0], 0.5f, 1e-6f);

    engine->parameters[163] = 1.0f;
    std::vector<float> offsets;
    renderProbing (*engine, 4800, {}, [&] (int) { offsets.push_back (engine->displayValues[0] - engine->values[0]); });
    // One-pole of 5 ms: down to 1/e after 240 samples. In single precision the glide settles a few
    // hundred-thousandths below 1 (the step falls under half a unit in the last place), so the route fades
    // to about -100 dB rather than being dropped at 0.999999.
    EXPECT_NEAR (offsets[239] / 0.5f, std::exp (-1.0f), 0.01f);
    // 2400 samples is ten time constants, e^-10 ≈ 4.5e-5 of the start, under the 1e-4 bound.
    EXPECT_LT (offsets[2400] / 0.5f, 1e-4f);
    EXPECT_LT (offsets.back() / 0.5f, 2e-5f);
}
TEST (ModulationSources, UnisonLayersReuseTheLeadersModulationUnlessARouteIsTheirOwn)
{
    struct Case
    {
        const char* name;
        int destination;
        float fxDestination;
        bool shares;
    };
    // Routing the random hold to an effect parameter lets the layer share the leader's modulation;
    // routing it to A's scan, a voice value, makes the route the layer's own so it computes its
    // own.
    const Case cases[] {
        { "random hold to an effect parameter", 0, 20, true },   // reverb mix
        { "random hold to A scan", destinationScan, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto leader = makeEngine (modulationRate);
        setRoute (*leader, 3, sourceRandomHold, c.destination, 0.5f);
        leader->parameters[333] = c.fxDestination;
        leader->prepare (modulationRate);
        leader->unisonActive = true;
        // The layer starts as a copy of the prepared leader with unisonActive set, so both begin
        // in the same state.
        auto layer = std::make_unique<Engine> (*leader);
        // The layer's own attack differs: while it shares, it plays the leader's envelopes instead.
        layer->parameters[22] = 0.2f;
        layer->values.set (22, 0.2f);

        // Two overlapping notes and a release, so the envelopes move through attack, sustain and
        // release within the 3000 samples.
        const std::vector<TimedMessage> phrase { noteOnAt (0, 60), noteOnAt (100, 64), noteOffAt (2000, 60) };
        std::vector<float> lead, layered;
        juce::ScopedNoDenormals noDenormals;
        size_t next = 0;
        for (int i = 0; i < 3000; ++i)
        {
            while (next < phrase.size() && phrase[next].sample <= i)
            {
                leader->midi (phrase[next].message);
                layer->midi (phrase[next++].message);
            }
            lead.push_back (leader->sample (basicBank(), basicBank(), nullptr));
            // The layer renders with the leader passed as the engine whose modulation it may
            // reuse.
            layered.push_back (layer->sample (basicBank(), basicBank(), leader.get()));
        }
        EXPECT_EQ (layer->sharedModulationValid, c.shares);
        // Only a sharing layer plays the leader's envelopes; a layer computing its own uses its
        // 0.2 attack, so its output differs.
        EXPECT_EQ (lead == layered, c.shares);
        if (c.shares)
        {
            EXPECT_EQ (layer->voices[0].ampEnvelope.level, leader->voices[0].ampEnvelope.level);
        }
    }
}
} // namespace
} // namespace tesk::testing
