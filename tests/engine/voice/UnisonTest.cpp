/*
 * Tests for tesk::Unison, which plays the main engine together with up to six extra layer engines.
 * The tests check the layer count the voices parameter picks, the per-layer tuning shifts, the
 * stereo panning, the crossfade after a count change or a panic, which parameter changes raise the
 * sequence generation, and that the pooled output stage matches each layer run alone. Each test
 * builds a heap-allocated Rig and follows its call order: prepare, then events through send (each
 * preceded by sync), then sample-by-sample rendering. Pitches are checked by reading single
 * frequencies from a windowed transform.
 */
#include <gtest/gtest.h>

#include "engine/voice/Unison.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Both Unison::prepare and the transform's phase use this rate, so frequencies read from the
// output match the engine's tuning.
constexpr double unisonRate = 48000.0;
constexpr tesk::Param voices = tesk::Unison::voicesParam;
constexpr tesk::Param detune = tesk::Unison::detuneParam;
constexpr tesk::Param spread = tesk::Unison::spreadParam;

/** Main engine plus the six layers: large, so always on the heap. */
struct Rig
{
    // Fills every parameter with its spec default and points each of the main engine's extra banks
    // at the shared factory bank.
    Rig()
    {
        // Assumes p has exactly as many entries as tesk::specs.
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = tesk::specs[i].defaultValue;
        // bank is declared before main, so it is already built when the constructor body runs and
        // bank.get() is valid here.
        for (auto*& extra : main.extraBanks)
            extra = bank.get();
    }

    // Sets the three unison parameters, then prepares and syncs, so the count and tunings are in
    // place before any note is played.
    void prepare (float unisonVoices, float detuneCents, float spreadAmount)
    {
        p[voices] = unisonVoices;
        p[detune] = detuneCents;
        p[spread] = spreadAmount;
        unison.prepare (main, p, unisonRate);
        unison.sync (main, p);
    }

    /** What the processor does for every event: sync, then every sounding layer, main engine first. */
    void send (const juce::MidiMessage& message)
    {
        unison.sync (main, p);
        // Only the first `count` layers get the event; silent layers keep whatever notes they
        // held.
        for (int k = 0; k < unison.count; ++k)
            unison.layer (main, k).midi (message);
    }

    void play (std::initializer_list<int> notes)
    {
        for (int note : notes)
            send (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    }

    // Appends to the vectors instead of replacing their contents, so callers record the size
    // before a render to find where it starts.
    void render (int numSamples, std::vector<float>& left, std::vector<float>& right)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // The spread target goes in every sample; eachLayerAlone below shows the unison moving
            // its own spread toward it by spreadCoefficient per sample.
            const auto out = unison.sample (main, *bank, *bank, p[spread]);
            left.push_back (out[0]);
            right.push_back (out[1]);
        }
    }

    std::shared_ptr<const tesk::Bank> bank = tesk::Bank::factory();
    tesk::Engine::ParameterValues p {};
    tesk::Engine main;
    tesk::Unison unison;
};

/** Amplitude of the component at exactly `hz`, from a single-frequency transform under a 4-term
    Blackman-Harris window: its side lobes (-92 dB) keep a neighbour more than 4 bins away out of the reading. */
double windowedAmplitudeAt (const std::vector<float>& x, size_t from, size_t length, double hz)
{
    // windowSum normalises the window's gain, so the reading does not depend on the segment
    // length.
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < length; ++i)
    {
        const double t = 2.0 * M_PI * (double) i / (double) length;
        const double w = 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2.0 * t) - 0.01168 * std::cos (3.0 * t);
        // The phase counts from the segment start at the engine rate, so `hz` does not need to
        // fall on a transform bin.
        const double phase = 2.0 * M_PI * hz * (double) i / unisonRate;
        re += w * x[from + i] * std::cos (phase);
        im -= w * x[from + i] * std::sin (phase);
        windowSum += w;
    }
    // A sine of amplitude A at exactly `hz` sums to about A·windowSum/2 in magnitude, so doubling
    // and dividing by windowSum returns A; for example, 0.1 in gives 0.1 out.
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

