// Rendering cost of one voice engine at 48 kHz in blocks of 512 with flush-to-zero, as the audio callback
// runs it: the default sound and a heavy patch, each with all eight voices sounding. The "realtime"
// counter is the real-time factor: seconds of audio rendered per second of CPU time.

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

#include "engine/Bank.h"
#include "engine/Engine.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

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
} // namespace

BENCHMARK (defaultSoundEightVoices)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
BENCHMARK (heavyPatchEightVoices)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

BENCHMARK_MAIN();
