// Rendering cost of the voice engines at 48 kHz in blocks of 512 with flush-to-zero, as the audio callback
// runs them: four scenarios through the unison layers and the global effects, the heavy one again at
// 96 kHz, and one engine alone for the default sound and a heavy patch. The "realtime" counter is the
// real-time factor (seconds of audio rendered per second of CPU time); "worstBlock" is the slowest block's
// CPU time over the mean block's, the spike a host would hear as a dropout.
//
//   vintrel-benchmark                              every case through Google Benchmark
//   vintrel-benchmark --render=c --seconds=1       renders one scenario once and exits (--skip=2 first
//                                                  renders 2 s untimed; --rate=96000 sets the rate; for callgrind:
//       valgrind --tool=callgrind --toggle-collect='renderForProfile*' vintrel-benchmark --render=c)

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "BenchmarkScenarios.h"
#include "LayeredRig.h"
#include "engine/Bank.h"
#include "engine/Engine.h"
#include "engine/GlobalFx.h"

namespace
{
using Rig = tesk::bench::LayeredRig<tesk::Engine, tesk::GlobalFx>;
using Player = tesk::bench::ScenarioPlayer<Rig>;

constexpr int blockSize = 512;

const tesk::Bank& basicBank()
{
    static const auto bank = tesk::Bank::factory();
    return *bank;
}

const tesk::Bank& sixteenFrameBank()
{
    static const auto bank = tesk::bench::sixteenFrameBank();
    return *bank;
}

tesk::bench::Scenario scenarioFor (char letter)
{
    switch (letter)
    {
        case 'a': return tesk::bench::defaultSound (1);
        case 'b': return tesk::bench::defaultSound (7);
        case 'c': return tesk::bench::heavyRealistic();
        default: return tesk::bench::worstCase();
    }
}

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
}

void renderScenario (benchmark::State& state, char letter, double sampleRate)
{
    const auto scenario = scenarioFor (letter);
    auto rig = std::make_unique<Rig>();
    Player player (scenario, *rig, basicBank(), sixteenFrameBank(), sampleRate);

    juce::ScopedNoDenormals noDenormals;
    double totalSeconds = 0.0, worstSeconds = 0.0;
    int64_t blocks = 0;
    for (auto _ : state)
    {
        const double start = threadSeconds();
        player.block (blockSize);
        const double spent = threadSeconds() - start;
        benchmark::DoNotOptimize (rig->output);
        totalSeconds += spent;
        worstSeconds = std::max (worstSeconds, spent);
        ++blocks;
    }
    state.counters["realtime"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                     benchmark::Counter::kIsIterationInvariantRate);
    if (blocks > 0 && totalSeconds > 0.0)
        state.counters["worstBlock"] = worstSeconds / (totalSeconds / (double) blocks);
}

/** All six oscillators shaped, both filters driven, twelve live routes: one engine, no layers, no effects. */
void heavyEnginePatch (tesk::Engine& engine, const tesk::Bank& bank)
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

void renderOneEngine (benchmark::State& state, bool heavy)
{
    const auto& bank = basicBank();
    auto engine = std::make_unique<tesk::Engine>();
    if (heavy)
        heavyEnginePatch (*engine, bank);
    engine->prepare (48000.0);
    for (int v = 0; v < tesk::Engine::numVoices; ++v)
        engine->midi (juce::MidiMessage::noteOn (1, 48 + 5 * v, (juce::uint8) 100));

    juce::ScopedNoDenormals noDenormals;
    float block[blockSize];
    for (auto _ : state)
    {
        for (float& x : block)
            x = engine->sample (bank, bank, nullptr);
        benchmark::DoNotOptimize (block);
    }
    state.counters["realtime"] = benchmark::Counter ((double) blockSize / 48000.0,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void scenarioA (benchmark::State& state) { renderScenario (state, 'a', 48000.0); }
void scenarioB (benchmark::State& state) { renderScenario (state, 'b', 48000.0); }
void scenarioC (benchmark::State& state) { renderScenario (state, 'c', 48000.0); }
void scenarioD (benchmark::State& state) { renderScenario (state, 'd', 48000.0); }
void scenarioC96k (benchmark::State& state) { renderScenario (state, 'c', 96000.0); }
void defaultSoundOneEngine (benchmark::State& state) { renderOneEngine (state, false); }
void heavyPatchOneEngine (benchmark::State& state) { renderOneEngine (state, true); }
} // namespace

/** Renders `seconds` of one scenario in blocks of 512; kept out of line so a profiler can count exactly it. */
extern "C" __attribute__ ((noinline)) float renderForProfile (Player& player, Rig& rig, int blocks)
{
    float sum = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        player.block (blockSize, [&rig, &sum] (int64_t) { sum += rig.output[0]; });
    }
    return sum;
}

BENCHMARK (scenarioA)->Name ("a_defaultSound_unisonOff")->Unit (benchmark::kMicrosecond);
BENCHMARK (scenarioB)->Name ("b_defaultSound_unison7")->Unit (benchmark::kMicrosecond);
BENCHMARK (scenarioC)->Name ("c_heavyRealistic_unison7")->Unit (benchmark::kMicrosecond);
BENCHMARK (scenarioD)->Name ("d_worstCase")->Unit (benchmark::kMicrosecond);
BENCHMARK (scenarioC96k)->Name ("c_heavyRealistic_unison7_96kHz")->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultSoundOneEngine)->Name ("engine_defaultSound_8voices")->Unit (benchmark::kMicrosecond);
BENCHMARK (heavyPatchOneEngine)->Name ("engine_heavyPatch_8voices")->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    char letter = 0;
    double seconds = 1.0, sampleRate = 48000.0, skipSeconds = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp (argv[i], "--render=", 9) == 0)
            letter = argv[i][9];
        else if (std::strncmp (argv[i], "--seconds=", 10) == 0)
            seconds = std::atof (argv[i] + 10);
        else if (std::strncmp (argv[i], "--rate=", 7) == 0)
            sampleRate = std::atof (argv[i] + 7);
        else if (std::strncmp (argv[i], "--skip=", 7) == 0)
            skipSeconds = std::atof (argv[i] + 7);
    }

    if (letter != 0)
    {
        const auto scenario = scenarioFor (letter);
        auto rig = std::make_unique<Rig>();
        Player player (scenario, *rig, basicBank(), sixteenFrameBank(), sampleRate);
        juce::ScopedNoDenormals noDenormals;
        for (int b = (int) (skipSeconds * sampleRate / blockSize); b > 0; --b)
            player.block (blockSize);
        const int blocks = std::max (1, (int) (seconds * sampleRate / blockSize));
        const double start = threadSeconds();
        const float sum = renderForProfile (player, *rig, blocks);
        const double spent = threadSeconds() - start;
        std::printf ("%s: %d blocks, %.3f s CPU, real-time factor %.3f (checksum %g)\n", scenario.name, blocks, spent,
                     blocks * blockSize / sampleRate / spent, (double) sum);
        return 0;
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
