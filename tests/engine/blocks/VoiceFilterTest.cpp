#include <gtest/gtest.h>

#include "engine/blocks/VoiceFilter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace
{
using tesk::VoiceFilter;

constexpr double hostRateHz = 48000.0;
constexpr double oversampledRateHz = 4.0 * hostRateHz;

// What the voice hands every filter: the engine's 5 ms one-pole at the host rate, a quarter of it per step.
const float engineSmoothing = (float) (1.0 - std::exp (-1.0 / (0.005 * hostRateHz))) * 0.25f;

struct Settings
{
    float enable = 1.0f;
    int type = VoiceFilter::lowPass12;
    float cutoffHz = 1000.0f;
    float resonance = 0.0f;
    float driveDb = 0.0f;
    float mix = 1.0f;
    double sampleRate = oversampledRateHz;
    float smoothing = engineSmoothing;
};

float step (VoiceFilter& filter, float input, const Settings& s)
{
    return filter.tick (input, s.enable, s.type, s.cutoffHz, s.resonance, s.driveDb, s.mix, s.sampleRate, s.smoothing);
}

int stepsIn (double seconds, double rateHz)
{
    return (int) std::lround (seconds * rateHz);
}

// A sine that keeps its phase from call to call.
struct Tone
{
    double hz = 1000.0;
    double amplitude = 1.0;
    double rateHz = oversampledRateHz;
    long long n = 0;

    float next()
    {
        return (float) (amplitude * std::sin (2.0 * std::numbers::pi * hz * (double) n++ / rateHz));
    }
};

// Amplitude of the component at hz; the window must hold whole cycles of it.
double amplitudeAt (const std::vector<float>& y, double hz, double rateHz, size_t begin = 0, size_t length = 0)
{
    if (length == 0)
        length = y.size() - begin;
    double c = 0.0;
    double s = 0.0;
    for (size_t i = 0; i < length; ++i)
    {
        const double w = 2.0 * std::numbers::pi * hz * (double) i / rateHz;
        c += y[begin + i] * std::cos (w);
        s += y[begin + i] * std::sin (w);
    }
    return 2.0 / (double) length * std::sqrt (c * c + s * s);
}

double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

// Lets the settings, the wet fade-in and the filter's own transient settle, then returns the tone's gain in dB.
double measuredGainDb (VoiceFilter& filter, const Settings& s, double toneHz, double windowSeconds = 0.1)
{
    Tone tone { toneHz, 1.0, s.sampleRate };
    for (int i = stepsIn (0.25, s.sampleRate); i > 0; --i)
        step (filter, tone.next(), s);

    std::vector<float> out ((size_t) stepsIn (windowSeconds, s.sampleRate));
    for (auto& y : out)
        y = step (filter, tone.next(), s);
    return decibels (amplitudeAt (out, toneHz, s.sampleRate));
}

double measuredGainDb (const Settings& s, double toneHz, double windowSeconds = 0.1)
{
    VoiceFilter filter;
    return measuredGainDb (filter, s, toneHz, windowSeconds);
}

void expectStatesFinite (const VoiceFilter& filter)
{
    for (double s : filter.state)
    {
        EXPECT_TRUE (std::isfinite (s));
        EXPECT_LE (std::abs (s), 1.0e8);
    }
}

Settings with (int type, float cutoffHz, float resonance = 0.0f)
{
    Settings s;
    s.type = type;
    s.cutoffHz = cutoffHz;
    s.resonance = resonance;
    return s;
}
} // namespace

