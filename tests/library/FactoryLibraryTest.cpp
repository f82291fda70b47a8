/*
 * Checks the built factory library as a whole. It checks that every call and thread gets back one
 * shared vector of 442 patches, and that the construction passes leave ordered effects on
 * particular values. It also checks that each patch holds finite, in-range, well-formed data, and
 * that the unison and interactions builders produce their tables before later passes revise them.
 * Patches are fetched with entry by factory number, and parameters are read by id through value,
 * which turns an unknown id into a failed expectation and NaN. The two family tests run their
 * builders on a fresh local FactoryList rather than on the shared library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>

#include "library/FactoryCatalogue.h"
#include "library/FactoryFamilies.h"
#include "library/FactoryLibrary.h"

#include "PatchReaders.h"

namespace
{
using librarytest::entry;
using tesk::FactoryPatch;
using tesk::specs;

// Looks the id up with paramIndex. An unknown id fails here with the id in the message and returns
// NaN, so any later comparison on it also fails instead of indexing out of range.
float value (const FactoryPatch& patch, const char* id)
{
    const int index = tesk::paramIndex (id);
    EXPECT_GE (index, 0) << id;
    return index >= 0 ? patch.values[(size_t) index] : NAN;
}

// Accepts wavetable numbers in three bands, 0-17, 100-195 and 200-203. Anything else, including
// -1, is rejected.
bool knownTable (int number)
{
    return (number >= 0 && number <= 17) || (number >= 100 && number <= 195) || (number >= 200 && number <= 203);
}

// Single-precision sums of two or three decimal constants: compare within a few float steps.
constexpr float sumTolerance = 1e-5f;
} // namespace

TEST (FactoryLibrary, IsBuiltOnceAndSharedWithEveryFamilyInPlace)
{
    const auto& library = tesk::factoryLibrary();
    // Factory numbers 6 through 447 span exactly these 442 entries.
    ASSERT_EQ (library.size(), 442u);
    // A second call must return the same object, not a rebuilt one.
    EXPECT_EQ (&tesk::factoryLibrary(), &library);

    const std::vector<FactoryPatch>* fromOtherThread = nullptr;
    // The library already exists by now, so this checks only that another thread gets the same
    // instance. The lambda writes through the captured pointer, and join makes that write visible
    // before the comparison.
    std::thread ([&] { fromOtherThread = &tesk::factoryLibrary(); }).join();
    EXPECT_EQ (fromOtherThread, &library);

    // The first and last entries of each family sit at their factory indices (after curation).
    const std::pair<int, const char*> firsts[] {
        { 6, "Round Foundation" }, { 65, "Fractured Bell" }, { 66, "SUB - Floor Pressure" }, { 85, "TOUCH - Pressure Beast" },
        { 86, "LOW - Flint Tesk" }, { 301, "PAD - Sulfur Filament" }, { 302, "MORPH - Thumbscrew" },
        { 349, "TEXTURE - Spectral Shards" }, { 350, "UNISON - Twin Reese" }, { 355, "UNISON - Wide Seven" },
        { 356, "TESK - Tidal Reese" }, { 367, "TESK - Loose Gears" }, { 368, "MOTION - Rubber Current" },
        { 391, "MOTION - Folding Steps" }, { 392, "Load Bearing" }, { 417, "Slow Rupture" }, { 418, "Pressure Vessel" },
        { 447, "Pressure Vent" },
    };
    // Each pair marks a family boundary, so a wrong name means a family grew, shrank or moved.
    for (const auto& [index, name] : firsts)
        EXPECT_STREQ (entry (index).name, name) << index;
}

TEST (FactoryLibrary, PassesRunInTheirOrder)
{
    struct Case
    {
        int factoryIndex;
        const char* id;
        float expected;
        const char* why;
    };
    // Expected gains are written as base value plus trim, e.g. -20 + 5.0347 = -14.9653 for entry
    // 6. Each why string names the ordering of passes that the value depends on.
    const Case cases[] {
        { 6, "gain", -20.0f + 5.0347f, "initial trims apply after the copy" },
        { 21, "gain", -20.0f + 1.3101f, "initial trims apply after the copy" },
        { 50, "gain", -24.0f + 16.1261f, "initial trims apply after the copy" },
        { 65, "gain", -23.0f + 11.3441f, "initial trims apply after the copy" },
        { 354, "gain", -14.2973f, "trims touch only the initial sixty, and curation does not list it" },
        { 392, "gain", -14.57002f, "heavy bass comes after the gain passes" },
        { 304, "gain", -12.2194195f, "the reset leaves the workshop untouched" },
        { 353, "unisonVoices", 2.0f, "the reset runs before the unison family" },
        { 353, "unisonDetune", 32.0f, "the reset runs before the unison family" },
        { 354, "unisonSpread", 0.7f, "the reset runs before the unison family" },
        { 364, "aExtraPM", 0.35f, "the reset runs before the interactions family" },
        { 364, "cEnabled", 1.0f, "the reset runs before the interactions family" },
        { 403, "unisonDetune", 10.0f, "heavy bass comes after the reset" },
        { 415, "depthDst5", 4.0f, "heavy bass comes after the reset" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (value (entry (c.factoryIndex), c.id), c.expected, sumTolerance)
            << entry (c.factoryIndex).name << " " << c.id << ": " << c.why;

    // The array of initial designs keeps its untrimmed gains.
    EXPECT_EQ (value (tesk::initialPatches()[0], "gain"), -20.0f);

    // Families built before the upper parameters existed hold their defaults there after the reset (the
    // designs curation puts in their place may use them).
    const std::set<int> curated { 112, 119, 128, 145, 161, 167, 205, 215, 218, 225, 252 };
    // For each uncurated entry 86-301, the inner loop checks every parameter from index 94 to the
    // end against its spec default. For a curated index the loop condition is false at once, so
    // none of that entry's parameters are checked.
    for (int index = 86; index <= 301; ++index)
        for (int p = 94; p < tesk::numParams && ! curated.count (index); ++p)
            ASSERT_EQ (entry (index).values[(size_t) p], specs[(size_t) p].defaultValue) << index << " " << specs[(size_t) p].id;
    // Spot checks on the first and last entries of that span.
    EXPECT_EQ (value (entry (86), "filter1Cutoff"), 1000.0f);
    EXPECT_EQ (value (entry (86), "unisonDetune"), 12.0f);
    EXPECT_EQ (value (entry (301), "seqGate32"), 1.0f);

    // The category override comes last: every builder category is replaced.
    EXPECT_STREQ (entry (350).category, "Bass / Reese");
    // factoryClassifications is indexed by factory number directly, so its slots below 6 are never
    // read here.
    for (int index = 6; index < 448; ++index)
        EXPECT_STREQ (entry (index).category, tesk::factoryClassifications[(size_t) index].category) << index;
}

TEST (FactoryLibrary, EveryEntryHoldsPlayableData)
{
    // Duplicate names are caught when insert reports an existing key, and the count after the loop
    // confirms all 442 are distinct.
    std::set<std::string> names;
    for (const auto& patch : tesk::factoryLibrary())
    {
        // A null name, category or description stops this patch's checks at once. An empty
        // description is not rejected.
        ASSERT_NE (patch.name, nullptr);
        const std::string name = patch.name;
        EXPECT_FALSE (name.empty());
        EXPECT_TRUE (names.insert (name).second) << "duplicate name " << name;
        ASSERT_NE (patch.category, nullptr);
        ASSERT_NE (patch.description, nullptr) << name;

        for (int p = 0; p < tesk::numParams; ++p)
        {
            const float v = patch.values[(size_t) p];
            const auto& spec = specs[(size_t) p];
            // NaN and infinities fail isfinite before the closed-range check against the spec's
            // min and max.
            EXPECT_TRUE (std::isfinite (v) && v >= spec.min && v <= spec.max) << name << " " << spec.id << " = " << v;
            // Discrete parameters must also be whole: 2.0 passes, 2.5 fails.
            if (tesk::discreteParam (p))
            {
                EXPECT_EQ (v, std::trunc (v)) << name << " " << spec.id << " must be whole";
            }
        }

        EXPECT_TRUE (knownTable (patch.waveA)) << name << " A " << patch.waveA;
        EXPECT_TRUE (knownTable (patch.waveB)) << name << " B " << patch.waveB;
        for (int wave : patch.extraWaves)
            EXPECT_TRUE (knownTable (wave)) << name << " C-F " << wave;
        // Presets may range from -1 to 6, but LFO 1 is held to at least 0 below, so -1 can appear
        // only on LFOs 2 and 3.
        for (int drawing : { patch.lfo1Preset, patch.lfo2Preset, patch.lfo3Preset })
            EXPECT_TRUE (drawing >= -1 && drawing <= 6) << name << " drawing " << drawing;
        EXPECT_GE (patch.lfo1Preset, 0) << name;

        // Null contours are skipped, and any present one must report itself valid.
        for (const auto& contour : patch.lfoBreakpoints)
            if (contour != nullptr)
            {
                EXPECT_TRUE (contour->valid()) << name;
            }
        // Drawn points and sequence steps must be finite and within -1 to 1.
        for (const auto& shape : patch.lfoShapes)
            for (float v : shape)
                EXPECT_TRUE (std::isfinite (v) && std::abs (v) <= 1.0f) << name << " drawing point " << v;
        for (float v : patch.sequence)
            EXPECT_TRUE (std::isfinite (v) && std::abs (v) <= 1.0f) << name << " step " << v;
    }
    // A count equal to the library size shows that no duplicate slipped past.
    EXPECT_EQ (names.size(), 442u);
}

TEST (UnisonFamily, LayersDetuneAndSpreadFollowTheTable)
{
    struct Row
    {
        const char* name;
        float voices, detune, spread, gainDb;
    };
    const Row rows[] {
        { "UNISON - Twin Reese", 1, 12, 0, -12.4108f }, { "UNISON - Seven Reese", 2, 21, 0, -7.0144f },
        { "UNISON - Slow Twin", 1, 6, 0, -12.3431f },   { "UNISON - Heavy Seven", 2, 32, 0, -6.2545f },
        { "UNISON - Wide Twin", 1, 12, 0.7f, -14.2973f }, { "UNISON - Wide Seven", 2, 21, 0.7f, -7.7845f },
    };
    // The family as built; curation later gives five of the six their own gains.
    tesk::FactoryList built;
    // Starting from an empty list puts the family at positions 0-5 in the order of rows.
    tesk::appendUnison (built);
    ASSERT_EQ (built.size(), 6u);
    for (int j = 0; j < 6; ++j)
    {
        const auto& patch = built[(size_t) j];
        const auto& row = rows[j];
        EXPECT_STREQ (patch.name, row.name);
        EXPECT_STREQ (patch.description, "Detuned saws. Open Reese for 1/2/7 voices, Detune and optional Spread. Centre by default on the first four sounds.");
        EXPECT_EQ (value (patch, "unisonVoices"), row.voices) << row.name;
        EXPECT_EQ (value (patch, "unisonDetune"), row.detune) << row.name;
        EXPECT_EQ (value (patch, "unisonSpread"), row.spread) << row.name;
        EXPECT_EQ (value (patch, "gain"), row.gainDb) << row.name;
        // Every sound shares this scan position, a zero B level and full sustain.
        EXPECT_FLOAT_EQ (value (patch, "aScan"), 2.0f / 3.0f);
        EXPECT_EQ (value (patch, "bLevel"), 0.0f);
        EXPECT_EQ (value (patch, "sustain"), 1.0f);
        // Nothing modulates, not even the two slots that are on by default.
        for (auto source : tesk::slotParams)
            EXPECT_EQ (patch.values[(size_t) source], 0.0f) << row.name << " " << specs[(size_t) source].id;
        EXPECT_EQ (patch.waveA, 0);
        EXPECT_EQ (patch.lfo2Preset, -1);
    }
}

TEST (InteractionsFamily, GroupsAndFormulasShapeEachSound)
{
    // The family as its builder makes it: later passes revise all of it and replace five sounds.
    tesk::FactoryList built;
    // Starting from an empty list puts the twelve sounds at positions 0-11, which the formulas
    // below use as j.
    tesk::appendInteractions (built);
    ASSERT_EQ (built.size(), 12u);
    for (int j = 0; j < 12; ++j)
    {
        // g picks the group of four (0-2), k the place in the group, and m a cycle of three. For
        // example, j = 8 gives g = 2, k = 0, m = 2, which is Glass To Saw below.
        const int g = j / 4, k = j % 4, m = j % 3;
        const auto& p = built[(size_t) j];
        SCOPED_TRACE (p.name);
        EXPECT_EQ (p.waveA, g == 0 ? 0 : k + 2);
        EXPECT_EQ (p.waveB, g == 2 ? 11 : 0);
        // For j = 8 this gives {8 % 5 + 3, 7, 11, 13} = {6, 7, 11, 13}.
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> { g == 0 ? 0 : j % 5 + 3, 7, g == 2 ? 11 : 0, g == 2 ? 13 : 0 }));
        EXPECT_EQ (p.lfo1Preset, k);
        // LFO 2 presets cycle 1, 2, 3, 4, 0 over the twelve sounds, so j = 8 gives 9 % 5 = 4.
        EXPECT_EQ (p.lfo2Preset, (j + 1) % 5);
        EXPECT_EQ (p.lfo3Preset, 0);
        EXPECT_EQ (value (p, "gain"), -18.0f);
        EXPECT_NEAR (value (p, "lfoRate"), 0.13f + 0.07f * k, sumTolerance);
        EXPECT_NEAR (value (p, "depth2"), 0.12f + 0.025f * j, sumTolerance);
        EXPECT_NEAR (value (p, "lfo2Rate"), 0.31f + 0.11f * m, sumTolerance);
        EXPECT_NEAR (value (p, "lfo3Rate"), 1.1f + 0.3f * k, sumTolerance);
        EXPECT_EQ (value (p, "src5") != 0.0f, g != 0) << "route 5 belongs to the metal and transform groups";
        EXPECT_EQ (value (p, "src12"), 0.0f);
        // Even positions store dTune 19 and odd ones 7. Only group 0 uses unison: two voices on
        // even positions, one on odd.
        EXPECT_EQ (value (p, "dTune"), j % 2 == 0 ? 19.0f : 7.0f);
        EXPECT_EQ (value (p, "unisonVoices"), g == 0 ? (j % 2 == 0 ? 2.0f : 1.0f) : 0.0f);
        EXPECT_EQ (value (p, "eEnabled"), g == 2 ? 1.0f : 0.0f);
        // Group 0 halves the ramp 0.12 + 0.08k, group 1 uses it whole, and group 2 steps by 0.35.
        // So j = 7 gives 0.36 and j = 8 gives 0.35.
        const float extraPm = g == 0 ? (0.12f + 0.08f * k) * 0.5f : g == 1 ? 0.12f + 0.08f * k : 0.35f * (k + 1);
        EXPECT_NEAR (value (p, "aExtraPM"), extraPm, sumTolerance);
        // Routes 1-4 reach into oscillators C and D.
        EXPECT_EQ (tesk::routeTarget (p.values, 1), tesk::paramIndex ("cScan"));
        EXPECT_EQ (tesk::routeTarget (p.values, 2), tesk::paramIndex ("dFold"));
    }

    // Position 8 agrees with the loop's formulas. These checks add its route 8 target and a zero
    // bExtraFM.
    const auto& glass = built[8];
    EXPECT_STREQ (glass.name, "TESK - Glass To Saw");
    EXPECT_EQ (glass.waveA, 2);
    EXPECT_EQ (glass.waveB, 11);
    EXPECT_EQ (glass.extraWaves, (std::array<int, 4> { 6, 7, 11, 13 }));
    EXPECT_EQ (glass.lfo2Preset, 4);
    EXPECT_NEAR (value (glass, "aExtraPM"), 0.35f, sumTolerance);
    EXPECT_EQ (value (glass, "bExtraFM"), 0.0f);
    EXPECT_EQ (tesk::routeTarget (glass.values, 8), tesk::paramIndex ("fLevel"));

    // Position 7, last in group 1. Its sync, extra FM amounts and route 5 target are not covered
    // by the loop.
    const auto& foundry = built[7];
    EXPECT_STREQ (foundry.name, "TESK - Alien Foundry");
    EXPECT_NEAR (value (foundry, "cSync"), 3.3f, sumTolerance);
    EXPECT_NEAR (value (foundry, "aExtraFM"), 1.45f, sumTolerance);
    EXPECT_EQ (value (foundry, "bExtraFM"), 0.8f);
    EXPECT_EQ (tesk::routeTarget (foundry.values, 5), tesk::paramIndex ("fm"));
}
