// The oscillator measured as a listener or a wave view would see it: where the wave crosses zero, which
// harmonics it carries, how loud folded samples come out, and that nothing it does reads outside a table.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "engine/support/Numbers.h"
#include "engine/voice/Engine.h"

namespace
{
using tesk::Bank;
using tesk::Engine;
using tesk::OscillatorCache;
using Params = std::array<float, tesk::numParams>;

using tesk::testing::pi;
constexpr double viewRateHz = 192000.0;
constexpr double viewFrequencyHz = 110.0; // 0.587 table steps per sample: the fullest band-limited copy

struct Shaping
{
    float scan = 0.0f;
    float bend = 0.0f;
    float asymmetry = 0.0f;
    float sync = 1.0f;
    float fold = 0.0f;
    float distortion = 0.0f;
};

/** Every value outside the oscillator's six is NaN, so reading anything else would poison the result. */
Params paramsFor (int first, const Shaping& s)
{
    Params p;
    p.fill (std::numeric_limits<float>::quiet_NaN());
    p[(size_t) first + 0] = s.scan;
    p[(size_t) first + 1] = s.bend;
    p[(size_t) first + 2] = s.asymmetry;
    p[(size_t) first + 3] = s.sync;
    p[(size_t) first + 4] = s.fold;
    p[(size_t) first + 5] = s.distortion;
    return p;
}

using CycleShape = std::function<double (double)>;

std::shared_ptr<Bank> bankOf (std::initializer_list<CycleShape> shapes)
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = (int) shapes.size();
    int f = 0;
    for (const auto& shape : shapes)
    {
        for (int i = 0; i < Bank::frameSize; ++i)
            bank->samples[f][i] = (float) shape (i / (double) Bank::frameSize);
        ++f;
    }
    bank->build (true);
    return bank;
}

const CycleShape sine = [] (double p) { return std::sin (2.0 * pi * p); };
const CycleShape cosine = [] (double p) { return std::cos (2.0 * pi * p); };

// Band-limited saws and squares ring past their raw peak, and a square's fundamental alone is 4/pi of it; at
// 0.75 every band-limited copy stays inside +-1, where the folder leaves a sample alone.
const CycleShape quietSaw = [] (double p) { return 0.75 * (2.0 * p - 1.0); };
const CycleShape quietSquare = [] (double p) { return p < 0.5 ? 0.75 : -0.75; };
const CycleShape quietTriangle = [] (double p) { return 0.75 * (1.0 - 4.0 * std::abs (p - 0.5)); };

std::shared_ptr<Bank> sineBank() { return bankOf ({ sine }); }
std::shared_ptr<Bank> cosineBank() { return bankOf ({ cosine }); }
std::shared_ptr<Bank> sawBank() { return bankOf ({ quietSaw }); }

/** A band-limited impulse: its value at index 0 differs strongly between levels and from its neighbours,
    so a read that strays into the wrong row or past the end shows. */
std::shared_ptr<Bank> impulseBank() { return bankOf ({ [] (double p) { return p == 0.0 ? 1.0 : 0.0; } }); }

/** Magnitude of bin k of a real signal, scaled so a full-scale sine at bin k reads 1. */
double binMagnitude (const std::vector<float>& x, int k)
{
    std::complex<double> sum;
    const double n = (double) x.size();
    for (size_t i = 0; i < x.size(); ++i)
        sum += (double) x[i] * std::polar (1.0, -2.0 * pi * (double) k * (double) i / n);
    return 2.0 * std::abs (sum) / n;
}

std::vector<float> renderCycle (const Bank& bank, const Params& p, int first, int points, double frequencyHz,
                                double rateHz, bool fast)
{
    std::vector<float> out ((size_t) points);
    OscillatorCache cache;
    for (int i = 0; i < points; ++i)
        out[(size_t) i] = Engine::osc (bank, i / (double) points, p, first, frequencyHz, rateHz, 0.0f, fast,
                                       fast ? &cache : nullptr);
    return out;
}