// Fractional notes give cent offsets; for example, note 108 gives about 4186 Hz, and 108.12 sits
// 12 cents above it.
double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }
} // namespace

TEST (Unison, CountFollowsTheVoicesParameterByThresholds)
{
    // Each pair is {parameter value, expected count}: below 0.5 gives one layer, below 1.5 gives
    // two, anything higher gives seven, and negative values also give one.
    const std::pair<float, int> cases[] { { 0.0f, 1 }, { 0.49f, 1 }, { 0.5f, 2 }, { 1.0f, 2 }, { 1.49f, 2 },
                                          { 1.5f, 7 }, { 2.0f, 7 }, { -3.0f, 1 } };
    for (const auto& [value, count] : cases)
        EXPECT_EQ (tesk::Unison::countFor (value), count) << value;
}

TEST (Unison, SevenUndetunedUnspreadLayersSoundExactlyLikeOne)
{
    auto one = std::make_unique<Rig>();
    auto seven = std::make_unique<Rig>();
    one->prepare (0.0f, 0.0f, 0.0f);
    seven->prepare (2.0f, 0.0f, 0.0f);
    ASSERT_EQ (one->unison.count, 1);
    ASSERT_EQ (seven->unison.count, 7);
    one->play ({ 48, 55, 64 });
    seven->play ({ 48, 55, 64 });

    std::vector<float> l1, r1, l7, r7;
    one->render (4800, l1, r1);
    seven->render (4800, l7, r7);
    float peak = 0.0f, worst = 0.0f;
    for (size_t i = 0; i < l1.size(); ++i)
    {
        peak = std::max (peak, std::abs (l1[i]));
        worst = std::max ({ worst, std::abs (l1[i] - l7[i]), std::abs (r1[i] - r7[i]) });
        // With spread 0, each sample must be identical on both channels.
        ASSERT_EQ (l1[i], r1[i]);
    }
    EXPECT_GT (peak, 0.05f);
    EXPECT_LT (worst, 1e-6f) << "sum over 7.4 in float rounds at the 1e-7 level";
}

TEST (Unison, TwoLayersPlayTheDetunedPairAndAverageIt)
{
    auto rig = std::make_unique<Rig>();
    // Voices 1.0 selects two layers; 12 cents of detune moves parameter 6 by ∓0.12 semitones
    // between the main engine and the layer.
    rig->prepare (1.0f, 12.0f, 0.0f);
    ASSERT_EQ (rig->unison.count, 2);
    // The main engine goes down, the layer up; the written tuning stays in the snapshot.
    EXPECT_NEAR (rig->main.parameters[6], -0.12f, 1e-6f);
    EXPECT_NEAR (rig->unison.engines[0].parameters[6], 0.12f, 1e-6f);
    EXPECT_TRUE (rig->main.unisonActive && rig->unison.engines[0].unisonActive);

    // At 4186 Hz the pair lies 58 Hz apart: 8192 samples resolve it, and the written pitch between them
    // is a dip.
    const int note = 108;
    constexpr size_t from = 2400, length = 8192;
    rig->play ({ note });
    std::vector<float> left, right;
    rig->render ((int) (from + length), left, right);
    EXPECT_EQ (left, right) << "no spread: both channels carry the average";

    // The two pitches are about 29 Hz either side of 4186 Hz. With a bin of 48000/8192 ≈ 5.9 Hz,
    // each is about 5 bins from the centre, outside the window's main lobe.
    const double low = noteHz (note - 0.12), high = noteHz (note + 0.12), centre = noteHz (note);
    const double atLow = windowedAmplitudeAt (left, from, length, low);
    const double atHigh = windowedAmplitudeAt (left, from, length, high);
    EXPECT_NEAR (atLow / atHigh, 1.0, 0.02);
    EXPECT_GT (atLow, 0.05);
    // The written pitch and ±40 cents fall between or beside the pair, so these readings must stay
    // under 1% of the pair's level.
    for (double cents : { -40.0, 0.0, 40.0 })
        EXPECT_LT (windowedAmplitudeAt (left, from, length, centre * std::pow (2.0, cents / 1200.0)), atLow * 0.01) << cents;

    // Each layer carries half the level of the same note played by one layer.
    auto single = std::make_unique<Rig>();
    single->prepare (0.0f, 12.0f, 0.0f);
    single->play ({ note });
    std::vector<float> l1, r1;
    single->render ((int) (from + length), l1, r1);
    // With two layers the mix divides by a gain sum of 2, so each partial carries half of what one
    // layer playing the same note gives.
    EXPECT_NEAR (atLow / windowedAmplitudeAt (l1, from, length, centre), 0.5, 0.01);
}

