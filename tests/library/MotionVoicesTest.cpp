/*
 * Checks the motion-voices pass on a list built once. That list holds blank placeholders, then the
 * interactions family, and then refreshMotionVoices runs over it. Tests read its entries through
 * at by factory index. expectContour compares a breakpoint object with one row of contourPoints,
 * and slots past the row's length must be zero. expectMotionRoutes checks the route values that
 * revised interactions and new recipes share. motionGains holds the gains for both groups in
 * factory order. The tests cover contour lookup, in-place revision of the interactions, and each
 * recipe's table row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "library/FactoryFamilies.h"
#include "library/FactoryLibrary.h"
#include "library/MotionContours.h"

#include "PatchReaders.h"

namespace
{
using tesk::Breakpoints;
using librarytest::v;
using tesk::FactoryPatch;

/** The library as the motion voices pass leaves it: everything up to the interactions family, then the pass. */
const tesk::FactoryList& afterPass()
{
    // A function-local static is initialised once, on first use, and C++ makes that initialisation
    // thread-safe; every later call returns the same list.
    static const tesk::FactoryList list = [] {
        // With 350 placeholders, list index 0 corresponds to factory 6, so the appended
        // interactions start at list index 350, which is factory 356.
        tesk::FactoryList l (350, tesk::blankPatch()); // stands for factory 6-355, which the pass never reads
        tesk::appendInteractions (l);
        tesk::refreshMotionVoices (l);
        return l;
    }();
    return list;
}

const FactoryPatch& at (int factoryIndex)
{
    // Subtracting 6 undoes the list offset: at (356) reads list index 350, the first interaction.
    // at() throws for anything below 6 or past the end.
    return afterPass().at ((size_t) (factoryIndex - 6));
}

using Points = std::vector<Breakpoints::Point>;

// Six contours, numbered 0-5, each a list of {x, y, curve} points. Every list starts at x 0 and
// ends at x 1 with curve 0 and the same y it started with. Number 5 rises in steps and is the
// fallback for unknown numbers.
const std::vector<Points> contourPoints {
    { { 0, -0.8f, 0.65f }, { 0.32f, 1, -0.55f }, { 0.7f, -0.3f, 0.4f }, { 1, -0.8f, 0 } },
    { { 0, 1, 2 }, { 0.12f, -0.8f, 2 }, { 0.38f, 0.45f, 2 }, { 0.5f, -0.5f, 2 }, { 0.75f, 0.8f, 2 }, { 0.88f, -0.8f, 2 }, { 1, 1, 0 } },
    { { 0, -1, -0.6f }, { 0.15f, 0.85f, 0.6f }, { 0.42f, -0.6f, -0.4f }, { 0.62f, 0.35f, 0.7f }, { 1, -1, 0 } },
    { { 0, -0.7f, 0.8f }, { 0.72f, 1, -0.8f }, { 1, -0.7f, 0 } },
    { { 0, 0, -0.3f }, { 0.2f, 0.7f, 0.4f }, { 0.53f, -0.8f, -0.7f }, { 0.8f, 0.4f, 0.5f }, { 1, 0, 0 } },
    { { 0, -1, 2 }, { 0.25f, -0.35f, 2 }, { 0.5f, 0.35f, 2 }, { 0.75f, 1, 2 }, { 1, -1, 0 } },
};

void expectContour (const std::shared_ptr<const Breakpoints>& contour, int number)
{
    // An ASSERT returns from this helper only, so a null contour is never dereferenced below; the
    // calling test goes on.
    ASSERT_NE (contour, nullptr);
    const auto& points = contourPoints[(size_t) number];
    EXPECT_TRUE (contour->enabled);
    EXPECT_TRUE (contour->valid());
    // The counts must match before points are compared. Slots from count up to maxPoints are
    // compared with an all-zero point, so unused slots have to be zeroed.
    ASSERT_EQ (contour->count, (int) points.size()) << "contour " << number;
    for (size_t i = 0; i < (size_t) Breakpoints::maxPoints; ++i)
    {
        const auto& p = contour->points[i];
        const Breakpoints::Point expected = i < points.size() ? points[i] : Breakpoints::Point { 0, 0, 0 };
        // Wrapping the three fields in vectors prints all of them on a mismatch; the comparison is
        // exact float equality.
        EXPECT_EQ (std::vector<float> ({ p.x, p.y, p.curve }), std::vector<float> ({ expected.x, expected.y, expected.curve })) << "contour " << number << " point " << i;
    }
}

