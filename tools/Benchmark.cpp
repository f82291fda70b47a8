// Rendering cost at 48 kHz in blocks of 512 with flush-to-zero. First one voice engine alone (the default
// sound and a heavy patch, all eight voices sounding), then the whole audio callback through the unison
// layers and the global effects in four scenarios: the default sound with unison off and with seven layers,
// a heavy realistic patch (also at 96 kHz), and the worst case the parameters allow. The "realtime" counter
// is the real-time factor: seconds of audio rendered per second of CPU time, on one core; "worstBlock" is
// the slowest block's CPU time over the mean block's, the spike a host hears as a dropout.
//
//   vintrel-benchmark                               every case through Google Benchmark
//   vintrel-benchmark --render=c --seconds=1        one callback scenario (a-d) rendered once, then exit;
//                                                   --skip=2 renders 2 s untimed first, --rate=96000
// For an instruction count that a busy machine does not disturb:
//   valgrind --tool=callgrind --toggle-collect='renderForProfile*' vintrel-benchmark --render=c --seconds=0.5

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/blocks/Bank.h"
#include "engine/voice/Engine.h"
#include "processor/Processor.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
}

/** All six oscillators shaped, both filters driven, twelve live routes. */
void heavyPatch (tesk::Engine& engine, const tesk::Bank& bank)
{
    auto& p = engine.parameters;
    for (int first : tesk::oscillatorFirstParams)
    {
        p[(size_t) first + 0] = 0.4f;  // scan
        p[(size_t) first + 1] = 0.3f;  // bend
        p[(size_t) first + 2] = -0.2f; // asymmetry
        p[(size_t) first + 3] = 2.5f;  // sync
        p[(size_t) first + 4] = 1.5f;  // fold
        p[(size_t) first + 5] = 0.2f;  // phase distortion
    }
    p[15] = 0.6f; p[17] = 0.2f; p[18] = 1.0f; p[19] = 0.2f; p[20] = 0.3f; p[21] = 0.05f;
    p[105] = p[114] = p[123] = p[132] = 1.0f;
    p[145] = 1; p[146] = 3; p[147] = 0.3f; p[150] = 0.5f;
    p[288] = 1; p[289] = 1; p[290] = 1500; p[291] = 0.6f; p[292] = 12; p[294] = 0.5f;
    p[295] = 1; p[296] = 4; p[297] = 800;  p[298] = 0.4f; p[299] = 9;
    p[302] = 0.4f;
    const int sources[12] { 1, 2, 5, 6, 8, 13, 14, 9, 3, 4, 1, 5 };
    const int destinations[12] { 0, 1, 6, 7, 12, 15, 8, 2, 17, 4, 9, 3 };
    for (int s = 0; s < 12; ++s)
    {
        const auto q = (size_t) tesk::slotParams[(size_t) s];
        p[q] = (float) sources[s];
        p[q + 1] = (float) destinations[s];
        p[q + 2] = 0.1f;
    }
    p[331 + 10] = 1; // route 11 into filter 1 cutoff
    p[133 + 11] = 3; // route 12 into C's asymmetry
    for (auto& extra : engine.extraBanks)
        extra = &bank;
    for (int i = 0; i < 32; ++i)
        engine.sequence[(size_t) i] = (float) ((i * 7) % 11) / 11.0f - 0.5f;
}

