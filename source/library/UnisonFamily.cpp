/*
 * Appends one detuned saw patch per unison design to the factory list, in table order. Each starts
 * from a blank patch, gets the same saw, level and envelope settings, has the first parameter of
 * every route slot set to 0, and then takes its design's gain, voice setting, detune and spread.
 */
#include "FactoryFamilies.h"

namespace tesk
{
namespace
{
struct UnisonDesign
{
    const char* name;
    float voices;   // 1: two layers, 2: seven layers
    float detuneCents;
    // 0 in the first four designs, 0.7 in the last two.
    float spread;
    // Written straight into the "gain" parameter, replacing the blank patch's value.
    float gainDb;
};

// clang-format off
constexpr std::array<UnisonDesign, numUnison> unisonDesigns {{
    { "UNISON - Twin Reese",  1.0f, 12.0f, 0.0f, -12.4108f },
    { "UNISON - Seven Reese", 2.0f, 21.0f, 0.0f, -7.0144f },
    { "UNISON - Slow Twin",   1.0f,  6.0f, 0.0f, -12.3431f },
    { "UNISON - Heavy Seven", 2.0f, 32.0f, 0.0f, -6.2545f },
    { "UNISON - Wide Twin",   1.0f, 12.0f, 0.7f, -14.2973f },
    { "UNISON - Wide Seven",  2.0f, 21.0f, 0.7f, -7.7845f },
}};
// clang-format on
} // namespace

void appendUnison (FactoryList& library)
{
    for (const auto& design : unisonDesigns)
    {
        auto patch = blankPatch();
        patch.category = "Reese / Unison";
        patch.name = design.name;
        patch.description = "Detuned saws. Open Reese for 1/2/7 voices, Detune and optional Spread. Centre by default on the first four sounds.";

        setValue (patch, "aScan", 2.0f / 3.0f); // the saw frame of the basic bank
        setValue (patch, "aLevel", 0.8f);
        // B is silenced, so only oscillator A's saw sounds.
        setValue (patch, "bLevel", 0.0f);
        setValue (patch, "attack", 0.02f);
        setValue (patch, "decay", 0.1f);
        setValue (patch, "sustain", 1.0f);
        setValue (patch, "release", 0.15f);
        // Nothing moves the saw: the detuned layers alone make the beating.
        for (const Param source : slotParams)
            patch.values[(size_t) source] = 0.0f;
        setValue (patch, "gain", design.gainDb);
        setValue (patch, "unisonVoices", design.voices);
        setValue (patch, "unisonDetune", design.detuneCents);
        setValue (patch, "unisonSpread", design.spread);
        library.push_back (patch);
    }
}
} // namespace tesk
