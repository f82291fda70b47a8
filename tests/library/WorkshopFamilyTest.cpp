/*
 * Tests the 48-sound workshop family against values rebuilt here, not read from the builder. The
 * family is built once with appendWorkshop. groupValues then rebuilds each sound's baseline from
 * the group table, its slot and fixed routing, which isolates the few values the sound voices
 * itself. motionShapeOf names an LFO drawing by exact comparison with the built-in motion shapes,
 * and the drawing tests check the sequence and the three drawings against that shape. The last
 * test builds the family again and compares it with the finished library, where only curated gain
 * and four replaced sounds may differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "library/BuiltInShapes.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryFamilies.h"
#include "library/FactoryLibrary.h"

namespace
{
using tesk::FactoryPatch;

/** The family as its builder makes it; curation later replaces four sounds and re-gains 22. */
const FactoryPatch& workshop (int k)
{
    // The static lambda runs once, so every test shares one built list; at() throws
    // std::out_of_range for k outside the list.
    static const tesk::FactoryList built = [] {
        tesk::FactoryList list;
        tesk::appendWorkshop (list);
        return list;
    }();
    return built.at ((size_t) k);
}

const FactoryPatch& inLibrary (int k)
{
    // The finished library stores sound k of the family at position 296 + k; at() throws if the
    // library is shorter.
    return tesk::factoryLibrary().at ((size_t) (296 + k));
}

int param (const char* id)
{
    return tesk::paramIndex (id);
}

// Build order is eight rows of six: group g = k / 6 and slot j = k % 6, so k = 15 is group 2 slot
// 3, "PLUCK - Cork Circuit".
const char* const names[48] {
    "MORPH - Velvet Teeth", "MORPH - Hollow Current", "MORPH - Reed Transit", "MORPH - Pulse Excavator", "MORPH - Amber Chew", "MORPH - Split Foundation",
    "FOLD - Paper Anvil", "FOLD - Brass Knuckle", "FOLD - Broken Spring", "FOLD - Saw Foundry", "FOLD - Throat Hammer", "FOLD - Serrated Rubber",
    "PLUCK - Bent Bamboo", "PLUCK - Tin Thread", "PLUCK - Glass Nail", "PLUCK - Cork Circuit", "PLUCK - Elastic Pick", "PLUCK - Copper Dew",
    "BELL - Porcelain Orbit", "BELL - Steel Petal", "BELL - Hollow Lantern", "BELL - Prism Chime", "BELL - Clockwork Pearl", "BELL - Bronze Halo",
    "LEAD - Silk Razor", "LEAD - Cinder Flute", "LEAD - Neon Ribbon", "LEAD - Singing Alloy", "LEAD - Organ Kite", "LEAD - Narrow Horizon",
    "PAD - Linen Nebula", "PAD - Opal Weather", "PAD - Breathing Porcelain", "PAD - Hollow Aurora", "PAD - Solar Gauze", "PAD - Distant Tesk",
    "SEQ - Staircase Alloy", "SEQ - Pulse Mosaic", "SEQ - Hollow Footsteps", "SEQ - Tin Switchyard", "SEQ - Organ Dominoes", "SEQ - Rubber Escalator",
    "TEXTURE - Foil Garden", "TEXTURE - Wire Pollen", "TEXTURE - Ceramic Static", "TEXTURE - Tidal Machine", "TEXTURE - Folding Mirrors", "TEXTURE - Spectral Shards",
};

// Settings shared by a group's six sounds; the six-element arrays are indexed by slot j. The route
// fields are floats because they are written straight into the parameter array.
struct Group
{
    const char* opener;
    float aScan, sub;
    std::array<float, 6> attack, decay, sustain, release;
    float modDecay, route1Source, route1Depth, route2Destination, route2Depth;
};

std::array<float, 6> all (float v) { return { v, v, v, v, v, v }; }

