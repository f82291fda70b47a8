// The engine's sound measured as a listener or a host would: pitch, level, latency, block-size invariance,
// band-limiting, the output stage, structural fades and robustness under extreme settings.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/blocks/Decimation.h"
#include "engine/support/EngineTestSupport.h"

namespace tesk::testing
{
namespace
{
constexpr double renderRate = 48000.0;

/** One-frame bank holding a rising saw at 0.9 of full scale, built as the program builds computed banks.
    The band-limited copies of a full-scale saw overshoot 1 near the jump (Gibbs), and the oscillator's
    folder reflects anything beyond +-1 even at wavefold 0; 0.9 keeps the overshoot inside, so what is
    measured is the band-limiting itself. */
const Bank& singleSawBank()
{
    static const std::shared_ptr<Bank> bank = []
    {
        auto b = makeEmptyBank();
        b->frames = 1;
        for (int i = 0; i < Bank::frameSize; ++i)
            b->samples[0][i] = (float) (0.9 * (2.0 * i / Bank::frameSize - 1.0));
        b->build (true);
        return b;
    }();
    return *bank;
}

double toDb (double ratio) { return 20.0 * std::log10 (ratio); }

TEST (VoiceRender, DefaultSoundPlaysA440AtTheExpectedLevel)
{
    auto engine = makeEngine (renderRate);
    const int order = underSanitizer ? 13 : 15;
    const int settle = 14400; // 0.3 s: attack and decay are over, sustain 0.8
    const auto out = render (*engine, settle + (1 << order), { noteOnAt (0, 69, 127) });

    const auto magnitudes = spectrum (out, (size_t) settle, order);
    EXPECT_NEAR (peakFrequency (magnitudes, renderRate, order), 440.0, underSanitizer ? 0.5 : 0.1);

    // A level 0.8 x sustain 0.8 x velocity 1 x output gain -12 dB.
    const double expected = 0.8 * 0.8 * std::pow (10.0, -12.0 / 20.0);
    EXPECT_NEAR (peakAbs (out, (size_t) settle, out.size()), expected, expected * 0.005);
}

TEST (VoiceRender, PitchFollowsNoteBendAndTune)
{
    struct Case
    {
        const char* name;
        int note;
        int bendValue;  // 8192 is the centre
        int bendRange;
        float aTune;
        double expectedHz;
    };
    const Case cases[] {
        { "A3", 57, 8192, 2, 0.0f, 220.0 },
        { "tune +7", 69, 8192, 2, 7.0f, 440.0 * std::pow (2.0, 7.0 / 12.0) },
        { "tune -24", 69, 8192, 2, -24.0f, 110.0 },
        { "full bend up, range 2", 69, 16383, 2, 0.0f, 440.0 * std::pow (2.0, 2.0 * 8191.0 / 8192.0 / 12.0) },
        { "full bend down, range 12", 69, 0, 12, 0.0f, 220.0 },
        { "bend and tune add", 60, 12288, 4, 3.0f, 440.0 * std::pow (2.0, (60.0 + 2.0 + 3.0 - 69.0) / 12.0) },
    };
    const int order = underSanitizer ? 13 : 14;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (renderRate);
        engine->parameters[6] = c.aTune;
        engine->prepare (renderRate);
        engine->configurePerformance (8, c.bendRange);
        const auto out = render (*engine, 9600 + (1 << order),
                                 { { 0, juce::MidiMessage::pitchWheel (1, c.bendValue) }, noteOnAt (0, c.note) });
        const double measured = peakFrequency (spectrum (out, 9600, order), renderRate, order);
        EXPECT_NEAR (measured / c.expectedHz, 1.0, underSanitizer ? 2e-3 : 5e-4);
    }
}

TEST (VoiceRender, OutputIsSilentBeforeTheNoteAndCentredThirtyTwoSamplesAfterIt)
{
    constexpr int noteSample = 1000;
    auto engine = makeEngine (renderRate);
    const int window = underSanitizer ? 8192 : 32768;
    const int settle = noteSample + 14400;
    const auto out = render (*engine, settle + window, { noteOnAt (noteSample, 69, 127) }, 256);

    for (int i = 0; i < noteSample; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << "sample " << i;
    EXPECT_NE (out[(size_t) noteSample], 0.0f);

    // Phase of the 440 Hz sustain relative to a sine that starts at the note-on, corrected by the DC
    // blocker's small phase lead; what remains is the pure delay of the decimation filter.
    const double w = 2.0 * pi * 440.0 / renderRate;
    double inPhase = 0.0, quadrature = 0.0;
    for (int i = settle; i < settle + window; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (2.0 * pi * (i - settle) / (window - 1));
        const double theta = w * (i - noteSample);
        inPhase += out[(size_t) i] * hann * std::sin (theta);
        quadrature += out[(size_t) i] * hann * std::cos (theta);
    }
    const double measuredPhase = std::atan2 (quadrature, inPhase);
    const double r = std::exp (-16.0 * pi / renderRate);
    const std::complex<double> z = std::polar (1.0, -w);
    const double blockerPhase = std::arg ((1.0 - z) / (1.0 - r * z));
    const double delaySamples = (blockerPhase - measuredPhase) / w;
    EXPECT_NEAR (delaySamples, 32.0, 0.02);
}

/** A busy phrase: chords, bends, wheel and pressure, routes from several sources, the filters on. */
std::vector<TimedMessage> busyPhrase()
{
    return {
        noteOnAt (3, 60, 100),
        noteOnAt (700, 64, 90),
        { 1500, juce::MidiMessage::pitchWheel (1, 12000) },
        noteOnAt (2100, 67, 70),
        { 2600, juce::MidiMessage::controllerEvent (1, 1, 100) },
        { 3000, juce::MidiMessage::channelPressureChange (1, 60) },
        noteOffAt (4100, 64),
        noteOnAt (5001, 72, 127, 2),
        { 6000, juce::MidiMessage::controllerEvent (1, 64, 127) },
        noteOffAt (6500, 60),
        { 7000, juce::MidiMessage::controllerEvent (1, 64, 0) },
        noteOnAt (8191, 48, 110),
        noteOffAt (9000, 67),
    };
}

void busyPatch (Engine& engine)
{
    auto& p = engine.parameters;
    p[15] = 0.5f;                  // B level
    p[18] = 1.5f;                  // linear FM
    p[17] = 0.3f;                  // phase modulation
    p[20] = 0.3f;                  // sub
    p[21] = 0.05f;                 // noise
    p[33] = 0.4f;                  // route 1: LFO 1 -> A scan
    p[36] = 0.3f;                  // route 2: mod envelope -> A bend
    p[37] = 13; p[38] = 15; p[39] = 0.1f;  // route 3: sequencer -> A tune
    p[40] = 8;  p[41] = 18; p[42] = 0.2f;  // route 4: random smooth -> B level
    p[51] = 9;  p[52] = 0;  p[53] = 0.5f; p[331 + 4] = 1;  // route 5: mod wheel -> filter 1 cutoff
    p[54] = 6;  p[55] = 22; p[56] = 0.3f;  // route 6: LFO 3 -> LFO 2 rate
    p[288] = 1; p[290] = 3000; p[291] = 0.5f; p[292] = 6; p[294] = 0.7f;
    p[295] = 1; p[296] = 2; p[297] = 200; p[302] = 0.5f;
    p[105] = 1; p[145] = 1; p[147] = 0.5f;  // oscillator C modulates A
    p[89] = 8; p[176] = 0.3f;
    engine.extraBanks[0] = &basicBank();
    for (int i = 0; i < 8; ++i)
        engine.sequence[(size_t) i] = 0.125f * (float) i - 0.4f;
    engine.prepare (renderRate);
}

TEST (VoiceRender, BlockSizeDoesNotChangeASingleSampleAndEnginesAreDeterministic)
{
    const int samples = underSanitizer ? 4000 : 12000;
    std::vector<float> reference;
    for (int blockSize : { 4096, 1, 17, 64, 512 })
    {
        SCOPED_TRACE (blockSize);
        auto engine = makeEngine (renderRate);
        busyPatch (*engine);
        const auto out = renderWith (*engine, samples, busyPhrase(), blockSize, [] (Engine& e, int) {
            e.configurePerformance (8, 2);
        });
        ASSERT_TRUE (allFinite (out));
        ASSERT_GT (peakAbs (out, 0, out.size()), 0.01f);
        if (reference.empty())
            reference = out;
        else
            EXPECT_EQ (std::memcmp (out.data(), reference.data(), out.size() * sizeof (float)), 0);
    }

    auto fresh = makeEngine (renderRate);
    busyPatch (*fresh);
    const auto again = render (*fresh, samples, busyPhrase(), 4096);
    EXPECT_EQ (std::memcmp (again.data(), reference.data(), again.size() * sizeof (float)), 0);
}

TEST (VoiceRender, SawKeepsAliasesFarBelowTheFundamental)
{
    struct Case
    {
        int note;
        double minimumDb;
    };
    std::vector<Case> cases { { 24, 55 }, { 40, 55 }, { 57, 55 }, { 69, 55 }, { 81, 55 }, { 93, 55 }, { 100, 55 },
                              { 106, 45 }, { 113, 45 }, { 120, 45 }, { 127, 45 } };
    if (underSanitizer)
        cases = { { 60, 55 }, { 100, 55 }, { 120, 45 } };

    const int order = underSanitizer ? 13 : 15;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        auto engine = makeEngine (renderRate);
        const int settle = 4800;
        const auto out = renderWith (*engine, settle + (1 << order), { noteOnAt (0, c.note, 127) }, 512,
                                     [] (Engine&, int) {}, singleSawBank(), basicBank());
        const auto magnitudes = spectrum (out, (size_t) settle, order);
        const double binHz = renderRate / (double) (1 << order);
        const double f0 = 440.0 * std::pow (2.0, (c.note - 69) / 12.0);
        const double fundamental = magnitudes[(size_t) std::lround (f0 / binHz)];

        double worst = 0.0;
        double worstHz = 0.0;
        for (size_t bin = 1; bin < magnitudes.size(); ++bin)
        {
            const double hz = (double) bin * binHz;
            if (hz >= 0.45 * renderRate)
                break;
            const double harmonic = std::round (hz / f0);
            if (harmonic >= 1.0 && std::abs (hz - harmonic * f0) <= 8.0 * binHz)
                continue; // the main lobe of a true harmonic
            if (magnitudes[bin] > worst)
            {
                worst = magnitudes[bin];
                worstHz = hz;
            }
        }
        EXPECT_GE (toDb (fundamental / std::max (worst, 1e-30)), c.minimumDb) << "worst component at " << worstHz << " Hz";
    }
}

TEST (VoiceRender, DecimationFilterRejectsTheAliasBandAndKeepsThePassband)
{
    float taps[decimationTapCount];
    designDecimationTaps (taps);

    double sum = 0.0;
    for (int k = 0; k < decimationTapCount; ++k)
    {
        sum += taps[k];
        EXPECT_EQ (taps[k], taps[decimationTapCount - 1 - k]) << "tap " << k; // linear phase
    }
    EXPECT_NEAR (sum, 1.0, 1e-6);
    EXPECT_NEAR (taps[131], 0.21, 1e-3);

    // Frequencies as fractions of the oversampled rate: the host passband ends at 0.1125 (0.45 of the host
    // rate); everything from 0.1375 up folds back into that passband when every fourth sample is kept.
    auto responseDb = [&] (double f)
    {
        std::complex<double> h = 0.0;
        for (int k = 0; k < decimationTapCount; ++k)
            h += (double) taps[k] * std::polar (1.0, -2.0 * pi * f * k);
        return toDb (std::abs (h));
    };
    double worstStop = -400.0;
    for (double f = 0.1375; f <= 0.5; f += 0.00005)
        worstStop = std::max (worstStop, responseDb (f));
    EXPECT_LE (worstStop, -80.0);

    // Flat to 0.38 of the host rate; the cut-off sits at 0.42.
    double passLow = 0.0, passHigh = -400.0;
    for (double f = 0.0; f <= 0.095; f += 0.0005)
    {
        passLow = std::min (passLow, responseDb (f));
        passHigh = std::max (passHigh, responseDb (f));
    }
    EXPECT_GE (passLow, -0.01);
    EXPECT_LE (passHigh, 0.01);
}

TEST (VoiceRender, OutputGainScalesTheWholeSignal)
{
    struct Case
    {
        float gainDb;
        double expectedRatio; // against 0 dB
    };
    const Case cases[] { { -36.0f, 0.015849 }, { -12.0f, 0.251189 }, { 0.0f, 1.0 } };
    auto reference = makeEngine (renderRate);
    reference->parameters[43] = 0.0f;
    reference->prepare (renderRate);
    const auto base = render (*reference, 6000, { noteOnAt (0, 60) });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gainDb);
        auto engine = makeEngine (renderRate);
        engine->parameters[43] = c.gainDb;
        engine->prepare (renderRate);
        const auto out = render (*engine, 6000, { noteOnAt (0, 60) });
        for (size_t i = 2000; i < out.size(); i += 97)
            EXPECT_NEAR (out[i], base[i] * c.expectedRatio, 1e-5 * std::abs (base[i]) + 1e-9);
    }
}