void render (benchmark::State& state, bool heavy)
{
    const auto bank = tesk::Bank::factory();
    auto engine = std::make_unique<tesk::Engine>();
    if (heavy)
        heavyPatch (*engine, *bank);
    engine->prepare (sampleRate);
    for (int v = 0; v < tesk::Engine::numVoices; ++v)
        engine->midi (juce::MidiMessage::noteOn (1, 48 + 5 * v, (juce::uint8) 100));

    juce::ScopedNoDenormals noDenormals;
    float block[blockSize];
    for (auto _ : state)
    {
        for (float& x : block)
            x = engine->sample (*bank, *bank, nullptr);
        benchmark::DoNotOptimize (block);
    }
    state.counters["realtime"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void defaultSoundEightVoices (benchmark::State& state) { render (state, false); }
void heavyPatchEightVoices (benchmark::State& state) { render (state, true); }

//======================================================================================================
// The whole callback

void set (TeskProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void set (TeskProcessor& processor, tesk::Param index, float value)
{
    set (processor, tesk::specs[(size_t) index].id, value);
}

void route (TeskProcessor& processor, int slot, int source, int destination, float depth)
{
    const auto first = tesk::slotParams[(size_t) slot];
    set (processor, first, (float) source);
    set (processor, first + 1, (float) destination);
    set (processor, first + 2, depth);
}

/** A and B shaped and interacting through phase modulation and FM, one driven filter, delay and reverb. */
void heavyRealisticPatch (TeskProcessor& processor)
{
    for (int osc = 0; osc < 2; ++osc)
    {
        const auto first = tesk::oscillatorFirstParams[(size_t) osc];
        set (processor, first + 0, 0.35f);
        set (processor, first + 1, 0.25f);
        set (processor, first + 4, 1.2f);
        set (processor, first + 5, 0.15f);
    }
    set (processor, "bLevel", 0.6f);
    set (processor, "pm", 0.4f);
    set (processor, "fm", 1.5f);
    set (processor, "filter1On", 1.0f);
    set (processor, "filter1Type", 1.0f);
    set (processor, "filter1Cutoff", 1800.0f);
    set (processor, "filter1Res", 0.4f);
    set (processor, "filter1Drive", 9.0f);
    set (processor, "delayOn", 1.0f);
    set (processor, "verbOn", 1.0f);
    set (processor, "unisonVoices", 2.0f);
    set (processor, "unisonSpread", 0.7f);
    route (processor, 0, 1, 0, 0.2f);
}

std::shared_ptr<tesk::Bank> sixteenFrameBank (int seed)
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = tesk::Bank::maxFrames;
    for (int f = 0; f < bank->frames; ++f)
        for (int i = 0; i < tesk::Bank::frameSize; ++i)
        {
            const double x = (double) i / tesk::Bank::frameSize;
            bank->samples[f][i] = (float) (std::sin (2.0 * juce::MathConstants<double>::pi * x * (1 + (f + seed) % 7))
                                           * (1.0 - x) + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * x * 13));
        }
    bank->build (true);
    return bank;
}

/** Everything on at once: six shaped oscillators on 16-frame banks, both filters at 24 dB with drive and key
    tracking, curved and looping envelopes, three 65-point contours, the 32-step sequence, twelve live
    routes, all four effects, seven layers. */
void worstCasePatch (TeskProcessor& processor)
{
    for (int slot = 0; slot < TeskProcessor::numBankSlots; ++slot)
        processor.publishBank (slot, sixteenFrameBank (slot));
    for (int osc = 0; osc < 6; ++osc)
    {
        const auto first = tesk::oscillatorFirstParams[(size_t) osc];
        const float shaping[6] { 0.45f, 0.3f, -0.25f, 2.5f, 1.5f, 0.2f };
        for (int i = 0; i < 6; ++i)
            set (processor, first + i, shaping[i]);
    }
    for (const char* id : { "cEnabled", "dEnabled", "eEnabled", "fEnabled" })
        set (processor, id, 1.0f);
    set (processor, "bLevel", 0.6f);
    set (processor, "pm", 0.3f);
    set (processor, "fm", 1.0f);
    set (processor, "ring", 0.2f);
    set (processor, "sub", 0.3f);
    set (processor, "noise", 0.05f);

    for (const char* prefix : { "filter1", "filter2" })
    {
        const juce::String p (prefix);
        set (processor, (p + "On").toRawUTF8(), 1.0f);
        set (processor, (p + "Type").toRawUTF8(), 1.0f);
        set (processor, (p + "Cutoff").toRawUTF8(), 2500.0f);
        set (processor, (p + "Res").toRawUTF8(), 0.5f);
        set (processor, (p + "Drive").toRawUTF8(), 12.0f);
        set (processor, (p + "Key").toRawUTF8(), 0.7f);
    }
    for (tesk::Param curve = 273; curve <= 281; ++curve)
        set (processor, curve, (curve % 2) ? 0.6f : -0.4f);
    set (processor, "env1Loop", 1.0f);
    set (processor, "env2Loop", 1.0f);
    set (processor, "seqSteps", 32.0f);

    tesk::Breakpoints contour;
    contour.enabled = true;
    contour.count = tesk::Breakpoints::maxPoints;
    for (int i = 0; i < contour.count; ++i)
        contour.points[(size_t) i] = { (float) i / (float) (contour.count - 1), std::sin ((float) i * 0.7f), (i % 3 - 1) * 0.5f };
    for (int lfo = 0; lfo < 3; ++lfo)
        processor.publishBreakpoints (lfo, contour);
    tesk::MotionShape sequence {};
    for (size_t i = 0; i < sequence.size(); ++i)
        sequence[i] = (float) ((i * 7) % 11) / 11.0f - 0.5f;
    processor.publishShape (sequence, 3);

    // Random / hold into A's scan, LFO 2 into LFO 1's rate, and ten more across the sources.
    const int sources[12] { 7, 5, 1, 2, 6, 8, 13, 14, 9, 10, 11, 3 };
    const int destinations[12] { 0, 21, 6, 1, 7, 2, 8, 3, 17, 4, 9, 12 };
    for (int s = 0; s < 12; ++s)
        route (processor, s, sources[s], destinations[s], 0.15f);

    for (const char* id : { "distOn", "modFxOn", "delayOn", "verbOn" })
        set (processor, id, 1.0f);
    set (processor, "unisonVoices", 2.0f);
    set (processor, "unisonSpread", 1.0f);
}

enum class Scenario
{
    defaultUnisonOff,
    defaultUnisonSeven,
    heavyRealistic,
    worstCase
};

/** One scenario's processor and the events it plays, block by block. */
struct CallbackRun
{
    Scenario scenario;
    double rate;
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    long long position = 0;
    int chord = 0;

    CallbackRun (Scenario s, double sampleRateHz) : scenario (s), rate (sampleRateHz)
    {
        if (scenario == Scenario::defaultUnisonSeven)
            set (*processor, "unisonVoices", 2.0f);
        if (scenario == Scenario::heavyRealistic)
            heavyRealisticPatch (*processor);
        if (scenario == Scenario::worstCase)
            worstCasePatch (*processor);
        processor->prepareToPlay (rate, blockSize);
        processor->assignMidi (tesk::paramIndex ("filter1Cutoff"), 74, 1);
        midi.ensureSize (8192);
        strike (0);
    }

    void strike (int at)
    {
        for (int v = 0; v < tesk::Engine::numVoices; ++v)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 5 * v + chord % 3, (juce::uint8) 100), at);
        ++chord;
    }

    void block()
    {
        if (scenario == Scenario::worstCase)
        {
            const int restrikeSamples = (int) (0.25 * rate);
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = position + i;
                if (sample % restrikeSamples == 0 && sample > 0)
                {
                    for (int v = 0; v < tesk::Engine::numVoices; ++v)
                        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + 5 * v + (chord - 1) % 3), i);
                    strike (i);
                }
                if (sample % 16 == 0)
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, (int) ((sample / 16) % 128)), i);
            }
            // The layer count toggles once a second, between seven layers and one.
            const auto second = (long long) rate;
            if (position / second != (position + blockSize) / second)
                set (*processor, "unisonVoices", ((position + blockSize) / second) % 2 ? 0.0f : 2.0f);
        }
        processor->processBlock (buffer, midi);
        midi.clear();
        position += blockSize;
    }
};

