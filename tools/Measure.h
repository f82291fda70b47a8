#pragma once

// Small measurements of rendered sound shared by the headless host and the bundle tests: level and the
// fundamental pitch of a steady stretch of one channel.
//
// Threads: pure functions over caller-owned samples; any thread, never the audio thread (they allocate).

#include <algorithm>
#include <cmath>
#include <vector>

namespace tesk::measure
{
/** Root mean square level in decibels relative to full scale; -inf for silence. */
inline double rmsDb (const float* samples, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += (double) samples[i] * samples[i];
    return count > 0 ? 10.0 * std::log10 (sum / count) : -INFINITY;
}

/** Fundamental frequency in Hz of `count` samples, by the cumulative mean normalised difference of the
    signal with itself (it finds the period rather than the strongest partial); 0 when no period between
    lowestHz and highestHz stands out. */
inline double pitchHz (const float* samples, int count, double sampleRate, double lowestHz = 40.0,
                       double highestHz = 4000.0)
{
    const int minLag = std::max (2, (int) (sampleRate / highestHz));
    const int maxLag = (int) (sampleRate / lowestHz);
    const int window = count - maxLag - 1;
    if (window < maxLag)
        return 0.0;

    std::vector<double> d ((size_t) maxLag + 2, 0.0);
    for (int lag = 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (int i = 0; i < window; ++i)
        {
            const double diff = (double) samples[i] - samples[i + lag];
            sum += diff * diff;
        }
        d[(size_t) lag] = sum;
    }
    // Cumulative mean normalisation: d'(lag) = d(lag) * lag / sum(d(1..lag)).
    std::vector<double> n (d.size(), 1.0);
    double running = 0.0;
    for (size_t lag = 1; lag < d.size(); ++lag)
    {
        running += d[lag];
        n[lag] = running > 0.0 ? d[lag] * (double) lag / running : 1.0;
    }

    constexpr double threshold = 0.15;
    int best = -1;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        if (n[(size_t) lag] < threshold)
        {
            while (lag + 1 <= maxLag && n[(size_t) lag + 1] < n[(size_t) lag])
                ++lag;
            best = lag;
            break;
        }
    }
    if (best < 0)
        return 0.0;

    // Parabolic interpolation around the minimum for a fraction of a sample.
    const double a = n[(size_t) best - 1], b = n[(size_t) best], c = n[(size_t) best + 1];
    const double denominator = a - 2.0 * b + c;
    const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return sampleRate / ((double) best + std::clamp (shift, -1.0, 1.0));
}

/** Frequency in Hz of MIDI note `note` at A4 = 440 Hz. */
inline double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** Distance between two frequencies in cents. */
inline double cents (double hz, double referenceHz) { return 1200.0 * std::log2 (hz / referenceHz); }
} // namespace tesk::measure
