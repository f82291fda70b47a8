// The optimised engine against the plain reference it was optimised from: the benchmark's four scenarios
// and a randomised sweep of settings, MIDI, automation and block sizes, rendered through both in lock
// step. The oscillator frequencies, phases, tune ratios and clocks stay bit-identical; the voices' sum,
// every layer's output and the effects' output stay within 1e-5 of the reference (-100 dB), the display
// values within 1e-5 relative. The long runs are disabled by default; run them with
// --gtest_also_run_disabled_tests.

#include "engine/support/EquivalenceSupport.h"

namespace tesk::testing
{
const std::array<const Bank*, 6>& sixteenFrameBanks()
{
    static const auto banks = []
    {
        std::array<std::shared_ptr<Bank>, 6> owned;
        for (int slot = 0; slot < 6; ++slot)
            owned[(size_t) slot] = equivalence::sixteenFrameBank (slot);
        return owned;
    }();
    static const std::array<const Bank*, 6> pointers { banks[0].get(), banks[1].get(), banks[2].get(),
                                                       banks[3].get(), banks[4].get(), banks[5].get() };
    return pointers;
}

const Bank& sixteenFrameBank()
{
    return *sixteenFrameBanks()[0];
}

const Bank& noiseBank()
{
    static const auto bank = []
    {
        auto b = makeEmptyBank();
        b->frames = 5;
        std::mt19937 random (99);
        std::uniform_real_distribution<float> range (-1.6f, 1.6f);
        for (int f = 0; f < b->frames; ++f)
            for (auto& x : b->samples[f])
                x = range (random);
        b->build (false);
        return b;
    }();
    return *bank;
}

namespace
{
/** Returns whether the session made sound. */
bool compareRandomSession (uint32_t seed, double seconds)
{
    SCOPED_TRACE (::testing::Message() << "seed " << seed);
    return compareSession (randomSession (seed, seconds)) > 1e-3f;
}

struct ScenarioCase
{
    const char* name;
    equivalence::Scenario scenario;
    double sampleRate;
    double seconds;
};

/** The benchmark's scenarios with their event periods shortened so that short renders still cross
    re-strikes, steals and unison-count changes. */
std::vector<ScenarioCase> scenarioCases (double scale)
{
    auto heavy = equivalence::heavyRealistic();
    heavy.restrikeSeconds = 0.06;
    auto worst = equivalence::worstCase();
    worst.restrikeSeconds = 0.03;
    worst.toggleSeconds = 0.05;
    return {
        { "a: default sound, unison off", equivalence::defaultSound (1), 48000.0, 0.5 * scale },
        { "b: default sound, unison 7", equivalence::defaultSound (7), 48000.0, 0.2 * scale },
        { "c: heavy realistic patch, unison 7 (re-struck)", heavy, 48000.0, 0.12 * scale },
        { "c: the same at 96 kHz", heavy, 96000.0, 0.05 * scale },
        { "d: worst case", worst, 48000.0, 0.1 * scale },
    };
}
} // namespace

TEST (EngineEquivalence, BenchmarkScenariosMatchTheReference)
{
    for (const auto& c : scenarioCases (underSanitizer ? 0.08 : 1.0))
    {
        SCOPED_TRACE (c.name);
        compareScenario (c.scenario, c.sampleRate, c.seconds);
    }
}

TEST (EngineEquivalence, RandomisedSettingsMatchTheReference)
{
    const int sessions = underSanitizer ? 3 : 16;
    int audible = 0;
    for (int seed = 1; seed <= sessions; ++seed)
        audible += compareRandomSession ((uint32_t) seed, underSanitizer ? 0.02 : 0.08) ? 1 : 0;
    EXPECT_GE (audible, sessions * 2 / 3);
}

TEST (EngineEquivalence, EffectsMatchTheReferenceToTheBit)
{
    // The same input and the same parameter stream through both chains: every sample equal to the bit,
    // through switching on and off, mode changes, tempo clocks, automation and a reset.
    auto reference = std::make_unique<reference::GlobalFx>();
    auto optimised = std::make_unique<GlobalFx>();
    auto parameters = defaultParameterValues();
    reference->prepare (48000.0, parameters);
    optimised->prepare (48000.0, parameters);

    std::mt19937 random (7);
    std::uniform_real_distribution<float> signal (-1.0f, 1.0f);
    const int samples = underSanitizer ? 12000 : 96000;
    int differing = 0;
    juce::ScopedNoDenormals noDenormals;
    for (int i = 0; i < samples; ++i)
    {
        if (i % 512 == 0)
        {
            for (int n = 0; n < 4; ++n)
            {
                const int param = 303 + (int) (random() % 28);
                parameters[(size_t) param] = randomValue (random, param);
            }
            for (int on : { 303, 308, 316, 324 })
                if (random() % 8 != 0)
                    parameters[(size_t) on] = 1.0f;
            if (i == samples / 2)
            {
                reference->reset();
                optimised->reset();
            }
        }
        const std::array<float, 2> in { signal (random) * 0.5f, signal (random) * 0.5f };
        const auto r = reference->process (in, parameters, 97.0);
        const auto o = optimised->process (in, parameters, 97.0);
        differing += (std::memcmp (&r, &o, sizeof (r)) != 0) ? 1 : 0;
    }
    EXPECT_EQ (differing, 0);
}

TEST (EngineEquivalence, DISABLED_LongScenariosMatchTheReference)
{
    for (auto c : scenarioCases (1.0))
    {
        SCOPED_TRACE (c.name);
        compareScenario (c.scenario, c.sampleRate, 3.0);
    }
    compareScenario (equivalence::worstCase(), 48000.0, 3.0);
    compareScenario (equivalence::heavyRealistic(), 48000.0, 3.0);
}

TEST (EngineEquivalence, DISABLED_SessionNamedByTheEnvironment)
{
    // For chasing a failing seed of the sweep: VINTREL_SEED=1015 VINTREL_SECONDS=0.5.
    const char* seed = std::getenv ("VINTREL_SEED");
    const char* seconds = std::getenv ("VINTREL_SECONDS");
    ASSERT_NE (seed, nullptr);
    compareRandomSession ((uint32_t) std::atoi (seed), seconds != nullptr ? std::atof (seconds) : 0.5);
}

TEST (EngineEquivalence, DISABLED_LongRandomisedSweepMatchesTheReference)
{
    int audible = 0;
    for (int seed = 1000; seed < 1200; ++seed)
        audible += compareRandomSession ((uint32_t) seed, 0.5) ? 1 : 0;
    EXPECT_GE (audible, 150);
}
} // namespace tesk::testing