void callback (benchmark::State& state, Scenario scenario, double rate = sampleRate)
{
    CallbackRun run (scenario, rate);
    double totalSeconds = 0.0, worstSeconds = 0.0;
    long long blocks = 0;
    for (auto _ : state)
    {
        const double start = threadSeconds();
        run.block();
        const double spent = threadSeconds() - start;
        benchmark::DoNotOptimize (run.buffer.getReadPointer (0));
        totalSeconds += spent;
        worstSeconds = std::max (worstSeconds, spent);
        ++blocks;
    }
    state.counters["realtime"] = benchmark::Counter ((double) blockSize / rate,
                                                     benchmark::Counter::kIsIterationInvariantRate);
    if (blocks > 0 && totalSeconds > 0.0)
        state.counters["worstBlock"] = worstSeconds / (totalSeconds / (double) blocks);
}

void callbackDefaultUnisonOff (benchmark::State& state) { callback (state, Scenario::defaultUnisonOff); }
void callbackDefaultUnisonSeven (benchmark::State& state) { callback (state, Scenario::defaultUnisonSeven); }
void callbackHeavyRealistic (benchmark::State& state) { callback (state, Scenario::heavyRealistic); }
void callbackWorstCase (benchmark::State& state) { callback (state, Scenario::worstCase); }
void callbackHeavyRealistic96k (benchmark::State& state) { callback (state, Scenario::heavyRealistic, 96000.0); }
} // namespace

