#include "HeavyBassTable.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
namespace
{
constexpr double pi = 3.14159265358979323846264338327950288;

struct Partials
{
    std::array<double, heavyBassHarmonics + 1> amplitude {}; // index = harmonic number; 0 unused
    std::array<double, heavyBassHarmonics + 1> phase {};
};

/** A bump of width w around harmonic c. */
double bump (double h, double c, double w)
{
    const double d = (h - c) / w;
    return std::exp (-d * d);
}

/** Amplitudes and phases of one frame at position t (0 for frame 0, 1 for frame 7). */
Partials partialsOf (int table, double t)
{
    Partials p;
    for (int harmonic = 1; harmonic <= heavyBassHarmonics; ++harmonic)
    {
        const double h = harmonic;
        auto& a = p.amplitude[(size_t) harmonic];
        auto& phi = p.phase[(size_t) harmonic];
        switch (table)
        {
            case 200:
            {
                // Bright roll-off that opens with t, a notch walking from harmonic 5 to 13.
                const double notch = 1.0 - 0.85 * bump (h, 5.0 + 8.0 * t, 1.4);
                a = (harmonic == 1 ? 1.1 : std::exp (-h / (10.0 + 24.0 * t)) / std::pow (h, 0.75)) * notch;
                break;
            }
            case 201:
            {
                // Three formants moving against each other over a soft fundamental.
                const double formants = 0.85 * bump (h, 3.0 + 7.0 * t, 1.25) + 0.5 * bump (h, 12.0 + 11.0 * t, 2.1)
                                      + 0.18 * bump (h, 28.0 - 10.0 * t, 3.0);
                a = (harmonic == 1 ? 0.55 : 0.0) + formants;
                break;
            }
            case 202:
                // A pulse whose width grows from 0.13 to 0.39 while the partials drift in phase.
                a = harmonic == 1 ? 0.8 : std::sin (pi * h * (0.13 + 0.26 * t)) * std::exp (-h / 30.0) / std::sqrt (h);
                phi = (double) (harmonic % 4) * 0.18 * t;
                break;
            case 203:
            {
                // Formants over a strong fundamental and second harmonic.
                const double formants = 0.65 * bump (h, 6.0 + 3.0 * t, 1.1) + 0.45 * bump (h, 17.0 - 7.0 * t, 1.3)
                                      + 0.2 * bump (h, 31.0 + 12.0 * t, 2.0);
                a = (harmonic == 1 ? 0.6 : harmonic == 2 ? 0.25 : 0.0) + formants;
                phi = (double) (harmonic % 3) * 0.3 * t;
                break;
            }
            default:
                break;
        }
    }
    return p;
}
} // namespace

std::array<float, Bank::frameSize> heavyBassCycle (int table, int frame)
{
    const auto partials = partialsOf (table, frame / 7.0);
    std::array<float, Bank::frameSize> cycle {};
    for (int i = 0; i < Bank::frameSize; ++i)
    {
        const double x = i / 1024.0;
        double sum = 0.0;
        for (int h = 1; h <= heavyBassHarmonics; ++h)
            sum += partials.amplitude[(size_t) h] * std::sin (2.0 * pi * h * x + partials.phase[(size_t) h]);
        cycle[(size_t) i] = (float) sum;
    }
    return cycle;
}

std::shared_ptr<Bank> heavyBassFrames (int table)
{
    auto bank = makeEmptyBank();
    bank->frames = heavyBassFrameCount;
    for (int f = 0; f < heavyBassFrameCount; ++f)
    {
        const auto cycle = heavyBassCycle (table, f);
        float peak = 0.0f;
        for (float s : cycle)
            peak = std::max (peak, std::abs (s));
        // Every frame at full scale, so scanning changes the tone and not the level.
        const float divisor = std::max (peak, 1e-9f);
        for (int i = 0; i < Bank::frameSize; ++i)
            bank->samples[f][i] = cycle[(size_t) i] / divisor;
    }
    return bank;
}

std::shared_ptr<Bank> heavyBassTable (int table)
{
    auto bank = heavyBassFrames (table);
    bank->build (true);
    return bank;
}
} // namespace tesk