TEST (Unison, FullSpreadPansTheSevenLayersLinearly)
{
    // 50 cents of detune gives every layer its own frequency (at 4186 Hz at least 32 Hz apart), so each
    // layer's share of each channel can be read off the spectrum.
    auto rig = std::make_unique<Rig>();
    // At 50 cents the shift in semitones for layer k is sevenOffsets[k] times 0.5, which is the
    // frequency each reading below uses.
    rig->prepare (2.0f, 50.0f, 1.0f);
    const int note = 108;
    constexpr size_t from = 2400, length = 8192;
    rig->play ({ note });
    std::vector<float> left, right;
    rig->render ((int) (from + length), left, right);

    // Left weights from the mix at spread 1: the main engine gets 1+1 = 2; layers 1–6 get g·(1−q)
    // with q = k/3−1, giving 5/3, 4/3, the centre gain taken as 1.4, 2/3, 1/3 and 0. The right
    // channel uses the same table in mirror order.
    const double weightsLeft[7] { 2.0, 5.0 / 3.0, 4.0 / 3.0, 1.4, 2.0 / 3.0, 1.0 / 3.0, 0.0 };
    // The reading at the written pitch is the centre layer's. Dividing by it removes the common
    // level and the gain sum from every ratio.
    const double centreLeft = windowedAmplitudeAt (left, from, length, noteHz (note));
    ASSERT_GT (centreLeft, 0.01);
    for (int k = 0; k < 7; ++k)
    {
        const double hz = noteHz (note + tesk::Unison::sevenOffsets[k] * 0.5);
        const double l = windowedAmplitudeAt (left, from, length, hz);
        const double r = windowedAmplitudeAt (right, from, length, hz);
        // Relative to the centre layer (1.4 on both sides); leakage keeps "zero" a little above zero.
        EXPECT_NEAR (l / centreLeft, weightsLeft[k] / 1.4, 0.01) << "layer " << k << " left";
        EXPECT_NEAR (r / centreLeft, weightsLeft[6 - k] / 1.4, 0.01) << "layer " << k << " right";
    }
}

TEST (Unison, TuningsAreOffsetPerLayerAndClamped)
{
    auto rig = std::make_unique<Rig>();
    // These six parameters are the tunings the unison shifts. Setting them near the ±24 limit
    // forces the larger shifts to clamp.
    const tesk::Param tunes[] { 6, 14, 103, 112, 121, 130 };
    for (auto t : tunes)
        rig->p[(size_t) t] = 23.8f;
    // A value near the lower limit checks the clamp downward as well, on the layers shifted down.
    rig->p[14] = -23.9f;
    rig->prepare (2.0f, 50.0f, 0.3f);
    for (int k = 0; k < 7; ++k)
    {
        const auto& layer = rig->unison.layer (rig->main, k);
        const float shift = tesk::Unison::sevenOffsets[k] * 0.5f;
        for (auto t : tunes)
        {
            // Each tuning is the written value plus the layer's shift, clamped to [−24, 24].
            const float expected = std::clamp (rig->p[(size_t) t] + shift, -24.0f, 24.0f);
            EXPECT_NEAR (layer.parameters[(size_t) t], expected, 1e-5f) << "layer " << k << " param " << t;
        }
        EXPECT_EQ (layer.parameters[0], rig->p[0]) << "nothing else moves";
    }
    // Layer 6 (engines[5]) is shifted up from 23.8 and clamps at 24; the main engine is shifted
    // down from −23.9 and clamps at −24.
    EXPECT_EQ (rig->unison.engines[5].parameters[6], 24.0f);
    EXPECT_EQ (rig->main.parameters[14], -24.0f);

    // One layer: the main engine plays the tuning exactly as written, mono, whatever the detune and spread.
    auto mono = std::make_unique<Rig>();
    mono->p[6] = 7.25f;
    // With one layer, detune and spread are ignored: the tuning stays as written and the output is
    // mono.
    mono->prepare (0.0f, 50.0f, 1.0f);
    EXPECT_EQ (mono->main.parameters[6], 7.25f);
    EXPECT_FALSE (mono->main.unisonActive);
    mono->play ({ 60 });
    std::vector<float> left, right;
    mono->render (4800, left, right);
    EXPECT_EQ (left, right);
}