TEST (VoiceRender, StructuralChangesFadeTheOutputOverThreeMilliseconds)
{
    struct Case
    {
        const char* name;
        Param param;
        float value;
        bool fades;
    };
    const Case cases[] {
        { "route destination", 32, 5, true },
        { "route source", 37, 3, true },
        { "C-F destination", 133, 2, true },
        { "extra source", 145, 1, true },
        { "interaction destination", 151, 1, true },
        { "A/B route", 16, 1, true },
        { "A scan", 0, 0.5f, false },
        { "route depth", 33, 0.5f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (renderRate);
        render (*engine, 2400, { noteOnAt (0, 60) });
        EXPECT_EQ (engine->declickRemaining, 0);
        engine->parameters[(size_t) c.param] = c.value;
        render (*engine, 1);
        EXPECT_EQ (engine->declickRemaining, c.fades ? 576 - 4 : 0);
    }
}

TEST (VoiceRender, TailDecaysToSilenceAfterTheLastVoice)
{
    auto engine = makeEngine (renderRate);
    const auto out = render (*engine, 48000, { noteOnAt (0, 45), noteOffAt (4800, 45) });
    // Release 0.15 s: the voice is idle by 0.27 s; decimation and DC blocker then leave only a decaying tail.
    EXPECT_FALSE (engine->voices[0].sounding());
    EXPECT_LT (peakAbs (out, 24000, 48000), 1e-4f);
    EXPECT_GT (peakAbs (out, 0, 9600), 0.05f);
}

TEST (VoiceRender, RingMixUsesTheCarrierLevelOnly)
{
    // B modulates A with ring 1: the product oA x oB x A level; B's own level has no effect.
    std::vector<float> outs[2];
    for (int i = 0; i < 2; ++i)
    {
        auto engine = makeEngine (renderRate);
        engine->parameters[19] = 1.0f;
        engine->parameters[15] = i == 0 ? 0.0f : 1.0f;
        engine->parameters[14] = 7.0f;
        engine->prepare (renderRate);
        outs[i] = render (*engine, 4000, { noteOnAt (0, 60) });
    }
    EXPECT_EQ (std::memcmp (outs[0].data(), outs[1].data(), outs[0].size() * sizeof (float)), 0);
    EXPECT_GT (peakAbs (outs[0], 1000, 4000), 0.01f);
}

TEST (VoiceRender, ExtraOscillatorModulatesAEvenAtLevelZero)
{
    struct Case
    {
        const char* name;
        float enable;
        bool changesSound;
    };
    const Case cases[] { { "enabled at level 0", 1.0f, true }, { "disabled", 0.0f, false } };

    auto plain = makeEngine (renderRate);
    plain->extraBanks[0] = &basicBank();
    const auto reference = render (*plain, 4000, { noteOnAt (0, 60) });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine (renderRate);
        engine->extraBanks[0] = &basicBank();
        engine->parameters[105] = c.enable;
        engine->parameters[104] = 0.0f; // C level
        engine->parameters[145] = 1.0f; // C modulates A
        engine->parameters[147] = 0.5f; // by phase
        engine->prepare (renderRate);
        const auto out = render (*engine, 4000, { noteOnAt (0, 60) });
        const bool same = std::memcmp (out.data(), reference.data(), out.size() * sizeof (float)) == 0;
        EXPECT_EQ (! same, c.changesSound);
    }
}