// Indexed by k / 6 in the same row order as names. The two "Play separate notes" groups have
// sustain 0, so their notes die away over decay; for example, sound 15 takes groups[2].decay[3] =
// 0.12.
const Group groups[8] {
    { "Hold to hear frame travel.", 0.45f, 0.1f, all (0.008f), all (0.3f), all (0.72f), all (0.13f), 0.4f, 1, 0.38f, 4, 0.035f },
    { "Hold to hear frame travel.", 0.45f, 0.07f, all (0.004f), all (0.23f), all (0.6f), all (0.1f), 0.4f, 1, 0.38f, 4, 0.035f },
    { "Play separate notes; allow the tail to ring.", 0.05f, 0, all (0.002f), { 0.22f, 0.45f, 0.75f, 0.12f, 0.14f, 1.1f }, all (0), all (0.12f), 0.09f, 2, 0.72f, 12, 0.3f },
    { "Play separate notes; allow the tail to ring.", 0.1f, 0, all (0.003f), { 1.6f, 2.3f, 1.6f, 0.9f, 1.3f, 2.7f }, all (0), all (0.85f), 0.6f, 14, 0.65f, 4, 0.06f },
    { "Hold to hear frame travel. Overlap notes for legato glide.", 0.45f, 0, all (0.025f), all (0.5f), all (0.8f), all (0.25f), 0.4f, 1, 0.38f, 4, 0.035f },
    { "Hold to hear frame travel.", 0.45f, 0, { 1.2f, 0.7f, 1.8f, 1.2f, 1.2f, 1.6f }, all (2), all (0.7f), { 2.4f, 2.4f, 2.4f, 2.4f, 2.4f, 3.6f }, 0.4f, 1, 0.38f, 4, 0.018f },
    { "Hold to hear frame travel.", 0.5f, 0, all (0.005f), all (0.3f), all (0.8f), all (0.14f), 0.4f, 13, 0.48f, 4, 0.035f },
    { "Hold to hear frame travel.", 0.45f, 0, { 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.02f }, { 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 0.6f },
      { 0.65f, 0.65f, 0.65f, 0.65f, 0.65f, 0.25f }, all (1.5f), 0.4f, 1, 0.38f, 4, 0.11f },
};

// Slot is 1-based, so slot 1 reads slotParams[0]. Source, destination and depth are written to
// three consecutive parameters from that index.
void route (std::array<float, tesk::numParams>& v, int slot, float source, float destination, float depth)
{
    const auto first = (size_t) tesk::slotParams[(size_t) slot - 1];
    v[first] = source;
    v[first + 1] = destination;
    v[first + 2] = depth;
}