/** Phase of the falling zero crossing, found on a grid and refined by bisection. Tiny sign flips of the
    table's rounding noise near zero are ignored by demanding a real drop across the grid step. */
double fallingZeroCrossing (const Bank& bank, const Params& p, int first, bool fast)
{
    auto at = [&] (double phase)
    { return Engine::osc (bank, phase, p, first, viewFrequencyHz, viewRateHz, 0.0f, fast, nullptr); };

    constexpr int gridPoints = 4096;
    double lo = -1.0;
    for (int i = 1; i < gridPoints && lo < 0.0; ++i)
    {
        const double a = i / (double) gridPoints, b = (i + 1) / (double) gridPoints;
        const float va = at (a), vb = at (b);
        if (va > 0.0f && vb <= 0.0f && va - vb > 1.0e-4f)
            lo = a;
    }
    if (lo < 0.0)
        return -1.0;

    double hi = lo + 1.0 / gridPoints;
    for (int step = 0; step < 50; ++step)
    {
        const double mid = 0.5 * (lo + hi);
        (at (mid) > 0.0f ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}
} // namespace

// With every shaping value neutral the oscillator is exactly the bank read at the wrapped phase and level.
// (A read beyond +-1 would be reflected by the folder even at fold 0; the quiet bank keeps every read inside.)
TEST (OscillatorNeutral, ReturnsTheBankReadForEveryOscillatorPhaseAndLevel)
{
    const auto bank = bankOf ({ sine, quietTriangle, quietSaw, quietSquare });

    struct Pitch
    {
        double frequencyHz, rateHz;
        float level; // log2 of table steps per sample, worked out by hand
    };
    const Pitch pitches[] = { { viewFrequencyHz, viewRateHz, 0.0f }, // 0.587 steps: level 0
                              { 750.0, 192000.0, 2.0f },             // 4 steps
                              { 3000.0, 192000.0, 4.0f },            // 16 steps
                              { 12000.0, 48000.0, 8.0f } };          // 256 steps
    const double phases[] = { 0.0, 0.1234567, 0.5, 0.999999, 1.0, 1.75, -0.25, -3.6, -1.0e-17, -1.0e-300, 7.0e-310 };
    const float offsets[] = { 0.0f, 0.3f, -1.7f };
    const float scans[] = { 0.0f, 0.37f, 1.0f };

    int checked = 0;
    for (int first : tesk::oscillatorFirstParams)
        for (float scan : scans)
        {
            Shaping s;
            s.scan = scan;
            const Params p = paramsFor (first, s);
            for (const auto& pitch : pitches)
                for (double phase : phases)
                    for (float offset : offsets)
                        for (bool fast : { false, true })
                        {
                            const float expected = bank->read ((double) offset + phase, scan, pitch.level, fast);
                            const float got = Engine::osc (*bank, phase, p, first, pitch.frequencyHz, pitch.rateHz,
                                                           offset, fast, nullptr);
                            SCOPED_TRACE (::testing::Message() << "first " << first << " scan " << scan << " f "
                                                               << pitch.frequencyHz << " phase " << phase
                                                               << " offset " << offset << " fast " << fast);
                            // Samples below 2^-29 pass through the folder, which flushes them on a 2^-52 grid.
                            if (std::abs (expected) >= 0x1p-29f)
                                EXPECT_EQ (got, expected);
                            else
                                EXPECT_NEAR (got, expected, 0x1p-50);
                            ++checked;
                        }
        }
    EXPECT_EQ (checked, 6 * 3 * 4 * 11 * 3 * 2);
}

// Bend, asymmetry and phase distortion move where the wave crosses zero; the crossing is measured, not read back.
TEST (OscillatorShape, ZeroCrossingMovesWhereTheWarpPutsIt)
{
    const auto sine = sineBank();
    const auto cosine = cosineBank();

    struct Case
    {
        const char* what;
        const Bank* bank;
        Shaping shaping;
        double crossing; // solved by hand for the falling crossing (sine at 1/2, cosine at 1/4)
    };
    const Case cases[] = {
        { "asymmetry 0.9: 94.1 % of the cycle plays the first half", sine.get(), { 0, 0, 0.9f }, 0.941 },
        { "asymmetry -0.9", sine.get(), { 0, 0, -0.9f }, 0.059 },
        { "asymmetry 0.5", sine.get(), { 0, 0, 0.5f }, 0.745 },
        { "bend 1 is q^4", sine.get(), { 0, 1.0f, 0 }, 0.8408964152537145 },
        { "bend 0.5 is q^2", sine.get(), { 0, 0.5f, 0 }, 0.7071067811865476 },
        { "bend -0.5 is q^0.5", sine.get(), { 0, -0.5f, 0 }, 0.25 },
        { "bend -1 is q^0.25", sine.get(), { 0, -1.0f, 0 }, 0.0625 },
        { "bend then asymmetry", sine.get(), { 0, 0.5f, 0.5f }, 0.8631338250816034 },
        { "both negative", sine.get(), { 0, -0.5f, -0.5f }, 0.065025 },
        { "distortion keeps the half-cycle point", sine.get(), { 0, 0, 0, 1, 0, 0.3f }, 0.5 },
        { "negative distortion too", sine.get(), { 0, 0, 0, 1, 0, -0.3f }, 0.5 },
        { "distortion 0.3 pulls the quarter point early", cosine.get(), { 0, 0, 0, 1, 0, 0.3f }, 0.1439022901379018 },
        { "distortion -0.3 pushes it late", cosine.get(), { 0, 0, 0, 1, 0, -0.3f }, 0.35609770986209816 },
        { "distortion 0.2", cosine.get(), { 0, 0, 0, 1, 0, 0.2f }, 0.17089092520237412 },
    };

    for (const auto& c : cases)
        for (int first : { 0, 124 })
            for (bool fast : { false, true })
            {
                SCOPED_TRACE (::testing::Message() << c.what << ", first " << first << ", fast " << fast);
                // Parameters are floats (0.9f is 0.89999998) and the table is read with float interpolation,
                // so the measured crossing can sit a few 1e-8 from the exact one.
                EXPECT_NEAR (fallingZeroCrossing (*c.bank, paramsFor (first, c.shaping), first, fast), c.crossing, 1.0e-6);
            }
}

// The warps act on the phase within the cycle: whole cycles, in the phase or in the offset, change nothing.
// The phases are sums of powers of two, so every split adds up exactly.
TEST (OscillatorShape, WarpsActOnThePhaseWithinTheCycle)
{
    const auto bank = Bank::factory();
    const Shaping shapings[] = { { 0.4f, 0.7f, 0, 1 }, { 0, -0.6f, 0.5f, 1 }, { 1, 0.3f, -0.4f, 2.5f, 1.5f, -0.7f },
                                 { 0.2f, 1, 0.9f, 8, 0, 1 } };
    struct Split
    {
        double phase;
        float offset;
    };
    const Split splits[] = { { 2.3125, 0.0f }, { -0.6875, 0.0f }, { 0.0625, 0.25f }, { -3.0, 3.3125f }, { 5.5625, -5.25f } };

    for (const auto& shaping : shapings)
        for (bool fast : { false, true })
        {
            const Params p = paramsFor (97, shaping);
            const float reference = Engine::osc (*bank, 0.3125, p, 97, 440.0, 192000.0, 0.0f, fast, nullptr);
            for (const auto& split : splits)
                EXPECT_EQ (Engine::osc (*bank, split.phase, p, 97, 440.0, 192000.0, split.offset, fast, nullptr), reference)
                    << "phase " << split.phase << " offset " << split.offset << " fast " << fast;
        }
}

// Sync n plays the wave n times per cycle.
TEST (OscillatorSync, PlaysTheWaveRatioTimesPerCycle)
{
    const auto sine = sineBank();
    for (float ratio : { 2.0f, 3.0f, 5.0f })
        for (bool fast : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << "sync " << ratio << " fast " << fast);
            const Params p = paramsFor (8, { 0, 0, 0, ratio });
            const auto cycle = renderCycle (*sine, p, 8, 2048, viewFrequencyHz, viewRateHz, fast);
            const int harmonic = (int) ratio;
            EXPECT_NEAR (binMagnitude (cycle, harmonic), 1.0, 1.0e-4);
            for (int k = 1; k < 12; ++k)
            {
                if (k != harmonic)
                {
                    EXPECT_LT (binMagnitude (cycle, k), 1.0e-5) << "bin " << k;
                }
            }
        }
}

