/*
 * Maps workshop sources 0-6 to their host parameters. Small lookups give the route value and the
 * envelope group bases. modulationParameters builds each kind's ordered preset list, and
 * workshopEditParameters extends that list with the shared legato switch.
 */
#include "workshop/ModulationParameters.h"

#include <algorithm>

namespace tesk
{
namespace
{
// Route source values of sources 0-6 (LFO 1, LFO 2, LFO 3, sequencer, envelope 1, envelope 2, amplitude).
constexpr int routeSources[numWorkshopSources] { 1, 5, 6, 13, 2, 14, 0 };

constexpr int numSequencerSettings = 7;
constexpr Param sequencerSettings[numSequencerSettings] { 89, 90, 91, 92, 93, 175, 176 };
constexpr int numSequencerSteps = 32;
} // namespace

int clampWorkshopSource (int source) noexcept
{
    return std::clamp (source, 0, numWorkshopSources - 1);
}

bool isLfoSource (int source) noexcept
{
    return source >= 0 && source <= 2;
}

bool isEnvelopeSource (int source) noexcept
{
    return source >= 4 && source <= 6;
}

int routeSourceOf (int source) noexcept
{
    return routeSources[clampWorkshopSource (source)];
}

Param envelopeBaseOf (int source) noexcept
{
    // Sources 4 and 5 each get their own group. Every other value, including 6 and anything out of
    // range, falls to the amplitude envelope's group.
    return source == 4 ? 26 : source == 5 ? 85 : 22;
}

Param curveBaseOf (int source) noexcept
{
    return source == 4 ? 273 : source == 5 ? 276 : 279;
}

Param loopBaseOf (int source) noexcept
{
    // Example: source 4 gives 282 and source 5 gives 285. The switch at that base is followed by
    // start and end.
    return source == 4 || source == 5 ? 270 + 3 * source : -1;
}

std::vector<int> modulationParameters (int source)
{
    std::vector<int> list;
    // An LFO's list is rate, clock, mode and phase, in that order. The starters rely on index 1
    // being the clock.
    if (isLfoSource (source))
    {
        list = { rateParams[(size_t) source], lfoClockParam (source), lfoModeParam (source), lfoPhaseParam (source) };
    }
    else if (source == sequencerSource)
    {
        // The sequencer's list is the seven settings, then 32 gates, 32 chances and 32 ties,
        // giving 103 entries in all.
        list.assign (std::begin (sequencerSettings), std::end (sequencerSettings));
        for (int step = 0; step < numSequencerSteps; ++step)
            list.push_back (seqGateParam (step));
        for (int step = 0; step < numSequencerSteps; ++step)
            list.push_back (seqChanceParam (step));
        for (int step = 0; step < numSequencerSteps; ++step)
            list.push_back (seqTieParam (step));
    }
    else if (source >= 4 && source <= 6)
    {
        const Param base = envelopeBaseOf (source), curves = curveBaseOf (source), loop = loopBaseOf (source);
        // These are the four times followed by the three curves. Only modulation envelopes 1 and 2
        // then add the loop trio at indices 7-9.
        list = { base, base + 1, base + 2, base + 3, curves, curves + 1, curves + 2 };
        if (loop >= 0)
            list.insert (list.end(), { loop, loop + 1, loop + 2 });
    }
    return list;
}

std::vector<int> workshopEditParameters (int source)
{
    auto list = modulationParameters (source);
    // The legato switches are added only here and never in modulationParameters, so presets do not
    // store them. The sequencer gets none.
    if (isLfoSource (source))
        list.push_back (lfoLegatoParam);
    else if (source == amplitudeSource)
        list.push_back (envelopeLegatoParam);
    else if (source == 4 || source == 5)
        list.insert (list.begin() + 7, envelopeLegatoParam); // before the loop trio, after the curves
    return list;
}
} // namespace tesk
