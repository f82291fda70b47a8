/*
 * Checks the factory library's curation pass. The gain lookup curatedFactoryGain returns a fixed
 * gain for 196 listed indices and returns its second argument for every other index.
 * curatedDesigns holds 33 designs that replace the entries at their indices. The remaining tests
 * read entries of the finished library through librarytest::entry and v, and run
 * curateFactoryLibrary on a blank list to show that the pass runs after the motion pass, leaves
 * the last families alone and releases the contours of the entries it replaces. The local tables
 * hold the expected values, and the small wave functions rebuild the 32-point drawings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "library/CuratedDesigns.h"
#include "library/FactoryFamilies.h"
#include "library/FactoryGainTables.h"
#include "library/FactoryLibrary.h"

#include "LibraryTestSupport.h"
#include "PatchReaders.h"

namespace
{
using librarytest::entry;
using librarytest::v;
using tesk::FactoryPatch;

// Each pair is an inclusive range. For example, {7, 8} adds 7 and 8, and {20, 20} adds only 20.
std::set<int> indexSet (std::initializer_list<std::pair<int, int>> ranges)
{
    std::set<int> out;
    for (const auto& [a, b] : ranges)
        for (int i = a; i <= b; ++i)
            out.insert (i);
    return out;
}

// The set is built on the first call and reused afterwards, and the ranges expand to exactly 196
// indices.
const std::set<int>& listedIndices()
{
    static const std::set<int> listed = indexSet ({
        { 7, 8 }, { 15, 16 }, { 20, 20 }, { 24, 26 }, { 28, 28 }, { 32, 32 }, { 34, 34 }, { 36, 36 }, { 39, 39 }, { 41, 43 }, { 45, 45 },
        { 47, 47 }, { 52, 52 }, { 58, 58 }, { 66, 70 }, { 72, 74 }, { 76, 76 }, { 79, 80 }, { 84, 84 }, { 86, 98 }, { 100, 110 },
        { 112, 113 }, { 115, 119 }, { 125, 126 }, { 128, 128 }, { 131, 131 }, { 133, 135 }, { 137, 137 }, { 140, 141 }, { 143, 143 },
        { 145, 146 }, { 159, 162 }, { 164, 165 }, { 167, 169 }, { 178, 191 }, { 193, 195 }, { 197, 198 }, { 200, 206 }, { 209, 213 },
        { 215, 222 }, { 225, 225 }, { 229, 230 }, { 233, 233 }, { 241, 241 }, { 252, 252 }, { 264, 265 }, { 268, 268 }, { 275, 282 },
        { 284, 286 }, { 288, 288 }, { 290, 290 }, { 292, 292 }, { 295, 296 }, { 298, 298 }, { 300, 300 }, { 302, 302 }, { 305, 308 },
        { 310, 311 }, { 313, 313 }, { 315, 315 }, { 318, 318 }, { 322, 322 }, { 324, 325 }, { 329, 330 }, { 333, 336 }, { 340, 340 },
        { 347, 347 }, { 349, 353 }, { 355, 360 }, { 365, 367 }, { 371, 371 }, { 373, 373 }, { 375, 377 }, { 380, 383 }, { 385, 385 },
    });
    return listed;
}

// Each record holds the expected index, name, wave pair and fixed gain of one replacement design.
// Records are matched to curatedDesigns by position.
struct Replacement
{
    int index;
    const char* name;
    int waveA, waveB;
    float gainDb;
};

// The 33 records are in ascending index order, and every index is also in the listed set.
const Replacement replacements[33] {
    { 24, "Deep Breather", 1, 0, -15.669027f }, { 25, "Copper Knock", 3, 0, -7.4442f }, { 28, "Pocket Brass", 5, 0, -17.07446f },
    { 34, "Split Octave", 5, 0, -13.18848f }, { 41, "Felt Bead", 0, 3, -11.517333f }, { 47, "Fifth Register", 0, 0, -12.98445f },
    { 58, "Far Harmonics", 0, 3, -11.51435f }, { 112, "PULSE - Offbeat", 7, 0, -10.1165f }, { 119, "FOLD - Wire Bow", 0, 0, -13.805021f },
    { 128, "VOWEL - Question", 10, 0, -10.530184f }, { 145, "TZFM - Tuning Fork", 0, 0, -13.196434f }, { 161, "ROBOT - Relay", 0, 0, -4.465057f },
    { 167, "ROBOT - Dial Tone", 0, 0, -13.687558f }, { 205, "GRAIN - Brush Stroke", 0, 0, -10.8301f }, { 215, "DRONE - Tide Pool", 0, 0, -9.998447f },
    { 218, "DRONE - Fault Line", 1, 0, -14.832696f }, { 225, "STEP - Five Stones", 0, 0, -10.658f }, { 252, "ODD - Six Against Five", 3, 0, -11.200223f },
    { 302, "MORPH - Thumbscrew", 100, 101, -6.4723f }, { 329, "LEAD - Cross Reed", 154, 155, -8.686705f }, { 330, "LEAD - Drawbars", 156, 157, -14.4227f },
    { 333, "PAD - Weather Front", 162, 163, -8.663904f }, { 359, "TESK - Low Bearing", 0, 0, -10.046843f }, { 360, "TESK - Rivet Press", 11, 0, -6.4923f },
    { 365, "TESK - Glass Pendulum", 0, 0, -12.2479f }, { 366, "TESK - Open Circuit", 0, 0, -6.324721f }, { 367, "TESK - Loose Gears", 3, 0, -10.175126f },
    { 371, "MOTION - Staggered Teeth", 7, 0, -4.6961f }, { 373, "MOTION - Understep", 0, 0, -12.630823f }, { 375, "MOTION - Cello Grip", 1, 0, -15.103377f },
    { 376, "MOTION - Air Column", 0, 0, -13.207551f }, { 377, "MOTION - Switchback", 11, 0, -6.877393f }, { 385, "MOTION - High Windows", 0, 0, -9.692764f },
};

using librarytest::twoPi;
// Each of these functions gives point k of a 32-point drawing. For example, triangle gives −1 at k
// = 0, 1 at k = 16 and −0.875 at k = 31. pulse is high for 8 of the 32 points, and fallingRamp
// runs from 1 down to −0.9375.
float sine (int k) { return (float) std::sin (twoPi * k / 32.0); }
float triangle (int k) { return (float) (1.0 - 4.0 * std::abs (k / 32.0 - 0.5)); }
float fallingRamp (int k) { return (float) (1.0 - 2.0 * k / 32.0); }
float pulse (int k) { return k < 8 ? 1.0f : -1.0f; }
} // namespace

TEST (CuratedGain, IsAPureLookupOverTheListedIndices)
{
    // For a listed index the result must not depend on the gain passed in, so several different
    // probes are tried.
    const float probes[] { -30.0f, -12.0f, 0.0f, 7.5f };
    for (float g : probes)
    {
        EXPECT_EQ (tesk::curatedFactoryGain (7, g), -13.143069f);
        EXPECT_EQ (tesk::curatedFactoryGain (385, g), -9.692764f);
        // Unlisted indices, negative indices and the int extremes all pass the gain through
        // unchanged.
        for (int index : { 9, 6, 386, 392, 447, -1, -100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
            EXPECT_EQ (tesk::curatedFactoryGain (index, g), g) << index;
    }
    // Listed indices get a fixed gain, every other index in 7-385 behaves like one outside the range.
    for (int index = 0; index <= 400; ++index)
    {
        const bool listed = listedIndices().count (index) == 1;
        // Together, the two checks tie "listed" to "returns a constant that is not the input".
        EXPECT_EQ (tesk::curatedFactoryGain (index, 99.0f) != 99.0f, listed) << index;
        EXPECT_EQ (tesk::curatedFactoryGain (index, 1.0f) == tesk::curatedFactoryGain (index, 2.0f), listed) << index;
    }
    ASSERT_EQ (listedIndices().size(), 196u);

    // 196 distinct negative gains from -18.715578 (index 91) to -1.95111 (index 160).
    std::set<float> gains;
    for (int index : listedIndices())
        gains.insert (tesk::curatedFactoryGain (index, 0.0f));
    // All 196 listed gains are distinct, and the set orders them so that begin and rbegin give the
    // lowest and highest.
    EXPECT_EQ (gains.size(), 196u);
    EXPECT_EQ (*gains.begin(), -18.715578f);
    EXPECT_EQ (*gains.rbegin(), -1.95111f);
    EXPECT_EQ (tesk::curatedFactoryGain (91, 0.0f), -18.715578f);
    EXPECT_EQ (tesk::curatedFactoryGain (160, 0.0f), -1.95111f);
    const std::pair<int, float> telling[] { { 8, -14.251809f }, { 15, -9.594199f }, { 16, -10.8224f }, { 20, -12.204079f }, { 26, -17.71744f },
                                            { 87, -18.551435f }, { 165, -2.33469f }, { 182, -2.84147f } };
    for (const auto& [index, gain] : telling)
        EXPECT_EQ (tesk::curatedFactoryGain (index, 0.0f), gain) << index;
    for (const auto& r : replacements)
        EXPECT_EQ (tesk::curatedFactoryGain (r.index, 0.0f), r.gainDb) << r.name;

    // By family: 20 initial, 12 revoiced, 119 expansion, 22 workshop, 5 unison, 8 interactions, 10 motion.
    const std::pair<int, int> families[] { { 6, 65 }, { 66, 85 }, { 86, 301 }, { 302, 349 }, { 350, 355 }, { 356, 367 }, { 368, 391 } };
    const size_t counts[] { 20, 12, 119, 22, 5, 8, 10 };
    for (size_t f = 0; f < 7; ++f)
    {
        size_t n = 0;
        for (int index : listedIndices())
            n += index >= families[f].first && index <= families[f].second ? 1 : 0;
        EXPECT_EQ (n, counts[f]) << "family from " << families[f].first;
    }
}

TEST (Curation, ReplacementsTakeTheirPlacesWithTheirFinishingStep)
{
    // Record n of replacements must describe design n and the library entry at its index.
    ASSERT_EQ (tesk::curatedDesigns.size(), 33u);
    for (size_t n = 0; n < 33; ++n)
    {
        const auto& r = replacements[n];
        const auto& design = tesk::curatedDesigns[n];
        const auto& p = entry (r.index);
        SCOPED_TRACE (r.name);
        EXPECT_EQ (design.factoryIndex, r.index);
        EXPECT_STREQ (p.name, r.name);
        EXPECT_STREQ (p.description, design.description);
        EXPECT_EQ (std::make_pair (p.waveA, p.waveB), std::make_pair (r.waveA, r.waveB));
        EXPECT_EQ (v (p, "gain"), r.gainDb);
        // Every replacement uses LFO preset 0 with the other two presets off (−1), has no extra
        // waves, and carries both a custom LFO and a sequence.
        EXPECT_EQ (std::vector<int> ({ p.lfo1Preset, p.lfo2Preset, p.lfo3Preset }), std::vector<int> ({ 0, -1, -1 }));
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> {}));
        EXPECT_TRUE (p.hasCustomLfo);
        EXPECT_TRUE (p.hasSequence);

        // Drawings: the standard trio, except the two designs that pulse.
        for (int k = 0; k < 32; ++k)
        {
            // Index 112 draws pulse, triangle, sine, and index 252 draws pulse, falling ramp,
            // triangle. Every other design uses sine, triangle, falling ramp.
            const float a = r.index == 112 || r.index == 252 ? pulse (k) : sine (k);
            const float b = r.index == 112 ? triangle (k) : r.index == 252 ? fallingRamp (k) : triangle (k);
            const float c = r.index == 112 ? sine (k) : r.index == 252 ? triangle (k) : fallingRamp (k);
            ASSERT_EQ (std::vector<float> ({ p.lfoShapes[0][(size_t) k], p.lfoShapes[1][(size_t) k], p.lfoShapes[2][(size_t) k] }), std::vector<float> ({ a, b, c })) << k;
        }

        // Steps: three patterns repeating over all 32 steps, everything else silent.
        std::vector<float> pattern;
        if (r.index == 225)
            pattern = { 0, 7.0f / 12.0f, 1, 3.0f / 12.0f, 10.0f / 12.0f };
        else if (r.index == 252)
            pattern = { 0, 0.5f, 0.15f, 0.8f, 0.3f };
        else if (r.index == 373)
            pattern = { 0, 0.8f, -0.5f, 0.2f, 1, -0.8f, 0.4f };
        // A pattern repeats modulo its length across all 32 steps. For example, index 225 returns
        // to 0 at step 5, and index 373 returns to 0 at step 7. Designs without a pattern must
        // have every step at 0.
        for (size_t k = 0; k < 32; ++k)
            EXPECT_EQ (p.sequence[k], pattern.empty() ? 0.0f : pattern[k % pattern.size()]) << k;
        if (! pattern.empty())
        {
            EXPECT_EQ (v (p, "seqSteps"), (float) pattern.size());
        }

        // Contours on LFO 1 only, and only for the four designs that draw one.
        const bool contoured = r.index == 112 || r.index == 128 || r.index == 371 || r.index == 377;
        EXPECT_EQ (p.lfoBreakpoints[0] != nullptr, contoured);
        EXPECT_EQ (p.lfoBreakpoints[1], nullptr);
        EXPECT_EQ (p.lfoBreakpoints[2], nullptr);
        if (contoured)
        {
            EXPECT_TRUE (p.lfoBreakpoints[0]->enabled);
            EXPECT_TRUE (p.lfoBreakpoints[0]->valid());
            // Points at or after count must have x + y equal to zero.
            for (int i = p.lfoBreakpoints[0]->count; i < tesk::Breakpoints::maxPoints; ++i)
                EXPECT_EQ (p.lfoBreakpoints[0]->points[(size_t) i].x + p.lfoBreakpoints[0]->points[(size_t) i].y, 0.0f);
        }

        // Macro 1 directly followed by Macro 2; the description's closing sentence names both.
        int macroSlot = 0;
        // The loop keeps the last position whose value is 12 and whose preceding slot holds 11, so
        // the macro pair sits at slotParams positions macroSlot − 1 and macroSlot. If no such pair
        // is found, macroSlot stays 0.
        for (int slot = 1; slot < 12; ++slot)
            if (p.values[(size_t) tesk::slotParams[(size_t) slot - 1]] == 11.0f && p.values[(size_t) tesk::slotParams[(size_t) slot]] == 12.0f)
                macroSlot = slot;
        // Designs up to index 58 put the macros at position 5 and leave src3 and src4 at 0. Later
        // designs put them at position 3 or 4, and every earlier slot must hold a value of its
        // own.
        const bool early = r.index <= 58;
        if (early)
        {
            EXPECT_EQ (macroSlot, 5);
            EXPECT_EQ (v (p, "src3") + v (p, "src4"), 0.0f) << "slots 3 and 4 stay empty";
        }
        else
        {
            EXPECT_TRUE (macroSlot == 3 || macroSlot == 4) << macroSlot;
            for (int slot = 1; slot < macroSlot; ++slot)
                EXPECT_NE (p.values[(size_t) tesk::slotParams[(size_t) slot - 1]], 0.0f) << "own route in slot " << slot;
        }
        const std::string d = p.description;
        // The search uses the last "Macro 1 ", so any earlier mention in the description does not
        // count.
        const auto m1 = d.rfind ("Macro 1 ");
        ASSERT_NE (m1, std::string::npos);
        EXPECT_NE (d.find ("; Macro 2 ", m1), std::string::npos);

        const bool workshop = r.index == 302 || r.index == 329 || r.index == 330 || r.index == 333;
        if (workshop)
        {
            // k is the design's offset from 302, which sets its wave pair. For example, 329 gives
            // k = 27 and waves 154/155, and 333 gives k = 31 and waves 162/163.
            const int k = r.index - 302;
            EXPECT_EQ (std::make_pair (p.waveA, p.waveB), std::make_pair (100 + 2 * k, 101 + 2 * k));
            // Wheel (9) and pressure (10) must occupy the two slots directly after the macro pair.
            EXPECT_EQ (p.values[(size_t) tesk::slotParams[(size_t) macroSlot + 1]], 9.0f) << "wheel after the macros";
            EXPECT_EQ (p.values[(size_t) tesk::slotParams[(size_t) macroSlot + 2]], 10.0f) << "then pressure";
            const std::string tail = "Wheel opens an upper layer; pressure adds presence.";
            EXPECT_EQ (d.substr (d.size() - tail.size()), tail);
        }
    }
}

TEST (Curation, TheFullyGivenDesignsAreExact)
{
    struct Given
    {
        int index;
        std::vector<std::pair<const char*, float>> values;
    };
    const Given given[] {
        { 112, { { "aScan", 0.15f }, { "aLevel", 0.4f }, { "sub", 0.14f }, { "attack", 0.004f }, { "decay", 0.3f }, { "release", 0.09f }, { "dst1", 17 },
                 { "depth1", 0.35f }, { "src2", 5 }, { "dst2", 0 }, { "depth2", 0.18f }, { "src3", 11 }, { "dst3", 5 }, { "depth3", 0.22f }, { "src4", 12 },
                 { "dst4", 4 }, { "depth4", 0.16f }, { "lfo1Clock", 4 } } },
        { 225, { { "aScan", 0.25f }, { "aLevel", 0.45f }, { "attack", 0.01f }, { "decay", 0.2f }, { "sustain", 0.85f }, { "release", 0.12f }, { "src1", 13 },
                 { "dst1", 15 }, { "depth1", 0.25f }, { "src2", 13 }, { "dst2", 0 }, { "depth2", 0.18f }, { "src3", 11 }, { "dst3", 5 }, { "depth3", 0.25f },
                 { "src4", 12 }, { "dst4", 18 }, { "depth4", 0.2f }, { "seqSteps", 5 }, { "seqClock", 5 }, { "seqSmooth", 0.018f }, { "seqQuant", 1 },
                 { "seqDirection", 2 }, { "seqSwing", 0.18f } } },
        { 330, { { "aScan", 0.07f }, { "aLevel", 0.42f }, { "attack", 0.008f }, { "decay", 0.2f }, { "sustain", 0.95f }, { "release", 0.1f }, { "src1", 3 },
                 { "depth1", 0.09f }, { "src2", 4 }, { "dst2", 0 }, { "depth2", -0.05f }, { "src3", 11 }, { "depth3", 0.28f }, { "src4", 12 },
                 { "depth4", 0.32f }, { "src5", 9 }, { "depth5", 0.18f }, { "src6", 10 }, { "depth6", 0.12f }, { "cScan", 0 }, { "cTune", 12 },
                 { "cLevel", 0.12f }, { "cEnabled", 1 }, { "dScan", 0 }, { "dTune", 19 }, { "dLevel", 0.09f }, { "dEnabled", 1 }, { "eScan", 0 },
                 { "eTune", 24 }, { "eLevel", 0.04f }, { "eEnabled", 1 }, { "extDst1", 8 }, { "extDst2", 24 }, { "extDst3", 16 }, { "extDst5", 8 },
                 { "extDst6", 24 } } },
    };
    for (const auto& g : given)
    {
        // Every parameter starts at its default, then the design's values override the named ones.
        // Slot 43 takes the curated gain for the index, since the finished entry carries the gain
        // after the gain pass.
        auto expected = tesk::defaultParameterValues();
        for (const auto& [id, x] : g.values)
            expected[(size_t) tesk::paramIndex (id)] = x;
        expected[43] = tesk::curatedFactoryGain (g.index, 0.0f);
        const auto& p = entry (g.index);
        for (int i = 0; i < tesk::numParams; ++i)
            EXPECT_EQ (p.values[(size_t) i], expected[(size_t) i]) << p.name << " " << tesk::specs[(size_t) i].id;
    }

    // The starting record's gain before the gain pass.
    EXPECT_EQ (v (tesk::curatedPatch (tesk::curatedDesigns[0]), "gain"), -18.0f);

    // Each point of the contour is (x, y, curve), and the curve of the last point is 0.
    const std::vector<tesk::Breakpoints::Point> offbeat { { 0, -1, 2 }, { 0.18f, 1, 2 }, { 0.36f, -1, 2 }, { 0.62f, 0.5f, 2 }, { 0.8f, -1, 2 }, { 1, -1, 0 } };
    const auto& contour = *entry (112).lfoBreakpoints[0];
    ASSERT_EQ (contour.count, 6);
    for (size_t i = 0; i < offbeat.size(); ++i)
        EXPECT_EQ (std::vector<float> ({ contour.points[i].x, contour.points[i].y, contour.points[i].curve }),
                   std::vector<float> ({ offbeat[i].x, offbeat[i].y, offbeat[i].curve })) << i;
    EXPECT_EQ (entry (377).lfoBreakpoints[0]->count, 4);
    EXPECT_EQ (entry (128).lfoBreakpoints[0]->points[2].curve, 2.0f);
    EXPECT_EQ (entry (371).lfoBreakpoints[0]->points[4].y, -0.8f);
}

TEST (Curation, RunsAfterTheMotionPassAndBeforeTheLastFamilies)
{
    // Gains: listed entries take their fixed gain, the rest keep what their builders gave them.
    EXPECT_EQ (v (entry (6), "gain"), -20.0f + 5.0347f);
    const float recipeGains[] { -16.1145f, -15.1034f, -14.7909f, -16.7254f, -14.1161f, -17.2346f };
    // Indices 386–391 lie outside the listed set, so they keep the gains the motion pass set.
    for (int index = 386; index <= 391; ++index)
        EXPECT_EQ (v (entry (index), "gain"), recipeGains[index - 386]) << "the motion pass's own gain";
    EXPECT_EQ (v (entry (392), "gain"), -14.57002f);
    EXPECT_EQ (v (entry (418), "gain"), -6.27943f);
    EXPECT_EQ (v (entry (419), "gain"), 0.0f);
    // Index 380 is listed but is not a replacement, so only its gain comes from the lookup.
    EXPECT_EQ (v (entry (380), "gain"), tesk::curatedFactoryGain (380, 0.0f)) << "a recipe that keeps its design but not its gain";

    // A motion voice replaced by curation keeps nothing of the motion pass: no motion routes or contours.
    for (int index : { 359, 360, 365, 366, 367, 371, 373, 375, 376, 377, 385 })
    {
        const auto& p = entry (index);
        // Sources 11, 12, 9, 10 in src9–src12 mark the motion pass's routes, and a replaced entry
        // must not show all four.
        EXPECT_FALSE (v (p, "src9") == 11.0f && v (p, "src10") == 12.0f && v (p, "src11") == 9.0f && v (p, "src12") == 10.0f) << p.name;
        EXPECT_EQ (p.lfoBreakpoints[1], nullptr) << p.name;
    }
    EXPECT_EQ (v (entry (360), "env2Loop"), 0.0f) << "the metal loop of the revised interaction is gone";
    EXPECT_EQ (v (entry (361), "env2Loop"), 1.0f);
    EXPECT_NE (entry (364).lfoBreakpoints[1], nullptr) << "unreplaced interactions keep both contours";

    // A replacement's own category never reaches the browser.
    EXPECT_STREQ (entry (24).category, "Bass / Motion");
    EXPECT_STREQ (entry (302).category, "Bass / Plucked");
    EXPECT_STREQ (entry (359).category, "Bass / Sub & 808");

    // Replacing an entry releases the contours it held.
    tesk::FactoryList library (386, tesk::blankPatch());
    auto contour = std::make_shared<const tesk::Breakpoints>();
    // Indices 359, 371 and 112 are all replacements, and each gets all three of its slots pointed
    // at the contour, for nine references. Index 364 is not replaced and gets one slot. With the
    // local pointer, use_count is 11 before the pass.
    for (int index : { 359, 371, 112 })
        for (auto& slot : library[(size_t) (index - 6)].lfoBreakpoints)
            slot = contour;
    library[(size_t) (364 - 6)].lfoBreakpoints[0] = contour;
    const long before = contour.use_count();
    tesk::curateFactoryLibrary (library);
    // After the pass, use_count is 11 − 9 = 2: the local pointer plus the unreplaced entry 364.
    EXPECT_EQ (contour.use_count(), before - 9) << "three replaced entries dropped three references each";
    EXPECT_EQ (library[(size_t) (364 - 6)].lfoBreakpoints[0], contour);
    EXPECT_NE (library[(size_t) (112 - 6)].lfoBreakpoints[0], contour);
    EXPECT_EQ (library.size(), 386u);
    // library[0] is index 6, which is unlisted and keeps the blank patch's −20. library[1] is
    // index 7, which is listed and takes its fixed gain.
    EXPECT_EQ (v (library[0], "gain"), -20.0f) << "index 6 is not listed";
    EXPECT_EQ (v (library[1], "gain"), -13.143069f);
}
