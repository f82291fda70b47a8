/*
 * Pins the static parameter table and its helpers: row contents, id lookup, and which rows are
 * stepped, sources or skewed. It also covers the shared row pattern of the six oscillators, the
 * modulation target list, and how routeTarget chooses a destination from a slot's four destination
 * values. goldenRows spot-checks group boundaries and rows that break their group's pattern
 * against exact values. steppedFromTheList rebuilds the full set of discrete indices by hand, so
 * an added or moved row shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "processor/ParameterTable.h"

namespace
{
using tesk::specs;

// One row's expected contents, compared field by field with the table entry at index.
struct GoldenRow
{
    int index;
    const char* id;
    const char* name;
    float min, max, defaultValue;
};

// Every group boundary and every row that breaks its group's pattern.
const GoldenRow goldenRows[] {
    { 0, "aScan", "A scan", 0, 1, 0 },
    { 2, "aAsym", "A asymmetry", -0.9f, 0.9f, 0 },
    { 3, "aSync", "A hard sync", 1, 8, 1 },
    { 7, "aLevel", "A level", 0, 1, 0.8f },
    { 8, "bScan", "B scan", 0, 1, 0 },
    { 15, "bLevel", "B level", 0, 1, 0 },
    { 16, "route", "Route: 0 B>A / 1 A>B", 0, 1, 0 },
    { 17, "pm", "Phase modulation (cycles)", 0, 4, 0 },
    { 22, "attack", "Amp attack (s)", 0.001f, 2, 0.005f },
    { 29, "modRelease", "Mod release (s)", 0.005f, 4, 0.2f },
    { 30, "lfoRate", "LFO rate (Hz)", 0.05f, 20, 2 },
    { 31, "src1", "Mod 1 source", 0, 14, 1 },
    { 32, "dst1", "Mod 1 destination", 0, 23, 0 },
    { 33, "depth1", "Mod 1 depth", -1, 1, 0 },
    { 34, "src2", "Mod 2 source", 0, 14, 2 },
    { 35, "dst2", "Mod 2 destination", 0, 23, 1 },
    { 37, "src3", "Mod 3 source", 0, 14, 0 },
    { 42, "depth4", "Mod 4 depth", -1, 1, 0 },
    { 43, "gain", "Output dB", -36, 0, -12 },
    { 44, "lfo2Rate", "LFO 2 rate (Hz)", 0.05f, 20, 0.7f },
    { 45, "lfo3Rate", "LFO 3 rate (Hz)", 0.05f, 20, 4 },
    { 46, "lfo1Clock", "LFO 1 clock", 0, 9, 0 },
    { 48, "lfo3Clock", "LFO 3 clock", 0, 9, 0 },
    { 49, "macro1", "Macro 1", 0, 1, 0 },
    { 51, "src5", "Mod 5 source", 0, 14, 0 },
    { 74, "depth12", "Mod 12 depth", -1, 1, 0 },
    { 75, "voiceMode", "Voice mode", 0, 2, 0 },
    { 78, "lfoRetrigger", "Legato LFO retrigger", 0, 1, 0 },
    { 79, "lfo1Mode", "LFO 1 playback", 0, 3, 0 },
    { 82, "lfo1Phase", "LFO 1 start phase", 0, 1, 0 },
    { 84, "lfo3Phase", "LFO 3 start phase", 0, 1, 0 },
    { 85, "mod2Attack", "Envelope 2 attack", 0.001f, 2, 0.005f },
    { 89, "seqSteps", "Sequence steps", 1, 32, 16 },
    { 90, "seqClock", "Sequence clock", 0, 8, 6 },
    { 96, "unisonSpread", "Reese stereo spread", 0, 1, 0 },
    { 97, "cScan", "C scan", 0, 1, 2.0f / 3.0f },
    { 104, "cLevel", "C level", 0, 1, 0.25f },
    { 105, "cEnabled", "C enabled", 0, 1, 0 },
    { 106, "dScan", "D scan", 0, 1, 1 },
    { 115, "eScan", "E scan", 0, 1, 1.0f / 3.0f },
    { 124, "fScan", "F scan", 0, 1, 0 },
    { 132, "fEnabled", "F enabled", 0, 1, 0 },
    { 133, "extDst1", "Mod 1 C-F destination", 0, 32, 0 },
    { 144, "extDst12", "Mod 12 C-F destination", 0, 32, 0 },
    { 145, "aModSource", "Extra source to A", 0, 4, 0 },
    { 150, "bExtraFM", "B extra FM", 0, 8, 0 },
    { 151, "depthDst1", "Mod 1 interaction destination", 0, 4, 0 },
    { 162, "depthDst12", "Mod 12 interaction destination", 0, 4, 0 },
    { 163, "mute1", "Mod 1 mute", 0, 1, 0 },
    { 174, "mute12", "Mod 12 mute", 0, 1, 0 },
    { 175, "seqDirection", "Sequence direction", 0, 3, 0 },
    { 176, "seqSwing", "Sequence swing", 0, 0.75f, 0 },
    { 177, "seqGate1", "Sequence step 1 gate", 0, 1, 1 },
    { 208, "seqGate32", "Sequence step 32 gate", 0, 1, 1 },
    { 209, "seqChance1", "Sequence step 1 probability", 0, 1, 1 },
    { 240, "seqChance32", "Sequence step 32 probability", 0, 1, 1 },
    { 241, "seqTie1", "Sequence step 1 tie", 0, 1, 0 },
    { 272, "seqTie32", "Sequence step 32 tie", 0, 1, 0 },
    { 273, "env1AttackCurve", "Env1 attack curve", -1, 1, 0 },
    { 281, "ampReleaseCurve", "Amp release curve", -1, 1, 0 },
    { 282, "env1Loop", "Env1 loop", 0, 1, 0 },
    { 283, "env1LoopStart", "Env1 loop start", 0, 0.99f, 0 },
    { 287, "env2LoopEnd", "Env2 loop end", 0.01f, 1, 1 },
    { 288, "filter1On", "Filter 1 enable", 0, 1, 0 },
    { 290, "filter1Cutoff", "Filter 1 cutoff Hz", 20, 20000, 1000 },
    { 294, "filter1Key", "Filter 1 key tracking", 0, 1, 0 },
    { 295, "filter2On", "Filter 2 enable", 0, 1, 0 },
    { 301, "filter2Key", "Filter 2 key tracking", 0, 1, 0 },
    { 302, "filterRouting", "Filter routing", 0, 1, 0 },
    { 306, "distTone", "Distortion tone Hz", 200, 18000, 8000 },
    { 313, "modFxFeedback", "Mod FX feedback", -0.85f, 0.85f, 0.15f },
    { 318, "delayTime", "Delay time seconds", 0.001f, 4, 0.375f },
    { 326, "verbDecay", "Reverb decay seconds", 0.2f, 12, 2.5f },
    { 330, "verbMix", "Reverb mix", 0, 1, 0.25f },
    { 331, "fxDst1", "Mod 1 Filter FX destination", 0, 20, 0 },
    { 342, "fxDst12", "Mod 12 Filter FX destination", 0, 20, 0 },
};

// Lists single stepped rows first, then adds each modulation slot's source and the destination
// after it. The depth that follows stays continuous.
std::set<int> steppedFromTheList()
{
    std::set<int> s { 16, 75, 89, 90, 105, 114, 123, 132, 175, 282, 285, 302, 303, 304, 308, 309, 311, 316, 317, 320, 324 };
    // Both ends are inclusive.
    auto range = [&s] (int a, int b) { for (int i = a; i <= b; ++i) s.insert (i); };
    for (int p : tesk::slotParams)
    {
        s.insert (p);
        s.insert (p + 1);
    }
    range (46, 48);
    range (77, 81);
    range (92, 94);
    // 133 to 144 are the twelve C-F destinations; 145 and 146 continue the stepped extra-source
    // rows.
    range (133, 146);
    // Covers the twelve interaction destinations (151 to 162) and the twelve mutes (163 to 174) in
    // one run.
    range (151, 174);
    range (241, 272);
    range (288, 289);
    range (295, 296);
    // The twelve filter-FX destinations.
    range (331, 342);
    return s;
}
} // namespace

TEST (ParameterTable, IdsAreUniqueNonEmptyAndFindable)
{
    std::set<std::string> ids;
    for (int i = 0; i < tesk::numParams; ++i)
    {
        const auto& row = specs[(size_t) i];
        ASSERT_NE (row.id, nullptr);
        ASSERT_NE (row.name, nullptr);
        EXPECT_GT (std::strlen (row.id), 0u);
        // Ids must contain no spaces.
        EXPECT_EQ (std::string (row.id).find (' '), std::string::npos) << row.id;
        EXPECT_TRUE (ids.insert (row.id).second) << "duplicate id " << row.id;
        // Together with the uniqueness check, every id maps back to exactly its own index.
        EXPECT_EQ (tesk::paramIndex (row.id), i);
        EXPECT_LE (row.min, row.defaultValue) << row.id;
        EXPECT_LE (row.defaultValue, row.max) << row.id;
    }
    EXPECT_EQ (tesk::paramIndex ("noSuchParameter"), -1);
    // A null id must return -1 rather than be dereferenced as a string.
    EXPECT_EQ (tesk::paramIndex (nullptr), -1);
}

TEST (ParameterTable, GoldenRows)
{
    for (const auto& g : goldenRows)
    {
        const auto& row = specs[(size_t) g.index];
        EXPECT_STREQ (row.id, g.id) << g.index;
        EXPECT_STREQ (row.name, g.name) << g.index;
        EXPECT_EQ (row.min, g.min) << g.id;
        EXPECT_EQ (row.max, g.max) << g.id;
        EXPECT_EQ (row.defaultValue, g.defaultValue) << g.id;
    }
}

TEST (ParameterTable, OscillatorRowsFollowOnePattern)
{
    const char letters[] = "abcdef";
    const char* suffixes[] = { "Scan", "Bend", "Asym", "Sync", "Fold", "PD", "Tune", "Level" };
    // oscillatorFirstParams[o] is the first row of oscillator o; its eight rows follow the suffix
    // order.
    for (size_t o = 0; o < 6; ++o)
        for (int k = 0; k < 8; ++k)
        {
            const auto& row = specs[(size_t) (tesk::oscillatorFirstParams[o] + k)];
            EXPECT_EQ (std::string (row.id), std::string (1, letters[o]) + suffixes[k]);
            // 'a' - 'a' + 'A' turns the lowercase letter into the uppercase one that starts the
            // display name.
            EXPECT_EQ (row.name[0], letters[o] - 'a' + 'A');
            // Ranges are compared with rows 0 to 7, oscillator A's rows, so every oscillator
            // shares A's ranges.
            EXPECT_EQ (row.min, specs[(size_t) k].min);
            EXPECT_EQ (row.max, specs[(size_t) k].max);
        }
}

TEST (ParameterTable, DiscreteAndSourceClassification)
{
    const auto stepped = steppedFromTheList();
    // Three indices either side of the table check that out-of-range numbers are never discrete.
    for (int i = -3; i < tesk::numParams + 3; ++i)
        EXPECT_EQ (tesk::discreteParam (i), stepped.count (i) == 1) << i;

    // 31 to 33 are slot 1's source, destination and depth; 72 to 74 are slot 12's. Hard sync spans
    // 1 to 8 yet is continuous; gate and chance are continuous, and tie is stepped.
    struct { int param; bool source; bool discrete; } cases[] {
        { -1, false, false }, { 343, false, false }, { 31, true, true }, { 32, false, true }, { 33, false, false },
        { 72, true, true }, { 73, false, true }, { 74, false, false }, { 3, false, false },   // hard sync is continuous
        { 177, false, false }, { 209, false, false }, { 241, false, true },                   // gate, chance, tie
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (tesk::sourceParam (c.param), c.source) << c.param;
        EXPECT_EQ (tesk::discreteParam (c.param), c.discrete) << c.param;
    }
}

TEST (ParameterTable, SkewedRowsAreExactlyTheCentredOnes)
{
    const std::set<std::string> skewed { "attack", "decay", "release", "modAttack", "modDecay", "modRelease",
                                         "lfoRate", "lfo2Rate", "lfo3Rate", "filter1Cutoff", "filter2Cutoff",
                                         "distTone", "modFxRate", "delayLow", "delayHigh" };
    for (int i = 0; i < tesk::numParams; ++i)
    {
        const auto& row = specs[(size_t) i];
        const auto centre = tesk::skewCentreOf (i);
        EXPECT_EQ (centre.has_value(), skewed.count (row.id) == 1) << row.id;
        if (centre)
        {
            // A centre must lie strictly inside its range, and a skewed row is never stepped.
            EXPECT_GT (*centre, row.min);
            EXPECT_LT (*centre, row.max);
            EXPECT_FALSE (tesk::discreteParam (i));
        }
    }
}

TEST (ParameterTable, ModulationTargetsAndRouteResolution)
{
    // Each entry of modulationTargets is a parameter index. Entries 24 to 55 walk oscillators C to
    // F in suffix order.
    struct { int entry; const char* id; } entries[] {
        { 0, "aScan" }, { 12, "pm" }, { 15, "aTune" }, { 17, "aLevel" }, { 23, "lfo3Rate" }, { 24, "cScan" },
        { 31, "cLevel" }, { 32, "dScan" }, { 55, "fLevel" }, { 56, "aExtraPM" }, { 59, "bExtraFM" },
        { 60, "filter1Cutoff" }, { 64, "filter2Cutoff" }, { 68, "distDrive" }, { 71, "modFxRate" },
        { 74, "delayTime" }, { 77, "verbSize" }, { 79, "verbMix" },
    };
    for (const auto& e : entries)
        EXPECT_STREQ (specs[(size_t) tesk::modulationTargets[(size_t) e.entry]].id, e.id) << e.entry;

    // Priority runs filter FX, then interaction, then C-F, then the plain destination. By these
    // cases ext n reaches entry 23 + n, so 3 gives cAsym; depth n gives 55 + n; fx n gives 59 + n,
    // so 20 gives verbMix.
    struct { float dst, ext, depth, fx; const char* target; } routes[] {
        { 0, 0, 0, 0, "aScan" },
        { 5, 3, 2, 20, "verbMix" },            // a filter-FX destination wins over everything
        { 5, 3, 2, 0, "aExtraFM" },            // then the interaction destination
        { 5, 3, 0, 0, "cAsym" },               // then C-F
        { 0, 32, 0, 0, "fLevel" },
        { 5, 0, 0, 0, "aPD" },
        { 23, 0, 0, 0, "lfo3Rate" },
        { 99, 99, 0, 0, "fLevel" },            // each value limited to its range
        { 99, 0, 0, 0, "lfo3Rate" },
        { 0, 0, 9, 0, "bExtraFM" },
        { 0, 0, 0, 25, "verbMix" },
        { 5.9f, 0, 0, 0, "aPD" },              // truncated toward zero
        { 1, 0.99f, 0.5f, 0.7f, "aBend" },     // fractions below 1 select nothing
        { -3, -1, -1, -1, "aScan" },
        { 1e10f, 1e10f, 0, 0, "fLevel" },      // huge values are limited before they become whole numbers
        { -1e10f, 0, -1e10f, 1e10f, "verbMix" },
        { std::numeric_limits<float>::quiet_NaN(), 0, 0, std::numeric_limits<float>::infinity(), "aScan" },
    };
    for (const auto& r : routes)
        EXPECT_STREQ (specs[(size_t) tesk::routeTarget (r.dst, r.ext, r.depth, r.fx)].id, r.target)
            << r.dst << " " << r.ext << " " << r.depth << " " << r.fx;
}

TEST (ParameterTable, RouteSlotsReadTheirOwnRows)
{
    // Built from every row's default, as a fresh patch would hold them.
    std::array<float, tesk::numParams> values {};
    for (int i = 0; i < tesk::numParams; ++i)
        values[(size_t) i] = specs[(size_t) i].defaultValue;

    // Defaults: slot 1 targets A scan, slot 2 A bend, the rest A scan.
    EXPECT_STREQ (specs[(size_t) tesk::routeTarget (values, 1)].id, "aScan");
    EXPECT_STREQ (specs[(size_t) tesk::routeTarget (values, 2)].id, "aBend");

    // FX 1 selects entry 60, filter1Cutoff; C-F 9 selects entry 32, dScan; interaction 3 selects
    // entry 58, bExtraPM.
    values[(size_t) tesk::slotFxDestination (12)] = 1.0f;
    values[(size_t) tesk::slotExtDestination (7)] = 9.0f;
    values[(size_t) tesk::slotDepthDestination (3)] = 3.0f;
    EXPECT_STREQ (specs[(size_t) tesk::routeTarget (values, 12)].id, "filter1Cutoff");
    EXPECT_STREQ (specs[(size_t) tesk::routeTarget (values, 7)].id, "dScan");
    EXPECT_STREQ (specs[(size_t) tesk::routeTarget (values, 3)].id, "bExtraPM");
    EXPECT_STREQ (specs[(size_t) tesk::slotMute (12)].id, "mute12");
}
