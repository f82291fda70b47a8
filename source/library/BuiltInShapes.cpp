/*
 * Builds the two shape lists by pairing each set of ten names with an evaluator function. Both
 * evaluators first reduce the phase into [0, 1) with the shared helper, then switch on the shape
 * number, and any number outside 0-9 gives 0. Pulses and squares share one threshold helper.
 */
#include "BuiltInShapes.h"

#include <cmath>

namespace tesk
{
namespace
{
// Subtracting the floor drops whole turns, so phases 2.25 and -0.75 both become 0.25.
double reduced (double phase) noexcept
{
    const double p = phase - std::floor (phase);
    return p < 1.0 ? p : 0.0; // a tiny negative phase rounds up to exactly 1, the same point as 0
}

double pulse (double p, double width) noexcept
{
    // High for the first `width` of the cycle: with width 0.25 the value is +1 for p in [0, 0.25)
    // and -1 after.
    return p < width ? 1.0 : -1.0;
}

float waveValue (int shape, double phase) noexcept
{
    const double p = reduced (phase);
    const double x = twoPi * p;
    switch (shape)
    {
        case 0: return (float) std::sin (x);
        // At p = 0 and p = 1 this gives -1, and at p = 0.5 it gives +1.
        case 1: return (float) (1.0 - 4.0 * std::abs (p - 0.5));
        case 2: return (float) (2.0 * p - 1.0);
        case 3: return (float) pulse (p, 0.5);
        case 4: return (float) pulse (p, 0.25);
        case 5: return (float) pulse (p, 0.125);
        // Each divisor here and below is the sum of its partial amplitudes (1 + 0.5 + 0.3 = 1.8),
        // so the sum stays within ±1.
        case 6: return (float) ((std::sin (x) + 0.5 * std::sin (2.0 * x) + 0.3 * std::sin (4.0 * x)) / 1.8);
        case 7: return (float) ((std::sin (x) + 0.7 * std::sin (7.0 * x) + 0.5 * std::sin (13.0 * x)) / 2.2);
        case 8: return (float) ((std::sin (x) + 0.6 * std::sin (3.0 * x) + 0.3 * std::sin (8.0 * x)) / 1.9);
        case 9: return (float) ((std::sin (x) + 0.6 * std::sin (3.0 * x) + 0.35 * std::sin (5.0 * x)) / 1.95);
        default: return 0.0f;
    }
}

float motionValue (int shape, double phase) noexcept
{
    const double p = reduced (phase);
    switch (shape)
    {
        case 0: return (float) std::sin (twoPi * p);
        case 1: return (float) (1.0 - 4.0 * std::abs (p - 0.5));
        case 2: return (float) (2.0 * p - 1.0);
        case 3: return (float) (1.0 - 2.0 * p);
        case 4: return (float) pulse (p, 0.5);
        // floor(4p) gives 0-3, mapped to -1, -1/3, 1/3 and 1; for example p = 0.6 gives step 2,
        // which is 1/3.
        case 5: return (float) (std::floor (4.0 * p) * 2.0 / 3.0 - 1.0);
        case 6: return (float) (std::floor (8.0 * p) * 2.0 / 7.0 - 1.0);
        case 7: return (float) pulse (p, 0.25);
        // Starts at -1 and rises ever faster; p = 0.5 gives -0.5.
        case 8: return (float) (2.0 * p * p - 1.0);
        case 9: return (float) (2.0 * (1.0 - p) * (1.0 - p) - 1.0);
        default: return 0.0f;
    }
}
} // namespace

const BuiltInShapes waveShapes {
    { "Sine", "Triangle", "Saw", "Square", "Pulse 25%", "Pulse 12.5%", "Organ", "Metallic", "Bell", "Hollow" },
    waveValue,
};

const BuiltInShapes motionShapes {
    { "Sine", "Triangle", "Ramp up", "Ramp down", "Square", "Steps 4", "Steps 8", "Pulse 25%", "Curve up", "Curve down" },
    motionValue,
};
} // namespace tesk