void expectMotionRoutes (const FactoryPatch& p)
{
    // Twelve consecutive values at indices 63-74. They are the same for every revised interaction
    // and every recipe.
    const std::vector<float> expected { 11, 0, 0.2f, 12, 4, 0.13f, 9, 12, 0.08f, 10, 1, 0.12f };
    std::vector<float> actual;
    for (int i = 63; i <= 74; ++i)
        actual.push_back (p.values[(size_t) i]);
    EXPECT_EQ (actual, expected) << p.name;
}

// Entries 0-11 belong to the interactions at factory 356-367 and entries 12-35 to the recipes at
// 368-391. Callers index with j, 12 + n, or factoryIndex - 356.
const float motionGains[36] {
    -16.0833f, -16.6081f, -15.1803f, -15.0051f, -14.0571f, -16.1877f, -15.5566f, -16.2496f, -15.6841f, -16.0957f, -15.3476f, -16.3955f,
    -17.4095f, -13.1762f, -16.4193f, -18.7206f, -15.931f, -16.996f, -15.3981f, -16.6152f, -16.6958f, -13.2032f, -16.8638f, -18.2167f,
    -16.2841f, -14.6527f, -15.9244f, -16.2787f, -16.4055f, -17.6188f, -16.1145f, -15.1034f, -14.7909f, -16.7254f, -14.1161f, -17.2346f,
};
} // namespace

TEST (MotionVoices, ContoursAreNewImmutableObjectsAndUnknownNumbersGiveTheStaircase)
{
    for (int n = 0; n < 6; ++n)
        expectContour (tesk::motionContour (n), n);
    // Numbers outside 0-5 on either side fall back to contour 5.
    expectContour (tesk::motionContour (-1), 5);
    expectContour (tesk::motionContour (6), 5);
    // The shared pointers are compared, not the contents: two calls with the same number must
    // return distinct objects.
    EXPECT_NE (tesk::motionContour (2), tesk::motionContour (2)) << "each patch gets its own object";
}

TEST (MotionVoices, InteractionsAreRevisedInPlace)
{
    // The same list without the pass gives the as-built state; list index 350 + j holds the same
    // patch before revision.
    tesk::FactoryList before (350, tesk::blankPatch());
    tesk::appendInteractions (before);
    // 386 entries: 350 placeholders, 12 interactions revised in place and 24 appended recipes.
    ASSERT_EQ (afterPass().size(), 386u);

    for (int j = 0; j < 12; ++j)
    {
        const auto& p = at (356 + j);
        const auto& built = before[(size_t) (350 + j)];
        SCOPED_TRACE (p.name);
        // LFO 1 takes contour j % 6 and LFO 2 is offset by three, so j = 4 gets contours 4 and 1,
        // and j = 9 gets 3 and 0.
        expectContour (p.lfoBreakpoints[0], j % 6);
        expectContour (p.lfoBreakpoints[1], (j + 3) % 6);
        EXPECT_EQ (p.lfoBreakpoints[2], nullptr);
        expectMotionRoutes (p);
        EXPECT_STREQ (p.description, "Refreshed interaction: editable LFO 1/2 contours. Macro 1 scans A; Macro 2 adds fold; wheel adds phase modulation; pressure bends A. Metal voices also loop Env 2. Hold a low note.");
        EXPECT_EQ (v (p, "gain"), motionGains[j]);

        // j 4-7 are factory 360-363. Only these get the Env 2 loop and the mod 2 envelope values
        // below.
        const bool metal = j >= 4 && j <= 7;
        const std::vector<std::pair<const char*, float>> loop { { "env2Loop", 1 }, { "env2LoopStart", 0.12f }, { "env2LoopEnd", 0.88f },
                                                                { "mod2Attack", 0.17f }, { "mod2Decay", 0.43f }, { "mod2Sustain", 0.25f } };
        // Everything else, route slots 1-8 included, stays as built.
        auto expected = built.values;
        // The route slice is copied from the patch itself, because expectMotionRoutes has already
        // checked it. Any other value must equal the as-built one exactly.
        for (int i = 63; i <= 74; ++i)
            expected[(size_t) i] = p.values[(size_t) i];
        // Index 43 is where the gain sits, the same slot v (p, "gain") reads.
        expected[43] = motionGains[j];
        for (const auto& [id, x] : loop)
            if (metal)
                expected[(size_t) tesk::paramIndex (id)] = x;
        EXPECT_EQ (p.values, expected);
        EXPECT_STREQ (p.name, built.name);
        EXPECT_EQ (p.lfo2Preset, built.lfo2Preset);
    }
    // Spot checks on each side of the metal range: 359 (j = 3) and 364 (j = 8) stay unlooped, 360
    // (j = 4) loops.
    EXPECT_EQ (v (at (359), "env2Loop"), 0.0f);
    EXPECT_EQ (v (at (364), "env2Loop"), 0.0f);
    EXPECT_EQ (v (at (360), "env2Loop"), 1.0f);
}