// The band limit follows the swept pitch: a saw synced by 2 at 750 Hz (192 kHz) is band-limited as 1500 Hz,
// level 3 (harmonics to 63), where unsynced it would be level 2 (harmonics to 127).
TEST (OscillatorSync, BandLimitFollowsTheSyncedFrequency)
{
    const auto saw = sawBank();
    constexpr int points = 2048; // one cycle of the oscillator: two whole table sweeps, no interpolation

    for (bool fast : { false, true })
    {
        SCOPED_TRACE (::testing::Message() << "fast " << fast);
        OscillatorCache cache;
        const Params synced = paramsFor (0, { 0, 0, 0, 2.0f });
        std::vector<float> cycle (points);
        for (int i = 0; i < points; ++i)
            cycle[(size_t) i] = Engine::osc (*saw, i / (double) points, synced, 0, 750.0, 192000.0, 0.0f, fast, &cache);
        EXPECT_EQ (cache.mipLevel, 3.0f);

        // Wave harmonic h sounds at bin 2h: 63 is the last one kept, 64 and up are gone.
        EXPECT_GT (binMagnitude (cycle, 2 * 63), 1.0e-3);
        double above = 0.0;
        for (int k = 2 * 64; k <= 2 * 127; k += 2)
            above = std::max (above, binMagnitude (cycle, k));
        EXPECT_LT (above, 1.0e-6);
        EXPECT_LT (binMagnitude (cycle, 1) + binMagnitude (cycle, 63), 1.0e-6);

        // The same saw unsynced at the same pitch keeps harmonics up to 127.
        const auto plain = renderCycle (*saw, paramsFor (0, {}), 0, 1024, 750.0, 192000.0, fast);
        EXPECT_GT (binMagnitude (plain, 127), 1.0e-3);
        EXPECT_LT (binMagnitude (plain, 128), 1.0e-6);
    }
}