TEST (VoiceRender, LinearFmFromAnOffsetModulatorKeepsThePitch)
{
    // B, an octave above A, is bent into a sine with a clear DC offset.
    // Linear FM subtracts the modulator's running mean, so A's spectrum stays harmonic on its own pitch
    // instead of drifting by offset x index.
    auto engine = makeEngine (renderRate);
    engine->parameters[18] = 4.0f;  // FM index
    engine->parameters[14] = 12.0f; // B an octave up
    engine->parameters[9] = 1.0f;   // B bend: the cycle plays sin (2 pi q^4)
    engine->prepare (renderRate);

    double mean = 0.0;
    for (int i = 0; i < 1024; ++i)
        mean += Engine::osc (basicBank(), i / 1024.0, engine->parameters, 8, 440.0, 192000.0, 0.0f, false, nullptr);
    ASSERT_GT (std::abs (mean / 1024.0), 0.05) << "the modulator needs an offset for this test to mean anything";

    const int order = underSanitizer ? 13 : 15;
    const auto out = render (*engine, 9600 + (1 << order), { noteOnAt (0, 57, 127) }, 512);
    const double peak = peakFrequency (spectrum (out, 9600, order), renderRate, order);
    EXPECT_NEAR (peak / 220.0, std::round (peak / 220.0), 2e-3) << "strongest component at " << peak << " Hz";
}