/** Renders `blocks` blocks of one scenario; kept out of line so a profiler can count exactly it. */
extern "C" __attribute__ ((noinline)) float renderForProfile (CallbackRun& run, int blocks)
{
    float sum = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        run.block();
        sum += run.buffer.getSample (0, blockSize - 1);
    }
    return sum;
}

BENCHMARK (defaultSoundEightVoices)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (heavyPatchEightVoices)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (callbackDefaultUnisonOff)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (callbackDefaultUnisonSeven)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (callbackHeavyRealistic)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (callbackWorstCase)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (callbackHeavyRealistic96k)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

int main (int argc, char** argv)
{
    char letter = 0;
    double seconds = 1.0, rate = sampleRate, skipSeconds = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp (argv[i], "--render=", 9) == 0)
            letter = argv[i][9];
        else if (std::strncmp (argv[i], "--seconds=", 10) == 0)
            seconds = std::atof (argv[i] + 10);
        else if (std::strncmp (argv[i], "--rate=", 7) == 0)
            rate = std::atof (argv[i] + 7);
        else if (std::strncmp (argv[i], "--skip=", 7) == 0)
            skipSeconds = std::atof (argv[i] + 7);
    }

    if (letter != 0)
    {
        const Scenario scenarios[] { Scenario::defaultUnisonOff, Scenario::defaultUnisonSeven, Scenario::heavyRealistic,
                                     Scenario::worstCase };
        const auto scenario = scenarios[std::clamp (letter - 'a', 0, 3)];
        CallbackRun run (scenario, rate);
        for (int b = (int) (skipSeconds * rate / blockSize); b > 0; --b)
            run.block();
        const int blocks = std::max (1, (int) (seconds * rate / blockSize));
        double spent = 0.0, worst = 0.0;
        float sum = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            const double start = threadSeconds();
            sum += renderForProfile (run, 1);
            const double block = threadSeconds() - start;
            spent += block;
            worst = std::max (worst, block);
        }
        std::printf ("scenario %c: %d blocks at %g Hz, %.3f s CPU, real-time factor %.3f, worst block %.2f x the mean "
                     "(checksum %g)\n",
                     letter, blocks, rate, spent, blocks * blockSize / rate / spent, worst / (spent / blocks), (double) sum);
        return 0;
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
