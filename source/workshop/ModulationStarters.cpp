/*
 * Builds a starter by setting every preset parameter to its default, then overwriting the few
 * settings that define the starter. For an LFO these are the tempo and contour, with the drawing
 * sampled from the contour. For the sequencer they are the step count, the step length and 32 step
 * values. For envelopes they are the four times and, on the modulation envelopes' third starter,
 * the loop.
 */
#include "workshop/ModulationStarters.h"

#include "processor/ParameterTable.h"
#include "workshop/ContourSampling.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationStarterTable.h"

namespace tesk
{
std::optional<ModulationPreset> starterPreset (int source, int id)
{
    if (id < 1 || id > 3)
        return std::nullopt;
    source = clampWorkshopSource (source);
    const size_t k = (size_t) id - 1;
    const auto params = modulationParameters (source);
    ModulationPreset preset;
    for (const int p : params)
        preset.values.push_back (specs[(size_t) p].defaultValue);

    if (isLfoSource (source))
    {
        // Index 1 is the LFO's clock parameter in modulationParameters order.
        preset.values[1] = starters::lfoTempo;
        preset.breakpoints.enabled = true;
        preset.breakpoints.count = (int) starters::lfoContours[k].size();
        // The point array is cleared first, so slots past count hold zeros rather than values from
        // a previous contour.
        preset.breakpoints.points = {};
        size_t i = 0;
        for (const auto& point : starters::lfoContours[k])
            preset.breakpoints.points[i++] = point;
        preset.drawing = contourSamples (preset.breakpoints);
    }
    else if (source == sequencerSource)
    {
        preset.values[0] = starters::seqSteps;  // STEPS
        preset.values[1] = starters::seqLength; // STEP LENGTH
        // Starter 2 alternates high on even steps and low on odd steps. Starter 3 repeats the
        // eight-step staircase four times.
        for (size_t i = 0; i < preset.drawing.size(); ++i)
            preset.drawing[i] = id == 1 ? starters::eightStepWave[i]
                              : id == 2 ? (i % 2 == 0 ? starters::pulseHigh : starters::pulseLow)
                                        : starters::risingStaircase[i % 8];
    }
    else
    {
        for (size_t i = 0; i < 4; ++i)
            preset.values[i] = starters::envelopeTimes[k][i];
        // The loop check skips the amplitude envelope, which has no entries at indices 7-9. The
        // swell's start of 0.1 below its end of 0.9 also passes decode's loop-order rule.
        if (id == 3 && loopBaseOf (source) >= 0)
            for (size_t i = 0; i < 3; ++i)
                preset.values[7 + i] = starters::swellLoop[i];
    }
    return preset;
}
} // namespace tesk