/** Every value a workshop sound takes from its family, group and slot, before its own voicing and gain. */
std::array<float, tesk::numParams> groupValues (int k)
{
    // For example, k = 41 gives g = 6 and j = 5, the last SEQ sound.
    const int g = k / 6, j = k % 6;
    const auto& group = groups[g];
    // Every parameter starts at its spec default, so the parameters a sound leaves alone compare
    // equal in the tests.
    std::array<float, tesk::numParams> v {};
    for (int i = 0; i < tesk::numParams; ++i)
        v[(size_t) i] = tesk::specs[(size_t) i].defaultValue;
    v[(size_t) param ("aLevel")] = 0.7f;
    v[(size_t) param ("bScan")] = 0.35f;
    // Route 1 always goes to destination 0 from the group's source, and route 2 always comes from
    // source 2 to the group's destination.
    route (v, 1, group.route1Source, 0, group.route1Depth);
    route (v, 2, 2, group.route2Destination, group.route2Depth);
    route (v, 3, 5, 6, 0.27f);
    route (v, 4, 11, 0, 0.24f);
    // Because 6 is even, j % 2 equals k % 2. Even sounds get destination 4 and odd ones 12, which
    // the names test pairs with "fold" and "phase modulation" in the description.
    route (v, 5, 12, j % 2 == 0 ? 4.0f : 12.0f, 0.14f);
    route (v, 6, 9, 5, 0.22f);
    route (v, 7, 10, 13, 0.09f);
    route (v, 8, 3, 17, 0.08f);
    const float lfoRates[6] { 0.45f, 0.8f, 1.3f, 2.2f, 0.65f, 3.1f };
    // The PAD group (g == 5) uses slow rates that rise by slot, from 0.07 at j = 0 to 0.165 at j =
    // 5; all other groups take the per-slot table.
    v[(size_t) param ("lfoRate")] = g == 5 ? (float) (0.07 + 0.019 * j) : lfoRates[j];
    // For k = 2 (g 0, j 2) this gives 0.19 + 0.22 = 0.41, and for k = 43 (g 7, j 1) it gives 0.34,
    // matching the exact-sound test. Each rate is computed in double and rounded to float once.
    v[(size_t) param ("lfo2Rate")] = (float) (g == 5 ? 0.05 + 0.013 * j : g == 7 ? 0.11 + 0.23 * j : 0.19 + 0.11 * j);
    // The rate rises by 0.6 per slot: j = 2 gives 3.2 and j = 5 gives 5.
    v[(size_t) param ("lfo3Rate")] = (float) (2.0 + 0.6 * j);
    v[(size_t) param ("aScan")] = group.aScan;
    v[(size_t) param ("sub")] = group.sub;
    v[(size_t) param ("attack")] = group.attack[(size_t) j];
    v[(size_t) param ("decay")] = group.decay[(size_t) j];
    v[(size_t) param ("sustain")] = group.sustain[(size_t) j];
    v[(size_t) param ("release")] = group.release[(size_t) j];
    v[(size_t) param ("modDecay")] = group.modDecay;
    // Only the BELL group sets a second modulation decay.
    if (g == 3)
        v[(size_t) param ("mod2Decay")] = 1.1f;
    // The LEAD group is the one whose description mentions legato glide; it alone sets voice mode
    // 2 and a per-slot glide time.
    if (g == 4)
    {
        const float glide[6] { 0.065f, 0.065f, 0.065f, 0.14f, 0.065f, 0.025f };
        v[(size_t) param ("voiceMode")] = 2;
        v[(size_t) param ("glide")] = glide[j];
    }
    if (g == 5)
    {
        v[(size_t) param ("lfo1Mode")] = 1;
        v[(size_t) param ("lfo2Mode")] = 1;
    }
    // The SEQ group's step counts must equal sequenceSteps in the drawing test. For example, k =
    // 41 (j = 5) gets 5 steps, clock 5 and smoothing 0.04.
    if (g == 6)
    {
        const float steps[6] { 8, 8, 7, 8, 12, 5 }, clocks[6] { 5, 7, 5, 6, 5, 5 };
        route (v, 9, 13, 17, 0.35f);
        route (v, 10, 13, 15, 0.125f);
        v[(size_t) param ("seqQuant")] = 2;
        v[(size_t) param ("seqSmooth")] = j == 5 ? 0.04f : 0.012f;
        v[(size_t) param ("seqSteps")] = steps[j];
        v[(size_t) param ("seqClock")] = clocks[j];
    }
    // The TEXTURE group reuses route slot 9 with its own source and destination.
    if (g == 7)
        route (v, 9, 6, 12, 0.12f);
    return v;
}

/** The motion shape whose 32 points the drawing holds, or -1. */
int motionShapeOf (const std::array<float, 32>& drawing)
{
    // Each drawing point must equal motionShapes (s, i / 32.0) exactly. The first shape that
    // matches all 32 points wins, and a drawing sampled at any other spacing yields -1.
    for (int s = 0; s < tesk::numBuiltInShapes; ++s)
    {
        bool same = true;
        for (int i = 0; i < 32 && same; ++i)
            same = drawing[(size_t) i] == tesk::motionShapes (s, i / 32.0);
        if (same)
            return s;
    }
    return -1;
}

// A closed span, used both for the allowed bounds and for the lowest and highest values actually
// seen.
struct Range
{
    float low, high;
};
} // namespace