//==============================================================================
TEST (VoiceFilterResponse, LevelsAtAndAroundCutoff)
{
    // Reference levels of the analogue prototypes: a 2-pole at q 0.7071 is 3.01 dB down at its cutoff, two in
    // series 6.02 dB; the band-pass is normalised to 0 dB at its centre; a 2-pole peaks at q at its cutoff and
    // every response is scaled by sqrt (0.7071 / q), which is 0.2973 (-10.536 dB) at full resonance.
    struct Case
    {
        const char* name;
        int type;
        float cutoffHz;
        float resonance;
        double toneHz;
        double expectedDb;
    };
    const Case cases[] = {
        { "12 dB low-pass at 1 kHz", VoiceFilter::lowPass12, 1000.0f, 0.0f, 1000.0, -3.0103 },
        { "12 dB low-pass at 100 Hz", VoiceFilter::lowPass12, 100.0f, 0.0f, 100.0, -3.0103 },
        { "12 dB low-pass at 20 kHz (prewarped)", VoiceFilter::lowPass12, 20000.0f, 0.0f, 20000.0, -3.0103 },
        { "12 dB high-pass at 1 kHz", VoiceFilter::highPass12, 1000.0f, 0.0f, 1000.0, -3.0103 },
        { "12 dB high-pass at 20 kHz", VoiceFilter::highPass12, 20000.0f, 0.0f, 20000.0, -3.0103 },
        { "24 dB low-pass at 1 kHz", VoiceFilter::lowPass24, 1000.0f, 0.0f, 1000.0, -6.0206 },
        { "24 dB high-pass at 5 kHz", VoiceFilter::highPass24, 5000.0f, 0.0f, 5000.0, -6.0206 },
        { "band-pass centre 1 kHz", VoiceFilter::bandPass, 1000.0f, 0.0f, 1000.0, 0.0 },
        { "band-pass centre 12 kHz", VoiceFilter::bandPass, 12000.0f, 0.0f, 12000.0, 0.0 },
        { "low-pass pass band", VoiceFilter::lowPass12, 8000.0f, 0.0f, 100.0, 0.0 },
        { "high-pass pass band", VoiceFilter::highPass12, 100.0f, 0.0f, 16000.0, 0.0 },
        { "notch a decade below its centre", VoiceFilter::notch, 1000.0f, 0.0f, 100.0, -0.0877 },
        { "resonant low-pass peak, q 8", VoiceFilter::lowPass12, 1000.0f, 1.0f, 1000.0, 7.5257 },
        { "resonant band-pass centre, q 8", VoiceFilter::bandPass, 1000.0f, 1.0f, 1000.0, -10.5360 },
        { "resonant notch a decade below", VoiceFilter::notch, 1000.0f, 1.0f, 100.0, -10.5367 },
        { "half-resonant 24 dB low-pass at cutoff", VoiceFilter::lowPass24, 1000.0f, 0.5f, 1000.0, 1.8730 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (measuredGainDb (with (c.type, c.cutoffHz, c.resonance), c.toneHz), c.expectedDb, 0.02);
    }
}

TEST (VoiceFilterResponse, NotchIsDeepAtItsCentre)
{
    struct Case
    {
        float cutoffHz;
        float resonance;
    };
    const Case cases[] = { { 1000.0f, 0.0f }, { 1000.0f, 1.0f }, { 8000.0f, 0.3f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoffHz << " Hz, resonance " << c.resonance);
        EXPECT_LT (measuredGainDb (with (VoiceFilter::notch, c.cutoffHz, c.resonance), c.cutoffHz), -60.0);
    }
}

TEST (VoiceFilterResponse, StopbandSlopes)
{
    // Settings that take their targets at once leave the wet amount at exactly 1, so nothing of the dry input
    // (a glided wet amount stops about 3e-5 short of 1) sits above a 24 dB stopband 100 dB down.
    struct Case
    {
        const char* name;
        int type;
        float cutoffHz;
        double nearHz;
        double farHz; // one octave further into the stopband
        double expectedDbPerOctave;
    };
    const Case cases[] = {
        { "12 dB low-pass", VoiceFilter::lowPass12, 250.0f, 4000.0, 8000.0, 12.04 },
        { "24 dB low-pass", VoiceFilter::lowPass24, 250.0f, 4000.0, 8000.0, 24.08 },
        { "12 dB high-pass", VoiceFilter::highPass12, 16000.0f, 1000.0, 500.0, 12.04 },
        { "24 dB high-pass", VoiceFilter::highPass24, 16000.0f, 1000.0, 500.0, 24.08 },
        { "band-pass upper skirt", VoiceFilter::bandPass, 250.0f, 4000.0, 8000.0, 6.02 },
        { "band-pass lower skirt", VoiceFilter::bandPass, 16000.0f, 1000.0, 500.0, 6.02 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = with (c.type, c.cutoffHz);
        s.smoothing = 1.0f;
        const double slope = measuredGainDb (s, c.nearHz) - measuredGainDb (s, c.farHz);
        EXPECT_NEAR (slope, c.expectedDbPerOctave, 0.25);
    }
}

//==============================================================================
TEST (VoiceFilterSettings, CutoffIsHeldToItsRange)
{
    // The top of the range is 0.45 of the host rate, at most 20 kHz.
    struct Case
    {
        float cutoffHz;
        double sampleRate;
        float heldHz;
    };
    const Case cases[] = {
        { 5.0f, 192000.0, 20.0f },
        { -50.0f, 192000.0, 20.0f },
        { 30000.0f, 192000.0, 20000.0f },
        { 30000.0f, 128000.0, 14400.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoffHz << " Hz at " << c.sampleRate << " Hz");
        auto asked = with (VoiceFilter::lowPass12, c.cutoffHz);
        asked.sampleRate = c.sampleRate;
        auto held = asked;
        held.cutoffHz = c.heldHz;

        VoiceFilter askedFilter;
        VoiceFilter heldFilter;
        Tone tone { 3000.0, 1.0, c.sampleRate };
        for (int i = 0; i < 2000; ++i)
        {
            const float x = tone.next();
            ASSERT_EQ (std::bit_cast<std::uint32_t> (step (askedFilter, x, asked)),
                       std::bit_cast<std::uint32_t> (step (heldFilter, x, held)))
                << "step " << i;
        }
        EXPECT_FLOAT_EQ (askedFilter.cutoff, c.heldHz);

        const double windowSeconds = c.heldHz < 100.0f ? 0.5 : 0.1; // whole cycles of the tone either way
        EXPECT_NEAR (measuredGainDb (asked, c.heldHz, windowSeconds), -3.0103, 0.02);
    }
}

TEST (VoiceFilterSettings, ARunningFilterFollowsANewRate)
{
    // The same filter record carried from one rate to another keeps its cutoff in Hz.
    for (const double rateHz : { 96000.0, 176400.0 })
    {
        SCOPED_TRACE (testing::Message() << "from 192000 Hz to " << rateHz << " Hz");
        auto s = with (VoiceFilter::lowPass12, 1000.0f);
        VoiceFilter filter;
        Tone tone { 1000.0 };
        for (int i = 0; i < 2000; ++i)
            step (filter, tone.next(), s);
        s.sampleRate = rateHz;
        EXPECT_NEAR (measuredGainDb (filter, s, 1000.0), -3.0103, 0.02);
    }
}

TEST (VoiceFilterSettings, DriveSaturatesOnlyWhenAboveZero)
{
    // A constant input through the low-pass settles on the driven value itself, tanh (g x) / sqrt (g) with g the
    // gain of the drive. The wet amount glides to about 3e-5 short of 1, leaking that much of the undriven input,
    // hence the relative tolerance.
    struct Case
    {
        float driveDb;
        float input;
        double expected;
    };
    const Case cases[] = {
        { 0.0f, 0.5f, 0.5 },
        { 0.0f, 4.0f, 4.0 },      // far beyond where a tanh would flatten it
        { 0.0f, -12.0f, -12.0 },
        { 6.0206f, 0.5f, 0.5385284 },
        { 24.0f, 0.01f, 0.0394807 }, // x 15.85 before the tanh, / 3.98 after it
        { 24.0f, 1.0f, 0.2511886 },
        { 24.0f, -1.0f, -0.2511886 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.driveDb << " dB, input " << c.input);
        auto s = with (VoiceFilter::lowPass12, 1000.0f);
        s.driveDb = c.driveDb;
        VoiceFilter filter;
        float y = 0.0f;
        for (int i = stepsIn (0.2, s.sampleRate); i > 0; --i)
            y = step (filter, c.input, s);
        EXPECT_NEAR (y, c.expected, std::abs (c.expected) * 2.0e-4);
    }
}

TEST (VoiceFilterSettings, MixBlendsTheDryInputWithTheFilteredSignal)
{
    for (const float mix : { 0.25f, 0.5f, 0.75f })
    {
        SCOPED_TRACE (testing::Message() << "mix " << mix);
        auto full = with (VoiceFilter::lowPass12, 500.0f);
        auto blended = full;
        blended.mix = mix;

        VoiceFilter fullFilter;
        VoiceFilter blendedFilter;
        Tone tone { 2000.0 };
        double worst = 0.0;
        for (int i = stepsIn (0.3, oversampledRateHz); i > 0; --i)
        {
            const float x = tone.next();
            const float wetOnly = step (fullFilter, x, full);
            const float y = step (blendedFilter, x, blended);
            if (i < stepsIn (0.1, oversampledRateHz))
                worst = std::max (worst, std::abs ((double) y - (x + mix * ((double) wetOnly - x))));
        }
        // Both wet amounts glide to within about 3e-5 of their targets.
        EXPECT_LT (worst, 1.0e-4);
    }
}

TEST (VoiceFilterSettings, ChangesGlideInsteadOfJumping)
{
    // A changed filter and an unchanged twin hear the same 2 kHz tone. Over the first half millisecond (one
    // cycle) a glided setting has gone about a twentieth of its way, so the two outputs differ by well under
    // half of what they differ by once settled; a setting applied at once differs by nearly all of it. (The
    // share is above a twentieth for cutoff, whose effect on the level is steep near the start.)
    struct Case
    {
        const char* name;
        Settings before;
        Settings after;
    };
    auto change = [] (Settings s, auto edit)
    {
        edit (s);
        return s;
    };
    const Settings lowPass = with (VoiceFilter::lowPass12, 400.0f);
    const Settings driven = change (with (VoiceFilter::lowPass12, 10000.0f), [] (Settings& s) { s.driveDb = 6.0f; });
    const Case cases[] = {
        { "cutoff 400 Hz to 10 kHz", lowPass, change (lowPass, [] (Settings& s) { s.cutoffHz = 10000.0f; }) },
        { "resonance 0.3 to 1", with (VoiceFilter::bandPass, 2000.0f, 0.3f), with (VoiceFilter::bandPass, 2000.0f, 1.0f) },
        { "drive 6 to 18 dB", driven, change (driven, [] (Settings& s) { s.driveDb = 18.0f; }) },
        { "mix 1 to 0.2", lowPass, change (lowPass, [] (Settings& s) { s.mix = 0.2f; }) },
        { "switched off", lowPass, change (lowPass, [] (Settings& s) { s.enable = 0.0f; }) },
        { "12 dB low-pass to high-pass", with (VoiceFilter::lowPass12, 10000.0f), with (VoiceFilter::highPass12, 10000.0f) },
        { "24 dB low-pass to high-pass", with (VoiceFilter::lowPass24, 10000.0f), with (VoiceFilter::highPass24, 10000.0f) },
        { "band-pass to notch", with (VoiceFilter::bandPass, 2000.0f), with (VoiceFilter::notch, 2000.0f) },
    };
    constexpr double toneHz = 2000.0;
    const size_t cycle = (size_t) stepsIn (1.0 / toneHz, oversampledRateHz);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceFilter changed;
        Tone tone { toneHz };
        for (int i = stepsIn (0.25, oversampledRateHz); i > 0; --i)
            step (changed, tone.next(), c.before);
        VoiceFilter unchanged = changed;

        std::vector<float> difference ((size_t) stepsIn (0.2, oversampledRateHz));
        for (auto& d : difference)
        {
            const float x = tone.next();
            d = step (changed, x, c.after) - step (unchanged, x, c.before);
        }
        const double atChange = amplitudeAt (difference, toneHz, oversampledRateHz, 0, cycle);
        const double settled = amplitudeAt (difference, toneHz, oversampledRateHz, difference.size() - cycle, cycle);
        EXPECT_GT (settled, 0.1);
        EXPECT_LT (atChange, 0.4 * settled);
    }
}

TEST (VoiceFilterSettings, TypeChangeCrossfadesThroughBothResponses)
{
    // 200 Hz passes the low-pass and 5 kHz the high-pass (both at 1 kHz); each window holds one cycle of the low
    // tone and 25 of the high one.
    const Settings lowPass = with (VoiceFilter::lowPass12, 1000.0f);
    const Settings highPass = with (VoiceFilter::highPass12, 1000.0f);
    const int window = stepsIn (0.005, oversampledRateHz);
    Tone low { 200.0, 0.5 };
    Tone high { 5000.0, 0.5 };
    VoiceFilter filter;
    for (int i = stepsIn (0.25, oversampledRateHz); i > 0; --i)
        step (filter, low.next() + high.next(), lowPass);

    std::vector<float> before ((size_t) window);
    for (auto& y : before)
        y = step (filter, low.next() + high.next(), lowPass);
    std::vector<float> after ((size_t) stepsIn (0.1, oversampledRateHz));
    for (auto& y : after)
        y = step (filter, low.next() + high.next(), highPass);

    auto levels = [&] (const std::vector<float>& y, size_t begin)
    {
        return std::pair { amplitudeAt (y, 200.0, oversampledRateHz, begin, (size_t) window) / 0.5,
                           amplitudeAt (y, 5000.0, oversampledRateHz, begin, (size_t) window) / 0.5 };
    };
    const auto [lowBefore, highBefore] = levels (before, 0);
    const auto [lowFading, highFading] = levels (after, 0);
    const auto [lowAfter, highAfter] = levels (after, after.size() - (size_t) window);

    EXPECT_GT (lowBefore, 0.95);
    EXPECT_LT (highBefore, 0.05);
    // Over the first 5 ms both responses are heard.
    EXPECT_GT (lowFading, 0.3);
    EXPECT_LT (lowFading, 0.8);
    EXPECT_GT (highFading, 0.2);
    EXPECT_LT (highFading, 0.7);
    EXPECT_LT (lowAfter, 0.05);
    EXPECT_GT (highAfter, 0.95);

    // No step: right after the switch the output moves about as fast as before it; a hard switch would jump
    // by the difference of the two responses, around a quarter of the signal here.
    double fastestBefore = 0.0;
    for (size_t i = 1; i < before.size(); ++i)
        fastestBefore = std::max (fastestBefore, (double) std::abs (before[i] - before[i - 1]));
    double fastestAtSwitch = std::abs (after[0] - before.back());
    for (size_t i = 1; i < 16; ++i)
        fastestAtSwitch = std::max (fastestAtSwitch, (double) std::abs (after[i] - after[i - 1]));
    EXPECT_LT (fastestAtSwitch, 2.0 * fastestBefore);
}

//==============================================================================
TEST (VoiceFilterBypass, SwitchedOffOrDryFilterPassesItsInputExactly)
{
    struct Case
    {
        const char* name;
        float enable;
        float mix;
        int type;
        float driveDb;
    };
    const Case cases[] = {
        { "switched off", 0.0f, 1.0f, VoiceFilter::lowPass24, 24.0f },
        { "mix 0", 1.0f, 0.0f, VoiceFilter::notch, 12.0f },
        { "both", 0.0f, 0.0f, VoiceFilter::bandPass, 0.0f },
        { "mix below the threshold", 1.0f, 1.0e-9f, VoiceFilter::highPass12, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Settings s = with (c.type, 700.0f, 0.8f);
        s.enable = c.enable;
        s.mix = c.mix;
        s.driveDb = c.driveDb;

        VoiceFilter filter;
        Tone tone { 440.0, 3.0 };
        for (int i = 0; i < 5000; ++i)
        {
            const float x = tone.next() + (i % 7 == 0 ? 0.25f : 0.0f);
            ASSERT_EQ (std::bit_cast<std::uint32_t> (step (filter, x, s)), std::bit_cast<std::uint32_t> (x)) << "step " << i;
        }
        // Nothing was computed: the filter is still the untouched record.
        EXPECT_FALSE (filter.primed);
        EXPECT_EQ (filter.wet, 0.0f);
        for (double state : filter.state)
            EXPECT_EQ (state, 0.0);
    }
}

TEST (VoiceFilterBypass, SwitchingOffFadesOutThenRestartsLikeANewFilter)
{
    const Settings on = with (VoiceFilter::lowPass24, 500.0f, 0.6f);
    Settings off = on;
    off.enable = 0.0f;
    Tone tone { 2000.0 };
    VoiceFilter filter;
    for (int i = stepsIn (0.2, oversampledRateHz); i > 0; --i)
        step (filter, tone.next(), on);

    // The fade takes about 16 time constants of 5 ms to fall below the threshold; then the input passes exactly.
    for (int i = stepsIn (0.15, oversampledRateHz); i > 0; --i)
        step (filter, tone.next(), off);
    for (int i = 0; i < 1000; ++i)
    {
        const float x = tone.next();
        ASSERT_EQ (std::bit_cast<std::uint32_t> (step (filter, x, off)), std::bit_cast<std::uint32_t> (x)) << "step " << i;
    }
    EXPECT_FALSE (filter.primed);
    for (double state : filter.state)
        EXPECT_EQ (state, 0.0);

    // Switched on again it fades in from the dry signal, exactly as a filter that never ran.
    VoiceFilter fresh;
    for (int i = 0; i < stepsIn (0.05, oversampledRateHz); ++i)
    {
        const float x = tone.next();
        const float y = step (filter, x, on);
        ASSERT_EQ (std::bit_cast<std::uint32_t> (y), std::bit_cast<std::uint32_t> (step (fresh, x, on))) << "step " << i;
        if (i == 0)
        {
            EXPECT_LT (std::abs (y - x), 2.0f * engineSmoothing);
        }
    }
}

//==============================================================================
TEST (VoiceFilterGuard, BadInputSilencesOneStepAndTheStagesRecover)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        int type;
        float driveDb;
        float mix;
        float badInput;
        float expectedOutput; // at the bad step
    };
    const Case cases[] = {
        { "NaN into 12 dB low-pass", VoiceFilter::lowPass12, 0.0f, 1.0f, nan, 0.0f },
        { "+inf into 24 dB low-pass", VoiceFilter::lowPass24, 0.0f, 1.0f, infinity, 0.0f },
        { "-inf into driven 24 dB high-pass", VoiceFilter::highPass24, 12.0f, 1.0f, -infinity, 0.0f },
        { "NaN into driven notch", VoiceFilter::notch, 12.0f, 1.0f, nan, 0.0f },
        { "NaN into half-mixed band-pass", VoiceFilter::bandPass, 0.0f, 0.5f, nan, 0.0f },
        // A finite input that blows the stages up silences the filtered half only; the dry half passes.
        { "finite blow-up at half mix", VoiceFilter::lowPass24, 0.0f, 0.5f, 1.0e30f, 0.5e30f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Settings s = with (c.type, 1000.0f, 0.5f);
        s.driveDb = c.driveDb;
        s.mix = c.mix;
        VoiceFilter filter;
        Tone tone { 1000.0 };
        for (int i = stepsIn (0.1, oversampledRateHz); i > 0; --i)
            step (filter, tone.next(), s);

        VoiceFilter twin = filter; // sees silence where the other sees the bad value
        tone.next();
        const float y = step (filter, c.badInput, s);
        step (twin, 0.0f, s);
        EXPECT_NEAR (y, c.expectedOutput, std::abs (c.expectedOutput) * 1.0e-3);
        expectStatesFinite (filter);

        double lateDifference = 0.0;
        for (int i = stepsIn (0.1, oversampledRateHz); i > 0; --i)
        {
            const float x = tone.next();
            const float out = step (filter, x, s);
            ASSERT_TRUE (std::isfinite (out));
            if (i < 1000)
                lateDifference = std::max (lateDifference, std::abs ((double) out - step (twin, x, s)));
            else
                step (twin, x, s);
        }
        EXPECT_LT (lateDifference, 1.0e-5);
    }
}

TEST (VoiceFilterGuard, LoudResonanceIsHeldWithin16)
{
    struct Case
    {
        const char* name;
        int type;
        double amplitude;
    };
    const Case cases[] = {
        { "band-pass fed 1000", VoiceFilter::bandPass, 1000.0 },
        { "low-pass peak fed 100", VoiceFilter::lowPass12, 100.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const Settings s = with (c.type, 1000.0f, 1.0f);
        VoiceFilter filter;
        Tone tone { 1000.0, c.amplitude };
        double peak = 0.0;
        for (int i = stepsIn (0.25, oversampledRateHz); i > 0; --i)
        {
            const float y = step (filter, tone.next(), s);
            if (i < stepsIn (0.05, oversampledRateHz))
                peak = std::max (peak, (double) std::abs (y));
        }
        // The settled wet amount leaks about 3e-5 of the dry input past the limit.
        EXPECT_GT (peak, 15.9);
        EXPECT_LT (peak, 16.0 + 1.0e-4 * c.amplitude);
        expectStatesFinite (filter);
    }
}