// The level is log2 of table steps per sample (sync included), floored at 0; observed through the cache
// and through the sound, which must be the bank read at that level.
TEST (OscillatorLevel, FollowsTableStepsPerSample)
{
    const auto bank = Bank::factory();
    struct Case
    {
        const char* what;
        float sync;
        double frequencyHz, rateHz;
        float level;
    };
    const Case cases[] = {
        { "wave view: 0.5867 steps", 1.0f, viewFrequencyHz, viewRateHz, 0.0f },
        { "low note", 1.0f, 20.0, 44100.0, 0.0f },
        { "exactly one step", 1.0f, 187.5, 192000.0, 0.0f },
        { "two steps", 1.0f, 375.0, 192000.0, 1.0f },
        { "six steps", 1.0f, 1125.0, 192000.0, 2.5849625f },
        { "sync 2 doubles the steps", 2.0f, 750.0, 192000.0, 3.0f },
        { "sync 8", 8.0f, 750.0, 192000.0, 5.0f },
        { "fractional sync 1.5 of 4 steps", 1.5f, 750.0, 192000.0, 2.5849625f },
        { "past the last copy: the read clamps", 1.0f, 96000.0, 48000.0, 11.0f },
    };

    for (const auto& c : cases)
        for (bool fast : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << c.what << ", fast " << fast);
            OscillatorCache cache;
            const Params p = paramsFor (0, { 0.5f, 0, 0, c.sync });
            const float got = Engine::osc (*bank, 0.3, p, 0, c.frequencyHz, c.rateHz, 0.0f, fast, &cache);
            // log2 is computed in double and stored as float: allow a float rounding step.
            EXPECT_NEAR (cache.mipLevel, c.level, 1.0e-6f * std::max (1.0f, c.level));
            EXPECT_EQ (cache.frequency, c.frequencyHz);
            EXPECT_EQ (cache.syncRatio, c.sync);

            // Without a cache the same level is chosen, and it is the one the sound is read at.
            const float uncached = Engine::osc (*bank, 0.3, p, 0, c.frequencyHz, c.rateHz, 0.0f, fast, nullptr);
            EXPECT_EQ (uncached, got);
            const double synced = 0.3 * c.sync - std::floor (0.3 * c.sync);
            EXPECT_EQ (got, bank->read (synced, 0.5f, cache.mipLevel, fast));
        }
}