TEST (WorkshopFamily, NamesTablesAndDescriptionsFollowThePosition)
{
    for (int k = 0; k < 48; ++k)
    {
        const auto& p = workshop (k);
        SCOPED_TRACE (names[k]);
        EXPECT_STREQ (p.name, names[k]);
        // Each sound owns two consecutive tables, A at 100 + 2k and B one above, so k = 47 uses
        // 194 and 195.
        EXPECT_EQ (p.waveA, 100 + 2 * k);
        EXPECT_EQ (p.waveB, 101 + 2 * k);
        // Workshop sounds use no LFO presets, no extra waves and no breakpoint contours.
        EXPECT_EQ (p.lfo1Preset, 0);
        EXPECT_EQ (p.lfo2Preset, 0);
        EXPECT_EQ (p.lfo3Preset, 0);
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> {}));
        for (const auto& contour : p.lfoBreakpoints)
            EXPECT_EQ (contour, nullptr);

        const bool even = k % 2 == 0;
        EXPECT_EQ (p.values[(size_t) param ("dst5")], even ? 4.0f : 12.0f);
        // The expected description is the group opener plus a Macro 2 text chosen by parity, so it
        // must agree with the dst5 check above.
        const std::string expected = std::string (groups[k / 6].opener) + " Macro 1: table position; Macro 2: "
                                   + (even ? "fold" : "phase modulation") + ". Wheel: phase distortion; pressure: FM.";
        EXPECT_EQ (std::string (p.description), expected);
    }
    // Two literal strings pin the exact wording, apart from how the loop composes it.
    EXPECT_STREQ (workshop (1).description,
                  "Hold to hear frame travel. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.");
    EXPECT_STREQ (workshop (15).description,
                  "Play separate notes; allow the tail to ring. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.");
}

TEST (WorkshopFamily, EachSoundVoicesItsGroupWithAFewValuesInTheFamilyRanges)
{
    // The inclusive bounds for each freely voiced parameter; the loop after the sounds also
    // requires some sound to hit each bound exactly.
    const std::map<std::string, Range> ranges {
        { "aBend", { -0.55f, 0.35f } }, { "aAsym", { -0.65f, 0.5f } }, { "aSync", { 1.15f, 3.1f } },
        { "aFold", { 0.35f, 2.8f } },   { "aPD", { -0.48f, 0.7f } },   { "bLevel", { 0.08f, 0.7f } },
        { "pm", { 0.12f, 1.7f } },      { "fm", { 0.18f, 2.1f } },     { "ring", { 0.18f, 0.75f } },
    };
    // The only bTune values allowed outside a detune pair.
    const std::vector<float> bTunes { -12, -7, -5, 5, 7, 12, 13, 19, 24 };
    // The allowed aLevel values, one of which silences A.
    const std::vector<float> aLevels { 0.43f, 0.5f, 0.45f, 0.0f };

    // seen collects the lowest and highest value per ranged parameter, and patchesSetting counts
    // how many sounds set each parameter.
    std::map<std::string, Range> seen;
    std::map<std::string, int> patchesSetting;
    for (int k = 0; k < 48; ++k)
    {
        const auto& p = workshop (k);
        SCOPED_TRACE (p.name);
        const auto baseline = groupValues (k);
        std::map<std::string, float> voicing;
        // A voicing is any non-gain parameter that differs from the group baseline; gain is
        // checked separately below.
        for (int i = 0; i < tesk::numParams; ++i)
            if (i != param ("gain") && p.values[(size_t) i] != baseline[(size_t) i])
                voicing[tesk::specs[(size_t) i].id] = p.values[(size_t) i];

        EXPECT_GE (voicing.size(), 1u);
        EXPECT_LE (voicing.size(), 5u);
        for (const auto& [id, v] : voicing)
        {
            ++patchesSetting[id];
            if (ranges.count (id))
            {
                EXPECT_GE (v, ranges.at (id).low) << id;
                EXPECT_LE (v, ranges.at (id).high) << id;
                // try_emplace seeds the span with the first value seen, and each later value only
                // widens it.
                auto& s = seen.try_emplace (id, Range { v, v }).first->second;
                s = { std::min (s.low, v), std::max (s.high, v) };
            }
            else if (id == "bTune")
            {
                // A detune pair is aTune exactly the negative of bTune with bTune at 0.09 or 0.07,
                // compared as exact floats. Any other bTune must appear once in bTunes.
                const bool detunePair = voicing.count ("aTune") && voicing.at ("aTune") == -v && (v == 0.09f || v == 0.07f);
                EXPECT_TRUE (detunePair || std::count (bTunes.begin(), bTunes.end(), v) == 1) << "bTune " << v;
            }
            else if (id == "aTune")
                EXPECT_TRUE (voicing.count ("bTune") && voicing.at ("bTune") == -v) << "aTune detunes against bTune";
            else if (id == "aLevel")
                EXPECT_EQ (std::count (aLevels.begin(), aLevels.end(), v), 1) << "aLevel " << v;
            else if (id == "route")
                EXPECT_EQ (v, 1.0f);
            else if (id == "modDecay")
                EXPECT_EQ (v, 0.11f);
            else if (id == "lfo1Clock")
                EXPECT_EQ (v, 4.0f);
            else
                ADD_FAILURE() << "sets " << id << " = " << v << ", outside the voicing values";
        }
        const float gain = p.values[(size_t) param ("gain")];
        EXPECT_GE (gain, -15.6f);
        EXPECT_LE (gain, -7.07f);
    }
    // seen[id] inserts a zero span for a parameter that no sound set, so such an entry fails
    // unless its bounds are 0.
    for (const auto& [id, range] : ranges)
    {
        EXPECT_EQ (seen[id].low, range.low) << id << " should reach the low end of its span";
        EXPECT_EQ (seen[id].high, range.high) << id << " should reach the high end of its span";
    }
    // Exactly four sounds change aLevel, and one sound each changes route, modDecay and lfo1Clock.
    EXPECT_EQ (patchesSetting["aLevel"], 4);
    EXPECT_EQ (patchesSetting["route"], 1);
    EXPECT_EQ (patchesSetting["modDecay"], 1);
    EXPECT_EQ (patchesSetting["lfo1Clock"], 1);
    // Fewer than 24 of the 48 sounds may change bLevel.
    EXPECT_LT (patchesSetting["bLevel"], 24) << "B mostly only modulates A";
}