TEST (MotionVoices, RecipesFollowTheirTableAndShareTheirPerformanceSetup)
{
    struct Row
    {
        const char* name;
        int waveA, waveB, contour;
        float clock;
    };
    // The rows are in factory order, 368 to 391: the name, A and B wave numbers, LFO 1 contour
    // number and LFO 1 clock value.
    const Row rows[24] {
        { "MOTION - Rubber Current", 0, 0, 0, 4 }, { "MOTION - Ratchet Floor", 7, 0, 1, 3 }, { "MOTION - Breathing Reed", 10, 0, 3, 2 },
        { "MOTION - Offset Reese", 0, 0, 4, 0 }, { "MOTION - Glass Jaw", 11, 0, 2, 4 }, { "MOTION - Low Tide", 4, 0, 0, 0 },
        { "MOTION - Talking Copper", 6, 0, 4, 3 }, { "MOTION - Elastic Engine", 9, 0, 2, 4 }, { "MOTION - Neon Ribbon", 0, 0, 3, 0 },
        { "MOTION - Bent Signal", 7, 0, 2, 3 }, { "MOTION - Prism Wire", 3, 0, 4, 0 }, { "MOTION - Arcade Breath", 8, 0, 5, 2 },
        { "MOTION - Porcelain Drop", 3, 0, 4, 0 }, { "MOTION - Carbon Thumb", 9, 0, 2, 4 }, { "MOTION - Tin Raindrops", 11, 2, 0, 0 },
        { "MOTION - Velvet Mallet", 4, 0, 3, 0 }, { "MOTION - Tidal Glass", 12, 3, 0, 0 }, { "MOTION - Slow Lantern", 5, 0, 3, 0 },
        { "MOTION - Frozen Choir", 6, 10, 4, 0 }, { "MOTION - Orbit Silk", 15, 0, 4, 0 }, { "MOTION - Broken Escalator", 8, 0, 5, 2 },
        { "MOTION - Double Knock", 7, 0, 1, 3 }, { "MOTION - Clockwork Bloom", 12, 0, 2, 2 }, { "MOTION - Folding Steps", 13, 0, 1, 4 },
    };
    int rhythmicLfoRoutes = 0;
    for (int n = 0; n < 24; ++n)
    {
        const int index = 368 + n;
        const auto& p = at (index);
        const auto& row = rows[n];
        SCOPED_TRACE (row.name);
        EXPECT_STREQ (p.name, row.name);
        EXPECT_EQ (std::make_pair (p.waveA, p.waveB), std::make_pair (row.waveA, row.waveB));
        expectContour (p.lfoBreakpoints[0], row.contour);
        EXPECT_EQ (p.lfoBreakpoints[1], nullptr);
        EXPECT_EQ (p.lfoBreakpoints[2], nullptr);
        EXPECT_EQ (v (p, "lfo1Clock"), row.clock);
        // Only LFO 1 has preset 0; presets 2 and 3 are -1.
        EXPECT_EQ (std::vector<int> ({ p.lfo1Preset, p.lfo2Preset, p.lfo3Preset }), std::vector<int> ({ 0, -1, -1 }));
        EXPECT_FALSE (p.hasSequence);
        EXPECT_FALSE (p.hasCustomLfo);
        EXPECT_EQ (p.sequence, (std::array<float, 32> {}));
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> {}));
        expectMotionRoutes (p);
        EXPECT_EQ (std::make_pair (v (p, "env1LoopStart"), v (p, "env1LoopEnd")), std::make_pair (0.1f, 0.9f));
        EXPECT_STREQ (p.description, "Editable LFO 1 motion. Macro 1: table scan. Macro 2: fold. Wheel: phase modulation. Pressure: bend. Pads bloom on held chords; plucks suit short notes; rhythmic sounds follow host tempo.");
        EXPECT_EQ (v (p, "gain"), motionGains[12 + n]);

        // The contour sweeps A's table through route 1's default source and destination.
        EXPECT_TRUE (v (p, "aScan") >= 0.1f && v (p, "aScan") <= 0.67f);
        EXPECT_EQ (std::make_pair (v (p, "src1"), v (p, "dst1")), std::make_pair (1.0f, 0.0f));
        EXPECT_TRUE (v (p, "depth1") >= 0.08f && v (p, "depth1") <= 0.36f);

        // Only these four recipes use unison. Two fall in the pad range 384-387, at its two ends.
        const bool unison = index == 371 || index == 376 || index == 384 || index == 387;
        EXPECT_EQ (v (p, "unisonVoices"), unison ? 1.0f : 0.0f);
        // Factory 380-383 must have pluck envelopes and 384-387 pad envelopes.
        if (index >= 380 && index <= 383)
        {
            EXPECT_LE (v (p, "sustain"), 0.05f) << "plucks";
            EXPECT_LE (v (p, "decay"), 0.8f);
        }
        if (index >= 384 && index <= 387)
        {
            EXPECT_GE (v (p, "attack"), 0.8f) << "pads";
            EXPECT_GE (v (p, "release"), 1.6f);
        }
        // Among 388-391, a recipe whose second route takes source 1 must target 17 or 4. Exactly
        // three of the four do.
        if (index >= 388 && v (p, "src2") == 1.0f)
        {
            EXPECT_TRUE (v (p, "dst2") == 17.0f || v (p, "dst2") == 4.0f);
            ++rhythmicLfoRoutes;
        }
    }
    EXPECT_EQ (rhythmicLfoRoutes, 3);

    // Telling rows, every value that differs from the row template.
    struct Told
    {
        int index;
        std::vector<std::pair<const char*, float>> values;
    };
    // For these three recipes every parameter is checked. The expected values start from the
    // defaults, then add the listed values, the shared routes, the Env 1 loop points and the gain.
    // Anything else the recipe changed fails the test.
    const Told told[] {
        { 368, { { "aScan", 0.28f }, { "aBend", 0.3f }, { "aPD", 0.22f }, { "sub", 0.18f }, { "modDecay", 0.21f }, { "depth1", 0.28f }, { "depth2", 0.14f }, { "lfo1Clock", 4 } } },
        { 384, { { "aScan", 0.3f }, { "bScan", 0.2f }, { "bLevel", 0.18f }, { "attack", 0.8f }, { "decay", 1.2f }, { "sustain", 0.85f }, { "release", 1.6f },
                 { "lfoRate", 0.09f }, { "depth1", 0.22f }, { "unisonVoices", 1 }, { "unisonDetune", 7 }, { "unisonSpread", 0.7f } } },
        { 389, { { "aScan", 0.28f }, { "aFold", 1.1f }, { "sub", 0.12f }, { "modAttack", 0.08f }, { "modDecay", 0.28f }, { "depth1", 0.26f }, { "src2", 1 },
                 { "dst2", 4 }, { "depth2", 0.17f }, { "src3", 2 }, { "dst3", 1 }, { "depth3", 0.12f }, { "env1Loop", 1 }, { "lfo1Clock", 3 } } },
    };
    for (const auto& t : told)
    {
        auto expected = tesk::defaultParameterValues();
        for (const auto& [id, x] : t.values)
            expected[(size_t) tesk::paramIndex (id)] = x;
        const std::vector<float> routes { 11, 0, 0.2f, 12, 4, 0.13f, 9, 12, 0.08f, 10, 1, 0.12f };
        for (int i = 63; i <= 74; ++i)
            expected[(size_t) i] = routes[(size_t) (i - 63)];
        expected[(size_t) tesk::paramIndex ("env1LoopStart")] = 0.1f;
        expected[(size_t) tesk::paramIndex ("env1LoopEnd")] = 0.9f;
        // factoryIndex - 356 lands on the recipe half of motionGains: 384 reads entry 28, which is
        // 12 + 16.
        expected[43] = motionGains[t.index - 356];
        EXPECT_EQ (at (t.index).values, expected) << at (t.index).name;
    }
}