// The wave view's call (110 Hz at 192 kHz) draws the fullest copy: every harmonic up to 511 is there.
TEST (OscillatorLevel, WaveViewDrawsTheFullestCopy)
{
    const auto saw = sawBank();
    const auto curve = renderCycle (*saw, paramsFor (8, {}), 8, 1024, viewFrequencyHz, viewRateHz, false);
    // A sampled saw's harmonics fall as 1/h down to about 0.0016 of full scale at 511.
    for (int harmonic : { 1, 256, 300, 511 })
        EXPECT_GT (binMagnitude (curve, harmonic), 1.0e-3) << "harmonic " << harmonic;
    EXPECT_LT (binMagnitude (curve, 512), 1.0e-6);
}

// The cache is keyed on frequency and sync ratio only: a match is used as it stands, anything else is redone.
TEST (OscillatorCacheRules, MatchIsReusedAndMismatchRecomputed)
{
    const auto saw = sawBank();
    struct Case
    {
        const char* what;
        OscillatorCache before;
        double frequencyHz, rateHz;
        float sync;
        OscillatorCache after;
    };
    const Case cases[] = {
        { "reset state matches nothing", {}, 750.0, 192000.0, 1.0f, { 750.0, 1.0f, 2.0f } },
        { "reset state, sync 2", {}, 750.0, 192000.0, 2.0f, { 750.0, 2.0f, 3.0f } },
        { "new frequency", { 750.0, 1.0f, 2.0f }, 1500.0, 192000.0, 1.0f, { 1500.0, 1.0f, 3.0f } },
        { "new sync ratio", { 750.0, 1.0f, 2.0f }, 750.0, 192000.0, 2.0f, { 750.0, 2.0f, 3.0f } },
        { "match at another rate is kept", { 750.0, 1.0f, 7.0f }, 750.0, 48000.0, 1.0f, { 750.0, 1.0f, 7.0f } },
        { "match beyond the last copy is kept", { 440.0, 2.0f, 99.0f }, 440.0, 48000.0, 2.0f, { 440.0, 2.0f, 99.0f } },
        { "low note stores level 0", { 440.0, 1.0f, 5.0f }, 50.0, 192000.0, 1.0f, { 50.0, 1.0f, 0.0f } },
    };

    for (const auto& c : cases)
        for (bool fast : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << c.what << ", fast " << fast);
            OscillatorCache cache = c.before;
            const Params p = paramsFor (106, { 0, 0, 0, c.sync });
            const float got = Engine::osc (*saw, 0.1, p, 106, c.frequencyHz, c.rateHz, 0.0f, fast, &cache);
            EXPECT_EQ (cache.frequency, c.after.frequency);
            EXPECT_EQ (cache.syncRatio, c.after.syncRatio);
            EXPECT_EQ (cache.mipLevel, c.after.mipLevel);
            const double synced = 0.1 * c.sync - std::floor (0.1 * c.sync);
            EXPECT_EQ (got, saw->read (synced, 0.0f, c.after.mipLevel, fast));
        }

    // A kept level changes the sound audibly: the saw read at level 7 is not the saw at its real level.
    // Near the start of its ramp the full saw sits close to -1, three harmonics only near -0.24.
    OscillatorCache stale { 750.0, 1.0f, 7.0f };
    const Params p = paramsFor (0, {});
    const auto fresh = Engine::osc (*saw, 0.02, p, 0, 750.0, 48000.0, 0.0f, true, nullptr);
    const auto kept = Engine::osc (*saw, 0.02, p, 0, 750.0, 48000.0, 0.0f, true, &stale);
    EXPECT_GT (std::abs (fresh - kept), 0.5f);

    // The level belongs to the pitch, not the bank: a cache filled on one bank serves another unchanged.
    const auto sine = sineBank();
    OscillatorCache shared;
    Engine::osc (*saw, 0.2, p, 0, 3000.0, 192000.0, 0.0f, true, &shared);
    const OscillatorCache afterSaw = shared;
    Engine::osc (*sine, 0.2, p, 0, 3000.0, 192000.0, 0.0f, true, &shared);
    EXPECT_EQ (shared.frequency, afterSaw.frequency);
    EXPECT_EQ (shared.syncRatio, afterSaw.syncRatio);
    EXPECT_EQ (shared.mipLevel, afterSaw.mipLevel);
}