TEST (WorkshopFamily, TheFullyGivenSoundsAreExact)
{
    struct Given
    {
        int k;
        int motionShape;
        std::vector<std::pair<const char*, float>> values; // every value that differs from the defaults
    };
    // Routes 3-8 as every workshop sound has them; route 5's destination is added per sound.
    const std::vector<std::pair<const char*, float>> routes3to8 {
        { "src3", 5 }, { "dst3", 6 }, { "depth3", 0.27f }, { "src4", 11 }, { "depth4", 0.24f }, { "src5", 12 },
        { "depth5", 0.14f }, { "src6", 9 }, { "dst6", 5 }, { "depth6", 0.22f }, { "src7", 10 }, { "dst7", 13 },
        { "depth7", 0.09f }, { "src8", 3 }, { "dst8", 17 }, { "depth8", 0.08f },
    };
    // The three sounds are 2 "MORPH - Reed Transit", 41 "SEQ - Rubber Escalator" and 43 "TEXTURE -
    // Wire Pollen".
    const Given given[] {
        { 2, 1, { { "aScan", 0.45f }, { "aAsym", 0.5f }, { "aSync", 1.5f }, { "aLevel", 0.7f }, { "bScan", 0.35f }, { "bTune", -12 },
                  { "bLevel", 0.16f }, { "sub", 0.1f }, { "attack", 0.008f }, { "decay", 0.3f }, { "sustain", 0.72f }, { "release", 0.13f },
                  { "lfoRate", 1.3f }, { "depth1", 0.38f }, { "dst2", 4 }, { "depth2", 0.035f }, { "dst5", 4 }, { "gain", -12.2194195f },
                  { "lfo2Rate", 0.41f }, { "lfo3Rate", 3.2f } } },
        { 41, 8, { { "aScan", 0.5f }, { "aSync", 1.7f }, { "aLevel", 0.7f }, { "bScan", 0.35f }, { "decay", 0.3f }, { "release", 0.14f },
                   { "lfoRate", 3.1f }, { "src1", 13 }, { "depth1", 0.48f }, { "dst2", 4 }, { "depth2", 0.035f }, { "dst5", 12 },
                   { "gain", -9.876742f }, { "lfo2Rate", 0.74f }, { "lfo3Rate", 5 }, { "src9", 13 }, { "dst9", 17 }, { "depth9", 0.35f },
                   { "src10", 13 }, { "dst10", 15 }, { "depth10", 0.125f }, { "seqSteps", 5 }, { "seqClock", 5 }, { "seqSmooth", 0.04f },
                   { "seqQuant", 2 } } },
        { 43, 8, { { "aScan", 0.45f }, { "aLevel", 0 }, { "bScan", 0.35f }, { "bTune", -7 }, { "bLevel", 0.7f }, { "route", 1 }, { "pm", 1.7f },
                   { "attack", 0.35f }, { "decay", 1.5f }, { "sustain", 0.65f }, { "release", 1.5f }, { "lfoRate", 0.8f }, { "depth1", 0.38f },
                   { "dst2", 4 }, { "depth2", 0.11f }, { "dst5", 12 }, { "gain", -10.01794f }, { "lfo2Rate", 0.34f }, { "lfo3Rate", 2.6f },
                   { "src9", 6 }, { "dst9", 12 }, { "depth9", 0.12f } } },
    };
    for (const auto& g : given)
    {
        const auto& p = workshop (g.k);
        SCOPED_TRACE (p.name);
        std::array<float, tesk::numParams> expected {};
        for (int i = 0; i < tesk::numParams; ++i)
            expected[(size_t) i] = tesk::specs[(size_t) i].defaultValue;
        // routes3to8 is applied first, so a per-sound list can override any of its entries, as
        // dst5 is added per sound.
        for (const auto& list : { routes3to8, g.values })
            for (const auto& [id, v] : list)
                expected[(size_t) param (id)] = v;
        // The tolerance is relative, 1e-6 times max(1, |expected|), so a gain near -12 may be off
        // by about 1.2e-5.
        for (int i = 0; i < tesk::numParams; ++i)
            // Rates computed in double and rounded once can differ from the decimal's float by one step.
            EXPECT_NEAR (p.values[(size_t) i], expected[(size_t) i], 1e-6f * std::max (1.0f, std::abs (expected[(size_t) i])))
                << tesk::specs[(size_t) i].id;
        EXPECT_EQ (motionShapeOf (p.lfoShapes[0]), g.motionShape);
    }

    // "SEQ - Rubber Escalator": curve up over five steps, repeated.
    const float escalator[5] { -1.0f, -0.92f, -0.68f, -0.28f, 0.28f };
    // Entry i reads escalator[i % 5], so the five values repeat and entries 30 and 31 restart the
    // curve.
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (workshop (41).sequence[(size_t) i], escalator[i % 5], 1e-6f) << i;
    // "MORPH - Reed Transit": triangle, square and pulse drawings; a triangle over sixteen entries, twice.
    EXPECT_EQ (motionShapeOf (workshop (2).lfoShapes[1]), 4);
    EXPECT_EQ (motionShapeOf (workshop (2).lfoShapes[2]), 7);
    // The sequence uses 16 steps, so entries 16 to 31 repeat entries 0 to 15.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (workshop (2).sequence[(size_t) i], tesk::motionShapes (1, (i % 16) / 16.0)) << i;
}