TEST (VoiceRender, NonFiniteOutputDoesNotLatch)
{
    // A bank holding a NaN makes the voice output NaN; once the bank is replaced the engine recovers
    // by itself within the decimation filter's length, without a panic.
    static const std::shared_ptr<Bank> poisoned = []
    {
        auto b = makeEmptyBank();
        b->frames = 1;
        for (int i = 0; i < Bank::frameSize; ++i)
            b->samples[0][i] = (float) std::sin (2.0 * pi * i / Bank::frameSize);
        b->build (false);
        b->mips[0][0][17] = std::numeric_limits<float>::quiet_NaN();
        for (int level = 0; level < Bank::levels; ++level)
            b->mips[0][level][17] = std::numeric_limits<float>::quiet_NaN();
        return b;
    }();

    auto engine = makeEngine (renderRate);
    std::vector<float> out;
    const auto bad = renderWith (*engine, 2000, { noteOnAt (0, 69) }, 512, [] (Engine&, int) {}, *poisoned, basicBank());
    for (float x : bad)
        EXPECT_TRUE (std::isfinite (x));
    const auto good = render (*engine, 2000);
    ASSERT_TRUE (allFinite (good));
    EXPECT_GT (peakAbs (good, 200, 2000), 0.05f);
}

TEST (VoiceRender, ExtremeSettingsStayFiniteAndBounded)
{
    std::mt19937 random (20261213u);
    const int iterations = underSanitizer ? 6 : 40;
    const int samples = underSanitizer ? 600 : 4800;

    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        SCOPED_TRACE (iteration);
        auto engine = makeEngine (renderRate);
        auto& p = engine->parameters;
        for (int i = 0; i < numParams; ++i)
        {
            const auto& spec = specs[(size_t) i];
            std::uniform_real_distribution<float> pick (spec.min, spec.max);
            float v = pick (random);
            if (discreteParam (i))
                v = std::round (v);
            // Half the time a parameter sits at one of its ends.
            if (random() % 2 == 0)
                v = random() % 2 == 0 ? spec.min : spec.max;
            p[(size_t) i] = v;
        }
        p[43] = 0.0f;                                  // hear everything
        p[94] = 0.0f;
        p[1] = 0.8f; p[5] = -0.9f;                      // bend above 0 with strong negative phase distortion
        p[9] = 1.0f; p[13] = -0.36f;
        p[291] = 1.0f; p[292] = 24.0f; p[288] = 1.0f;   // resonance 1, drive 24 dB
        p[298] = 1.0f; p[299] = 24.0f; p[295] = 1.0f;
        p[18] = 8.0f; p[148] = 8.0f; p[150] = 8.0f;     // FM 8 with extra FM 8
        p[3] = 8.0f; p[11] = 8.0f;                      // sync 8
        p[4] = 6.0f; p[12] = 6.0f;                      // fold 6
        p[6] = 24.0f; p[14] = 24.0f;                    // +24 tune
        for (auto& bank : engine->extraBanks)
            bank = &basicBank();
        for (auto& shape : engine->lfoShapes)
            for (auto& value : shape)
                value = std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
        for (auto& value : engine->sequence)
            value = std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
        engine->breakpoints[iteration % 3].enabled = true;
        engine->breakpoints[iteration % 3].count = 3;
        engine->breakpoints[iteration % 3].points[1] = { 0.4f, 1.0f, iteration % 2 == 0 ? 2.0f : -1.0f };
        engine->breakpoints[iteration % 3].points[2] = { 1.0f, -1.0f, 0.0f };
        engine->prepare (renderRate);
        engine->tempo = 60.0 + (double) (random() % 240);
        engine->hasPosition = true;
        engine->playing = true;
        engine->ppqPosition = -4.37 + (double) iteration * 0.01; // pre-roll
        engine->configurePerformance (8, 24);

        const std::vector<TimedMessage> phrase {
            { 0, juce::MidiMessage::pitchWheel (1, 16383) },
            noteOnAt (0, 127, 127), noteOnAt (1, 0, 1), noteOnAt (7, 64, 64), noteOnAt (9, 100, 127, 16),
            { 50, juce::MidiMessage::controllerEvent (1, 1, 127) },
            { 60, juce::MidiMessage::channelPressureChange (1, 127) },
            noteOnAt (samples / 2, 120, 127), noteOffAt (samples / 2 + 3, 0),
        };
        const auto out = render (*engine, samples, phrase, 128);
        for (size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out[i])) << "sample " << i;
            ASSERT_LT (std::abs (out[i]), 200.0f) << "sample " << i;
        }
        for (float position : engine->sourcePositions)
        {
            EXPECT_GE (position, 0.0f);
            EXPECT_LE (position, 4.0f);
        }
        EXPECT_GE (engine->sequencerStep, 0);
        EXPECT_LT (engine->sequencerStep, 32);
    }
}