TEST (Unison, ACountChangeJoinsCopiesOfTheMainEngineAndCrossfades)
{
    auto rig = std::make_unique<Rig>();
    rig->prepare (0.0f, 20.0f, 0.5f);
    // 0.003 s × 48000 = 144 samples.
    EXPECT_EQ (rig->unison.fadeLength, 144) << "3 ms at 48 kHz";
    rig->play ({ 48, 52, 55 });
    std::vector<float> left, right;
    rig->render (4800, left, right);

    // Jumps from one layer to seven with no event in between; the next sync must copy the main
    // engine into the new layers.
    rig->p[voices] = 2.0f;
    rig->unison.sync (rig->main, rig->p);
    ASSERT_EQ (rig->unison.count, 7);
    // Every joining layer must match the main engine's notes, envelope stages and oscillator
    // phases, so all layers start in step.
    for (int k = 1; k < 7; ++k)
    {
        const auto& layer = rig->unison.engines[k - 1];
        for (int v = 0; v < tesk::Engine::numVoices; ++v)
        {
            EXPECT_EQ (layer.voices[v].note, rig->main.voices[v].note);
            EXPECT_EQ (layer.voices[v].ampEnvelope.stage, rig->main.voices[v].ampEnvelope.stage);
            EXPECT_EQ (layer.pairState.phaseA[v], rig->main.pairState.phaseA[v]);
        }
    }

    const float before[2] { left.back(), right.back() };
    const size_t at = left.size();
    rig->render (480, left, right);
    // On the first faded sample fadeRemaining equals fadeLength, so the weight is 1 and the output
    // is exactly fadeFrom.
    EXPECT_EQ (left[at], before[0]) << "the fade starts from the last single-layer value";
    EXPECT_EQ (right[at], before[1]);
    // 480 samples is more than the 144-sample fade, so the fade has finished.
    EXPECT_EQ (rig->unison.fadeRemaining, 0);

    float steadyStep = 0.0f, fadeStep = 0.0f;
    for (size_t i = 1; i < at; ++i)
        steadyStep = std::max (steadyStep, std::abs (left[i] - left[i - 1]));
    for (size_t i = at; i < at + 200; ++i)
        fadeStep = std::max ({ fadeStep, std::abs (left[i] - left[i - 1]), std::abs (right[i] - right[i - 1]) });
    // The largest step during the fade must stay within 1.5 times the largest step in the steady
    // part before it.
    EXPECT_LT (fadeStep, steadyStep * 1.5f) << "no step at the change";

    // Leaving layers keep their state; rejoining overwrites them with a fresh copy.
    rig->p[voices] = 1.0f;
    rig->unison.sync (rig->main, rig->p);
    EXPECT_EQ (rig->unison.count, 2);
    // Dropping from seven layers to two starts a new full-length fade.
    EXPECT_EQ (rig->unison.fadeRemaining, rig->unison.fadeLength);
}