TEST (WorkshopFamily, DrawingsAndStepsComeFromTheSoundsMotionShape)
{
    int sineSounds = 0;
    for (int k = 0; k < 48; ++k)
    {
        const auto& p = workshop (k);
        SCOPED_TRACE (p.name);
        // An ASSERT failure inside the loop ends the whole test at the first sound that fails.
        ASSERT_TRUE (p.hasCustomLfo);
        ASSERT_TRUE (p.hasSequence);
        const int s = motionShapeOf (p.lfoShapes[0]);
        ASSERT_GE (s, 0) << "LFO 1 drawing is not a motion shape";
        // The offsets wrap past 9, so s = 8 expects drawings 1 and 4.
        EXPECT_EQ (motionShapeOf (p.lfoShapes[1]), (s + 3) % 10);
        EXPECT_EQ (motionShapeOf (p.lfoShapes[2]), (s + 6) % 10);

        // seqSteps is stored as a float and truncated. It is 16 for every group except SEQ, which
        // uses the per-slot counts.
        const int steps = (int) p.values[(size_t) param ("seqSteps")];
        const int sequenceSteps[6] { 8, 8, 7, 8, 12, 5 };
        EXPECT_EQ (steps, k / 6 == 6 ? sequenceSteps[k % 6] : 16);
        // Step i samples phase (i % steps) / steps. With 12 steps, entries 12 to 23 repeat 0 to 11
        // and entries 24 to 31 repeat 0 to 7.
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (p.sequence[(size_t) i], tesk::motionShapes (s, (double) (i % steps) / steps)) << "step " << i;
        if (s == 0)
        {
            ++sineSounds;
            EXPECT_EQ (motionShapeOf (p.lfoShapes[1]), 3) << "ramp down";
            EXPECT_EQ (motionShapeOf (p.lfoShapes[2]), 6) << "eight steps";
        }
    }
    EXPECT_GT (sineSounds, 0);

    // "SEQ - Hollow Footsteps" keeps the eight-step shape: seven distinct steps repeating over all 32.
    const auto& footsteps = workshop (38);
    EXPECT_STREQ (footsteps.name, "SEQ - Hollow Footsteps");
    EXPECT_EQ (motionShapeOf (footsteps.lfoShapes[0]), 6);
    for (int i = 7; i < 32; ++i)
        EXPECT_EQ (footsteps.sequence[(size_t) i], footsteps.sequence[(size_t) (i - 7)]) << i;
    // A set of the first seven values has size 7 only if they are all different.
    EXPECT_EQ (std::set<float> (footsteps.sequence.begin(), footsteps.sequence.begin() + 7).size(), 7u);
}

