#pragma once

// Shared scaffolding of the global effects tests: parameter sets, stereo renders and small measurements.

#include "engine/effects/GlobalFx.h"
#include "engine/effects/GlobalFxTables.h"
#include "engine/support/Numbers.h"
#include "engine/support/SameBits.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace fxtest
{
using Values = std::array<float, tesk::numParams>;
using Frame = std::array<float, 2>;

using tesk::testing::twoPi;

/** The table defaults with the given settings changed. */
inline Values settings (std::initializer_list<std::pair<tesk::Param, float>> changes)
{
    auto values = tesk::defaultParameterValues();
    for (const auto& [param, value] : changes)
        values[(size_t) param] = value;
    return values;
}

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;

    size_t size() const { return left.size(); }
    Frame at (size_t n) const { return { left[n], right[n] }; }
    void push (Frame f)
    {
        left.push_back (f[0]);
        right.push_back (f[1]);
    }
};

inline Stereo silence (size_t length)
{
    return { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) };
}

/** A single sample of `amplitude` at `position` in otherwise silent channels. */
inline Stereo impulse (size_t length, size_t position, float leftAmplitude, float rightAmplitude)
{
    auto s = silence (length);
    s.left[position] = leftAmplitude;
    s.right[position] = rightAmplitude;
    return s;
}

/** Deterministic white noise in -amplitude..amplitude, independent per channel unless `mono`. */
inline Stereo noise (size_t length, float amplitude, bool mono, uint32_t seed = 12345u)
{
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return (float) ((double) (seed >> 8) / 8388608.0 - 1.0);
    };
    auto s = silence (length);
    for (size_t n = 0; n < length; ++n)
    {
        s.left[n] = amplitude * next();
        s.right[n] = mono ? s.left[n] : amplitude * next();
    }
    return s;
}

/** Sum of sines, the same on both channels. */
inline Stereo tones (size_t length, double sampleRate, std::initializer_list<std::pair<double, float>> partials)
{
    auto s = silence (length);
    for (size_t n = 0; n < length; ++n)
    {
        auto v = 0.0;
        for (const auto& [hz, amplitude] : partials)
            v += amplitude * std::sin (twoPi * hz * (double) n / sampleRate);
        s.left[n] = s.right[n] = (float) v;
    }
    return s;
}

/** Runs `input` through `fx`; `valuesAt(n)` gives the settings of sample n. */
template <typename ValuesAt>
Stereo renderWith (tesk::GlobalFx& fx, const Stereo& input, ValuesAt valuesAt, double tempo = 120.0)
{
    Stereo out;
    out.left.reserve (input.size());
    out.right.reserve (input.size());
    for (size_t n = 0; n < input.size(); ++n)
        out.push (fx.process (input.at (n), valuesAt (n), tempo));
    return out;
}

inline Stereo render (tesk::GlobalFx& fx, const Stereo& input, const Values& values, double tempo = 120.0)
{
    return renderWith (fx, input, [&values] (size_t) -> const Values& { return values; }, tempo);
}

using tesk::testing::sameBits;

inline size_t samples (double seconds, double sampleRate)
{
    return (size_t) std::llround (seconds * sampleRate);
}
} // namespace fxtest