TEST (VoiceRender, FastOscillatorPathSoundsLikeTheFullOne)
{
    // The render always takes the oscillator's fast path and band-limit cache for A and B; that is only
    // sound if they never change a sample.
    std::mt19937 random (7u);
    std::uniform_real_distribution<double> phase (0.0, 1.0);
    for (int trial = 0; trial < 2000; ++trial)
    {
        std::array<float, numParams> params {};
        for (int i = 0; i < numParams; ++i)
            params[(size_t) i] = specs[(size_t) i].defaultValue;
        // Mostly neutral shaping, sometimes one setting away from neutral.
        const int shaped = (int) (random() % 12);
        if (shaped < 6)
        {
            const auto& spec = specs[(size_t) shaped];
            params[(size_t) shaped] = std::uniform_real_distribution<float> (spec.min, spec.max) (random);
        }
        params[0] = std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
        const double hz = 20.0 * std::pow (2.0, std::uniform_real_distribution<double> (0.0, 10.0) (random));
        OscillatorCache cache { -1.0, -1.0f, 0.0f };
        const double ph = phase (random);
        const float full = Engine::osc (basicBank(), ph, params, 0, hz, 192000.0, 0.1f, false, nullptr);
        Engine::osc (basicBank(), ph, params, 0, hz, 192000.0, 0.1f, true, &cache);
        const float fast = Engine::osc (basicBank(), ph, params, 0, hz, 192000.0, 0.1f, true, &cache);
        ASSERT_EQ (full, fast) << "trial " << trial;
    }
}
} // namespace
} // namespace tesk::testing