TEST (WorkshopFamily, LaterPassesLeaveTheFamilyAsBuilt)
{
    // fresh is built apart from the cached list, so this comparison does not depend on state
    // shared with the other tests.
    tesk::FactoryList fresh;
    tesk::appendWorkshop (fresh);
    ASSERT_EQ (fresh.size(), 48u);
    for (int k = 0; k < 48; ++k)
    {
        const auto& built = fresh[(size_t) k];
        const auto& final = inLibrary (k);
        // The classification and curation tables are indexed by 302 + k, while inLibrary reads
        // library position 296 + k.
        const int index = 302 + k;
        EXPECT_STREQ (final.category, tesk::factoryClassifications[(size_t) index].category);
        // These four positions hold replacement sounds, so only their changed name is checked.
        if (index == 302 || index == 329 || index == 330 || index == 333)
        {
            EXPECT_STRNE (final.name, built.name) << "curation replaces " << index;
            continue;
        }
        // Only the curated gain may differ from the sound as built.
        const auto gain = (size_t) tesk::paramIndex ("gain");
        auto expected = built.values;
        // The expected final gain is whatever curatedFactoryGain returns for this index and the
        // built gain.
        expected[gain] = tesk::curatedFactoryGain (index, built.values[gain]);
        EXPECT_EQ (final.values, expected) << built.name;
        EXPECT_EQ (final.sequence, built.sequence) << built.name;
        EXPECT_EQ (final.lfoShapes, built.lfoShapes) << built.name;
        // Every parameter from index 93 to the end must keep its spec default in the built sound.
        for (int p = 93; p < tesk::numParams; ++p)
            EXPECT_EQ (built.values[(size_t) p], tesk::specs[(size_t) p].defaultValue) << built.name << " sets " << tesk::specs[(size_t) p].id;
    }
    EXPECT_STREQ (fresh[0].category, "Workshop / Morph Bass");
    EXPECT_STREQ (fresh[47].category, "Workshop / Textures");
}
