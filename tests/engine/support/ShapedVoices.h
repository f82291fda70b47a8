#pragma once

// Oscillator voices for the tests that hold batched stages to one job's bits: every combination of the edge
// phases and shaping values a stage branches on (NaN included), and random sweeps of ordinary ones.

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace shapedvoices
{
struct Voice
{
    double phase;
    float phaseOffset;
    double frequency;
    float shaping[6]; // scan, bend, asymmetry, sync, fold, distortion
};

/** Each edge phase with each bend, asymmetry, sync and distortion; offsets, scans, folds and frequencies in
    turn, so every stage is taken by some voices and skipped by their neighbours. */
inline std::vector<Voice> edgeVoices()
{
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const std::vector<double> phases { 0.0, 0.3, 0.999, -1e-17, 1.7, std::numeric_limits<double>::quiet_NaN() };
    const std::vector<float> offsets { 0.0f, 0.45f, -0.8f, 3.25f };
    const std::vector<float> bends { 0.0f, 0.35f, -0.7f, 1.0f, notANumber };
    const std::vector<float> asymmetries { 0.0f, 0.4f, -1.0f };
    const std::vector<float> syncs { 1.0f, 2.5f, 0.37f, notANumber };
    const std::vector<float> distortions { 0.0f, 0.5f, -1.0f, notANumber };

    std::vector<Voice> voices;
    int n = 0;
    for (double phase : phases)
        for (float bend : bends)
            for (float asymmetry : asymmetries)
                for (float sync : syncs)
                    for (float distortion : distortions)
                    {
                        const float scan = n % 3 == 0 ? 0.0f : 0.61f;
                        const float fold = n % 4 == 0 ? 1.3f : 0.0f;
                        voices.push_back ({ phase, offsets[(size_t) n % offsets.size()], 60.0 * (1 + n % 40),
                                            { scan, bend, asymmetry, sync, fold, distortion } });
                        ++n;
                    }
    return voices;
}

/** `count` voices over ten octaves from 20 Hz, each shaping value present half the time. */
inline std::vector<Voice> randomVoices (unsigned seed, int count)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> phase (0.0, 1.0), octave (0.0, 12.0);
    std::uniform_real_distribution<float> signedUnit (-1.0f, 1.0f), unit (0.0f, 1.0f), ratio (0.25f, 8.0f);
    const auto sometimes = [&] (float value, float otherwise) { return random() % 2 == 0 ? value : otherwise; };
    std::vector<Voice> voices;
    for (int i = 0; i < count; ++i)
    {
        const float bend = sometimes (signedUnit (random), 0.0f);
        const float asymmetry = sometimes (signedUnit (random), 0.0f);
        const float sync = sometimes (ratio (random), 1.0f);
        const float fold = sometimes (2.0f * unit (random), 0.0f);
        const float distortion = sometimes (signedUnit (random), 0.0f);
        const float scan = unit (random);
        const double start = phase (random);
        const float offset = sometimes (signedUnit (random), 0.0f);
        const double frequency = 20.0 * std::exp2 (octave (random));
        voices.push_back ({ start, offset, frequency, { scan, bend, asymmetry, sync, fold, distortion } });
    }
    return voices;
}
} // namespace shapedvoices