// The folder is the identity inside +-1 at fold 0, reflects anything beyond, and amplifies by 1 + fold first.
TEST (OscillatorFold, FoldsSamplesBackIntoRange)
{
    struct Case
    {
        float fold, sample, expected;
    };
    const Case cases[] = {
        { 0.0f, 1.2f, 0.8f },      // a hot sample reflects off +1
        { 1.0f, 0.75f, 0.5f },     // doubled to 1.5, reflected
        { 0.0f, 0.5f, 0.5f },      // untouched inside the range
        { 0.0f, -1.0f, -1.0f },    // the edge itself is inside
        { 0.0f, -1.5f, -0.5f },    // reflects off -1
        { 0.0f, 3.0f, -1.0f },     // two reflections
        { 2.0f, 0.5f, 0.5f },      // tripled to 1.5, reflected
        { 6.0f, 0.25f, 0.25f },    // 1.75 reflected
        { 6.0f, -0.25f, -0.25f },  // symmetric
        { 0.5f, 0.4f, 0.6f },      // 0.6 still inside
        { 0.0f, 0x1p-29f, 0x1p-29f }, // smallest sample passed as it is
        { 0.0f, 1.0e-30f, 0.0f },  // near-silence is flushed to zero
    };

    // One frame whose every band-limited copy holds a single value: the read at phase 0 returns it exactly.
    auto bank = tesk::makeEmptyBank();
    bank->frames = 1;
    for (const auto& c : cases)
    {
        for (auto& level : bank->mips[0])
            for (auto& sample : level)
                sample = c.sample;
        for (bool fast : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << "fold " << c.fold << " sample " << c.sample << " fast " << fast);
            const Params p = paramsFor (115, { 0, 0, 0, 1, c.fold });
            const float got = Engine::osc (*bank, 0.0, p, 115, viewFrequencyHz, viewRateHz, 0.0f, fast, nullptr);
            // The folder works in double and returns a float: a couple of float steps around the exact value.
            EXPECT_NEAR (got, c.expected, 4.0e-7f * std::max (1.0f, std::abs (c.expected)));
        }
    }
}

