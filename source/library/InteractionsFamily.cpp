/*
 * Builds the interaction sounds from index j. j picks the name, the group g = j / 4 picks the
 * category, and k = j % 4 and m = j % 3 vary rates, depths and tunings. Each patch starts from the
 * spec defaults. It then gets the shared settings, which include routes 1-4, the extended
 * destinations for slots 1-4, and oscillators C and D enabled at zero level. Last comes its
 * group's block, which can overwrite some of those values. setRoute and setExtDestination write
 * straight into patch.values at offsets from slotParams and slotExtDestination, so both depend on
 * that layout.
 */
#include "FactoryFamilies.h"

namespace tesk
{
namespace
{
// clang-format off
constexpr std::array<const char*, numInteractions> interactionNames {
    "TESK - Tidal Reese", "TESK - Crawling Twins", "TESK - Seven Serpents", "TESK - Undertow",
    "TESK - Iron Throat", "TESK - Rust Orbit", "TESK - Chrome Teeth", "TESK - Alien Foundry",
    "TESK - Glass To Saw", "TESK - Folding Horizon", "TESK - Six Way Eclipse", "TESK - Phase Avalanche",
};
constexpr std::array<const char*, 3> groupCategories { "Interactions / Reese", "Interactions / Metal", "Interactions / Transform" };
// clang-format on

void setRoute (FactoryPatch& patch, int slot, float source, float depth)
{
    // slotParams maps a 1-based slot to its first parameter. The source goes there and the depth
    // two parameters further on, so first + 1 is left as it was.
    const auto first = (size_t) slotParams[(size_t) slot - 1];
    patch.values[first] = source;
    patch.values[first + 2] = depth;
}

void setExtDestination (FactoryPatch& patch, int slot, float destination)
{
    patch.values[(size_t) slotExtDestination (slot)] = destination;
}
} // namespace

void appendInteractions (FactoryList& library)
{
    // Group 0 thickens a saw with unison layers, group 1 makes it metallic with sync, fold and FM, group 2
    // morphs one table into another. Single-precision arithmetic throughout, product before sum.
    for (int j = 0; j < numInteractions; ++j)
    {
        // For example, j = 6 gives g 1 (Metal), k 2 and m 0.
        const int g = j / 4;
        const int k = j % 4;
        const int m = j % 3;
        const auto fk = (float) k;
        const auto fj = (float) j;
        const auto fm = (float) m;

        // Every value starts at its spec default before the overrides below.
        FactoryPatch patch {};
        for (int i = 0; i < numParams; ++i)
            patch.values[(size_t) i] = specs[(size_t) i].defaultValue;
        patch.category = groupCategories[(size_t) g];
        patch.name = interactionNames[(size_t) j];
        patch.description = "C-F reshape A/B before mixing. Open C-F > A/B for sources and depths; inspect C-F matrix targets for moving waves. Removed sources resume when re-added.";
        // Reese sounds use table 0 for A. The other groups use k + 2, which gives tables 2-5
        // across a group.
        patch.waveA = g == 0 ? 0 : k + 2;
        patch.waveB = g == 2 ? 11 : 0;
        patch.lfo1Preset = k;
        patch.lfo2Preset = (j + 1) % 5;
        patch.lfo3Preset = 0;
        // The first extra wave is 0 for Reese and (j % 5) + 3 otherwise, so j = 9 gives 7. The
        // second is always 7, and the last two are nonzero only in the Transform group.
        patch.extraWaves = { g == 0 ? 0 : (j % 5) + 3, 7, g == 2 ? 11 : 0, g == 2 ? 13 : 0 };

        setValue (patch, "aScan", g == 0 ? 2.0f / 3.0f : 0.15f);
        setValue (patch, "aLevel", 0.65f);
        setValue (patch, "bScan", 0.25f);
        setValue (patch, "bLevel", 0.25f);
        setValue (patch, "attack", 0.02f);
        setValue (patch, "decay", 0.35f);
        setValue (patch, "sustain", 0.85f);
        setValue (patch, "release", 0.3f);
        // This gives 0.13, 0.20, 0.27 and 0.34 as k goes from 0 to 3.
        setValue (patch, "lfoRate", 0.13f + 0.07f * fk);
        setRoute (patch, 1, 1.0f, 0.28f);
        // Route 2's depth grows with j, from 0.12 at j = 0 to 0.395 at j = 11.
        setRoute (patch, 2, 5.0f, 0.12f + 0.025f * fj);
        setRoute (patch, 3, 2.0f, 0.18f);
        setRoute (patch, 4, 6.0f, 0.22f);
        setValue (patch, "gain", -18.0f);
        setValue (patch, "lfo2Rate", 0.31f + 0.11f * fm);
        setValue (patch, "lfo3Rate", 1.1f + 0.3f * fk);
        // Routes 5-12 start with a zero source value, and only the Metal and Transform blocks set
        // some of them again.
        for (int slot = 5; slot <= 12; ++slot)
            patch.values[(size_t) slotParams[(size_t) slot - 1]] = 0.0f;
        setExtDestination (patch, 1, 1.0f);  // C scan
        setExtDestination (patch, 2, 13.0f); // D fold
        setExtDestination (patch, 3, 6.0f);  // C phase distortion
        setExtDestination (patch, 4, 10.0f); // D bend

        setValue (patch, "cScan", 0.35f);
        setValue (patch, "cTune", g == 0 ? 0.0f : 12.0f);
        setValue (patch, "cLevel", 0.0f);
        // C and D are enabled at zero level, and only the Transform block raises their levels.
        setValue (patch, "cEnabled", 1.0f);
        setValue (patch, "dScan", 0.6f);
        setValue (patch, "dTune", j % 2 == 0 ? 19.0f : 7.0f);
        setValue (patch, "dLevel", 0.0f);
        setValue (patch, "dEnabled", 1.0f);
        setValue (patch, "aModSource", 1.0f);
        setValue (patch, "bModSource", 2.0f);
        // Reese halves A's extra PM, so k = 2 gives 0.14 instead of 0.28. The Transform block
        // replaces this value later.
        setValue (patch, "aExtraPM", g == 0 ? (0.12f + 0.08f * fk) * 0.5f : 0.12f + 0.08f * fk);
        setValue (patch, "aExtraFM", g == 1 ? 0.4f + 0.35f * fk : 0.0f);
        setValue (patch, "bExtraPM", 0.08f + 0.06f * fm);
        // Only j = 7 gets B extra FM here. The Transform block then sets its own value.
        setValue (patch, "bExtraFM", j == 7 ? 0.8f : 0.0f);

        if (g == 0)
        {
            // Even j get two unison voices and odd j one. Detune runs 9, 14, 19 and 24 across j
            // 0-3.
            setValue (patch, "unisonVoices", j % 2 == 0 ? 2.0f : 1.0f);
            setValue (patch, "unisonDetune", 9.0f + 5.0f * fj);
            setValue (patch, "unisonSpread", 0.25f);
        }
        else if (g == 1)
        {
            setValue (patch, "pm", 0.12f);
            setValue (patch, "cSync", 1.2f + 0.7f * fk);
            setValue (patch, "dFold", 0.5f);
            setRoute (patch, 5, 14.0f, 0.12f);
            // slotParams[4] is slot 5's first parameter. The one after it is the parameter that
            // setRoute skips between source and depth.
            patch.values[(size_t) slotParams[4] + 1] = 13.0f; // route 5 to FM
        }
        else
        {
            setValue (patch, "cLevel", 0.08f);
            setValue (patch, "dLevel", 0.06f);
            setValue (patch, "eScan", 0.5f);
            setValue (patch, "eTune", -12.0f);
            setValue (patch, "eLevel", 0.08f);
            setValue (patch, "eEnabled", 1.0f);
            setValue (patch, "fFold", 1.0f);
            setValue (patch, "fTune", 24.0f);
            setValue (patch, "fLevel", 0.04f);
            setValue (patch, "fEnabled", 1.0f);
            setValue (patch, "aModSource", 3.0f);
            setValue (patch, "bModSource", 4.0f);
            // This gives 0.35, 0.7, 1.05 and 1.4 as k goes from 0 to 3, replacing the shared
            // value.
            setValue (patch, "aExtraPM", 0.35f * (fk + 1.0f));
            setValue (patch, "bExtraFM", 0.2f * fk);
            setRoute (patch, 5, 1.0f, 0.45f);
            setRoute (patch, 6, 5.0f, 0.32f);
            setRoute (patch, 7, 6.0f, 0.015f);
            setRoute (patch, 8, 2.0f, 0.08f);
            // Only this group gives extended destinations to slots 5-8.
            setExtDestination (patch, 5, 17.0f);
            setExtDestination (patch, 6, 29.0f);
            setExtDestination (patch, 7, 23.0f);
            setExtDestination (patch, 8, 32.0f);
        }
        library.push_back (patch);
    }
}
} // namespace tesk