TEST (Unison, PanicFadesFromTheLastOutputAndSilencesEveryEngine)
{
    auto rig = std::make_unique<Rig>();
    rig->prepare (2.0f, 10.0f, 1.0f);
    rig->play ({ 60, 67 });
    std::vector<float> left, right;
    rig->render (2400, left, right);
    rig->p[voices] = 1.0f; // layers 2-6 stop sounding but still hold notes
    rig->unison.sync (rig->main, rig->p);
    rig->render (480, left, right);

    // Panic takes the last output as the fade start and zeroes the envelope stage of all seven
    // layers, including the five that are silent.
    rig->unison.panic (rig->main);
    EXPECT_EQ (rig->unison.fadeRemaining, rig->unison.fadeLength);
    EXPECT_EQ (rig->unison.fadeFrom[0], left.back());
    EXPECT_EQ (rig->unison.fadeFrom[1], right.back());
    for (int k = 0; k < 7; ++k)
        for (const auto& voice : rig->unison.layer (rig->main, k).voices)
            EXPECT_EQ (voice.ampEnvelope.stage, 0) << "layer " << k;

    const size_t at = left.size();
    rig->render (960, left, right);
    EXPECT_EQ (left[at], rig->unison.fadeFrom[0]);
    // From 144 samples of fade plus 64 more until the end, both channels must stay under 1e-4
    // combined.
    for (size_t i = at + 144 + 64; i < left.size(); ++i)
        ASSERT_LT (std::abs (left[i]) + std::abs (right[i]), 1e-4f) << i;
}

TEST (Unison, OnlyASequenceChangeRaisesTheSequenceGeneration)
{
    auto rig = std::make_unique<Rig>();
    rig->prepare (1.0f, 5.0f, 0.0f);
    // Watches the main engine, layer 1 (sounding with two layers) and layer 4 (silent).
    auto generations = [&] {
        return std::array { rig->main.sequenceGeneration, rig->unison.engines[0].sequenceGeneration,
                            rig->unison.engines[3].sequenceGeneration };
    };
    struct Case
    {
        const char* what;
        tesk::Param param;
        float value;
        uint64_t raise;
    };
    // Parameters 190, 89 and 272 count as sequence changes; 290 and 273 do not. Writing the same
    // value again raises nothing, but NaN never compares equal to itself, so writing it again
    // raises the generation again.
    const Case cases[] {
        { "a gate", 190, 0.0f, 1 },          { "the same gate again", 190, 0.0f, 0 },
        { "the step count", 89, 5.0f, 1 },   { "a tie", 272, 1.0f, 1 },
        { "the cutoff", 290, 1000.0f, 0 },   { "just past the sequence", 273, 0.7f, 0 },
        { "a NaN", 200, NAN, 1 },            { "the NaN again", 200, NAN, 1 },
    };
    for (const auto& c : cases)
    {
        const auto before = generations();
        rig->p[(size_t) c.param] = c.value;
        rig->unison.sync (rig->main, rig->p);
        const auto after = generations();
        EXPECT_EQ (after[0], before[0] + c.raise) << c.what;
        EXPECT_EQ (after[1], before[1] + c.raise) << c.what;
        // Layer 4 is outside the count, so sync must leave its generation unchanged.
        EXPECT_EQ (after[2], before[2]) << c.what << ": a silent layer is not touched";
    }
}

namespace
{
/** The unison's mix with every layer through its own output stage (decimation, DC blocker, gain), the way
    the pooled layers' shared stage must sound to within float rounding. */
std::array<float, 2> eachLayerAlone (Rig& rig)
{
    auto& u = rig.unison;
    // Turns pooling off, so each engine runs its own output stage inside sample().
    for (auto& e : u.engines)
        e.outputPooled = false;
    // Applies the same one-pole smoothing of the spread as the unison, once per sample, before
    // mixing.
    u.spread += (rig.p[spread] - u.spread) * u.spreadCoefficient;
    const float s0 = rig.main.sample (*rig.bank, *rig.bank, nullptr);
    std::array<float, 2> out { s0, s0 };
    if (u.count >= 2)
    {
        // The main engine pans with weights 1±spread and adds 1 to the gain sum.
        float left = s0 * (1.0f + u.spread), right = s0 * (1.0f - u.spread), gainSum = 1.0f;
        for (int k = 1; k < u.count; ++k)
        {
            const float sk = u.engines[k - 1].sample (*rig.bank, *rig.bank, &rig.main);
            const float g = (u.count == 7 && k == 3) ? tesk::Unison::centreGain : 1.0f;
            // With two layers, the added layer pans fully against the main engine. With seven,
            // k/3−1 runs from −2/3 through 0 at the centre to 1.
            const float q = (u.count == 2 ? 1.0f : (float) k / 3.0f - 1.0f) * u.spread;
            left += g * sk * (1.0f - q);
            right += g * sk * (1.0f + q);
            gainSum += g;
        }
        // Dividing by the gain sum keeps the level of an unspread, undetuned mix equal to that of
        // one layer.
        out = { left / gainSum, right / gainSum };
    }
    if (u.fadeRemaining > 0)
    {
        // The weight falls from 1 on the first faded sample to 1/fadeLength on the last;
        // fadeRemaining is decremented after it is read.
        const float w = (float) u.fadeRemaining / (float) u.fadeLength;
        --u.fadeRemaining;
        out[0] = out[0] * (1.0f - w) + u.fadeFrom[0] * w;
        out[1] = out[1] * (1.0f - w) + u.fadeFrom[1] * w;
    }
    // Stores the output so that a later count change or panic fades from it.
    u.lastOutput[0] = out[0];
    u.lastOutput[1] = out[1];
    return out;
}
} // namespace