// Every fold amount keeps the output within +-1: a square whose band-limited ringing overshoots 1 is brought
// back, and a sine driven by 1 + fold still swings through full scale.
TEST (OscillatorFold, StaysInRangeAcrossTheFoldRange)
{
    const auto bank = Bank::factory(); // scan 0 is the sine, scan 1 the square
    constexpr int points = 4096;
    constexpr double frequencyHz = 1500.0, rateHz = 192000.0; // 8 table steps per sample: level 3

    float rawPeak = 0.0f;
    for (int i = 0; i < points; ++i)
        rawPeak = std::max (rawPeak, std::abs (bank->read (i / (double) points, 1.0f, 3.0f, false)));
    ASSERT_GT (rawPeak, 1.05f); // the square's ringing really does leave the range

    for (float fold = 0.0f; fold <= 6.0f; fold += 0.25f)
        for (float scan : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (::testing::Message() << "fold " << fold << " scan " << scan);
            const auto cycle = renderCycle (*bank, paramsFor (0, { scan, 0, 0, 1, fold }), 0, points, frequencyHz, rateHz,
                                            false);
            float peak = 0.0f;
            for (float v : cycle)
            {
                ASSERT_TRUE (std::isfinite (v));
                peak = std::max (peak, std::abs (v));
            }
            EXPECT_LE (peak, 1.0f);
            if (scan == 0.0f) // the folds' corners fall between grid points: allow a grid step of the fast slope
            {
                EXPECT_GT (peak, 0.95f);
            }
        }
}

// Bend above 0 crushes early phases toward 0 and strong negative distortion then pushes them just below 0
// (by as little as one rounding step): the read must wrap to the start of the table, never past its end.
TEST (OscillatorSafety, SteepWarpsNearTheCycleStartStayInTheTable)
{
    const auto bank = impulseBank();

    std::vector<double> phases;
    for (int e = 1; e <= 300; e += 3)
    {
        phases.push_back (std::pow (10.0, -e));
        phases.push_back (-std::pow (10.0, -e));
    }
    for (double tiny : { std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon() / 4.0 })
    {
        phases.push_back (tiny);
        phases.push_back (-tiny);
    }
    for (int i = 0; i < 64; ++i)
        phases.push_back (i / 64.0);

    struct Pitch
    {
        double frequencyHz, rateHz;
    };
    const Pitch pitches[] = { { viewFrequencyHz, viewRateHz }, { 12000.0 * std::sqrt (2.0), 48000.0 } }; // levels 0, 8.5

    long calls = 0;
    for (const auto& pitch : pitches)
        for (float distortion = -1.0f; distortion < -0.35f; distortion += 0.08f)
            for (float bend : { 0.05f, 0.2f, 0.5f, 0.8f, 1.0f })
                for (float asymmetry : { -0.9f, 0.0f, 0.9f })
                    for (float sync : { 1.0f, 2.0f, 2.5f, 8.0f })
                        for (bool fast : { false, true })
                        {
                            const Params p = paramsFor (0, { 0, bend, asymmetry, sync, 0, distortion });
                            auto at = [&] (double phase)
                            { return Engine::osc (*bank, phase, p, 0, pitch.frequencyHz, pitch.rateHz, 0.0f, fast, nullptr); };
                            const float start = at (0.0);
                            const bool wholeSync = sync == std::floor (sync);
                            for (double phase : phases)
                            {
                                const float v = at (phase);
                                ++calls;
                                ASSERT_TRUE (std::isfinite (v)) << "phase " << phase;
                                ASSERT_LE (std::abs (v), 1.0f) << "phase " << phase;
                                // Within 1e-10 of a cycle start the wave is where it starts. A fractional
                                // sync ratio is discontinuous there by nature, so only its right side counts.
                                if (std::abs (phase) <= 1.0e-10 && (phase >= 0.0 || wholeSync))
                                {
                                    ASSERT_NEAR (v, start, 1.0e-3)
                                        << "phase " << phase << " bend " << bend << " asym " << asymmetry << " sync "
                                        << sync << " pd " << distortion << " fast " << fast;
                                }
                            }
                        }
    EXPECT_GT (calls, 100000);
}