TEST (Unison, PooledLayersSoundAsEachLayerDecimatedAlone)
{
    // Two rigs take the same events; one mixes through the pool, the other decimates every layer alone.
    auto pooled = std::make_unique<Rig>();
    auto alone = std::make_unique<Rig>();
    struct Step
    {
        const char* what;
        int samples;
        std::function<void (Rig&)> apply;
    };
    // Builds a step action that writes one parameter.
    const auto set = [] (tesk::Param param, float value) { return [=] (Rig& r) { r.p[(size_t) param] = value; }; };
    const Step steps[] {
        { "seven from the start", 3000, [] (Rig& r) { r.play ({ 48, 55, 64, 71 }); } },
        { "the spread swings", 2000, set (spread, -0.8f) },
        { "two layers", 1500, set (voices, 1.0f) },
        { "seven joining two", 3000, set (voices, 2.0f) },
        { "a new note and detune", 2000, [] (Rig& r) { r.p[detune] = 35.0f; r.play ({ 60 }); } },
        { "panic, then notes", 2500, [] (Rig& r) { r.unison.panic (r.main); r.play ({ 40, 52 }); } },
        { "one layer", 1500, set (voices, 0.0f) },
        { "seven joining one", 3000, set (voices, 2.0f) },
        { "a bad value from every layer's voices", 3000,
          [] (Rig& r) {
              for (int k = 0; k < 7; ++k)
              {
                  auto& e = r.unison.layer (r.main, k);
                  // The ring has 263 slots mirrored at +263, and both copies are written.
                  // (write+262)%263 is the slot written last; for example, a write position of 0
                  // gives 262.
                  const int newest = (e.decimationWrite + 262) % 263;
                  e.decimationHistory[newest] = e.decimationHistory[newest + 263] = NAN;
              }
              // The pool took the layers' last step already.
              const int newest = (r.unison.engines[1].decimationWrite + 262) % 263;
              // Uses layer 1's write position for the pooled rings too, which assumes the pool
              // writes in step with the layers.
              for (auto& ring : r.unison.pooledHistory)
                  ring[newest] = ring[newest + 263] = NAN;
          } },
    };
    pooled->prepare (2.0f, 20.0f, 0.6f);
    alone->prepare (2.0f, 20.0f, 0.6f);
    for (const auto& step : steps)
    {
        // Both rigs get the same action, then sync, in the same order send uses.
        step.apply (*pooled);
        step.apply (*alone);
        pooled->unison.sync (pooled->main, pooled->p);
        alone->unison.sync (alone->main, alone->p);
        float peak = 0.0f, worst = 0.0f;
        for (int i = 0; i < step.samples; ++i)
        {
            const auto expected = eachLayerAlone (*alone);
            const auto got = pooled->unison.sample (pooled->main, *pooled->bank, *pooled->bank, pooled->p[spread]);
            for (int c = 0; c < 2; ++c)
            {
                peak = std::max (peak, std::abs (expected[(size_t) c]));
                worst = std::max (worst, std::abs (got[(size_t) c] - expected[(size_t) c]));
            }
        }
        EXPECT_LT (worst, 1e-6f) << step.what;
        // Only steps longer than 1000 samples are required to be audible.
        if (step.samples > 1000)
        {
            EXPECT_GT (peak, 0.02f) << step.what << ": the comparison hears sound";
        }
    }
}
