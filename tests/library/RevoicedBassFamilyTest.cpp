/*
 * Checks the revoiced bass family. revoicedBassRows restates each of the 20 designs' table rows:
 * names, waves, LFO presets, macro destinations, setting and step counts, and added gain. Each row
 * is compared against both revoicedBassDesigns and the patch appendRevoicedBass builds from it. A
 * second test checks three fully given sounds in the finished factory library exactly, curated
 * gain included. A third feeds revoicedBass a probe design to check that macro routes win over
 * settings and that a zero-length sequence is still stored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/FactoryFamilies.h"
#include "library/FactoryLibrary.h"
#include "library/RevoicedBassDesigns.h"

#include "PatchReaders.h"

namespace
{
using librarytest::entry;
using librarytest::v;
using tesk::FactoryPatch;

struct RevoicedBassRow
{
    const char* name;
    const char* category;
    // settings is the number of non-null setting pairs and steps the design's sequenceLength.
    // macro1 and macro2 are the values expected in dst11 and dst12.
    int waveA, waveB, lfo1, lfo2, macro1, macro2, settings, steps;
    float gainAddedDb;
};

// Row n is factory 66 + n, the offset the given-sounds test relies on when it subtracts 66.
const RevoicedBassRow revoicedBassRows[20] {
    { "SUB - Floor Pressure", "Bass / Character", 0, 0, 0, 0, 1, 4, 6, 0, 6.480617f },
    { "808 - Pitch Drop", "Bass / Character", 0, 0, 0, 0, 4, 12, 11, 0, 12.983747f },
    { "REESE - Beating Saws", "Bass / Character", 0, 0, 0, 0, 2, 8, 10, 0, 6.529155f },
    { "SYNC - Rubber Mouth", "Bass / Character", 0, 0, 0, 0, 3, 5, 11, 0, 14.368622f },
    { "VOWEL - Talking Throat", "Bass / Character", 2, 0, 4, 1, 0, 12, 12, 0, 9.987766f },
    { "FM - Rusted Wire", "Bass / Character", 0, 0, 0, 0, 13, 14, 11, 0, 4.262595f },
    { "RING - Broken Droid", "Bass / Character", 0, 4, 3, 0, 11, 12, 12, 0, 15.800374f },
    { "PLUCK - Wood Knock", "Bass / Character", 1, 0, 0, 0, 0, 4, 11, 0, 10.851054f },
    { "DRONE - Undertow", "Bass / Character", 5, 1, 0, 1, 2, 11, 16, 0, 8.122535f },
    { "PULSE - Square Chopper", "Bass / Character", 0, 0, 5, 0, 2, 3, 8, 0, 3.050944f },
    { "NOISE - Sandblaster", "Bass / Character", 4, 0, 0, 0, 4, 20, 11, 0, 19.416325f },
    { "FOLD - Torn Cone", "Bass / Character", 0, 0, 1, 0, 5, 3, 9, 0, 7.318974f },
    { "SEQ - Octave Stairs", "Bass / Performance", 5, 0, 0, 0, 3, 4, 10, 8, 3.929647f },
    { "SEQ - Ratchet Teeth", "Bass / Performance", 4, 0, 0, 0, 3, 4, 15, 16, 9.171392f },
    { "GLIDE - Elastic Sub", "Bass / Performance", 0, 0, 0, 0, 1, 4, 10, 0, 7.087389f },
    { "SEQ - Call Response", "Bass / Performance", 2, 4, 0, 0, 0, 6, 20, 8, 10.385983f },
    { "SHOT - Laser Kick", "Bass / Performance", 0, 0, 6, 0, 4, 13, 17, 0, 14.15419f },
    { "SEQ - Minor Machine", "Bass / Performance", 3, 0, 0, 0, 12, 13, 16, 16, 9.458284f },
    { "FREE - Orbiting Reed", "Bass / Performance", 5, 1, 0, 1, 2, 11, 19, 0, 7.698734f },
    { "TOUCH - Pressure Beast", "Bass / Performance", 2, 0, 0, 0, 3, 4, 16, 0, 10.752088f },
};

// Entries with a null id are unused slots and are not counted.
int countSettings (const tesk::RevoicedBassDesign& design)
{
    int n = 0;
    for (const auto& s : design.settings)
        n += s.id != nullptr ? 1 : 0;
    return n;
}

// Macro route 11 takes source 11 at depth 0.25, and route 12 takes source 12 at depth 0.2; only
// the destinations vary by row.
void expectMacroRoutes (const FactoryPatch& p, float macro1Destination, float macro2Destination)
{
    EXPECT_EQ (v (p, "src11"), 11.0f);
    EXPECT_EQ (v (p, "dst11"), macro1Destination);
    EXPECT_EQ (v (p, "depth11"), 0.25f);
    EXPECT_EQ (v (p, "src12"), 12.0f);
    EXPECT_EQ (v (p, "dst12"), macro2Destination);
    EXPECT_EQ (v (p, "depth12"), 0.2f);
}
} // namespace

TEST (RevoicedBassFamily, EveryDesignKeepsItsTableRowAndBuildRules)
{
    // Starting from an empty list makes built[n] the patch of design n.
    tesk::FactoryList built;
    tesk::appendRevoicedBass (built);
    ASSERT_EQ (built.size(), 20u);

    for (int n = 0; n < 20; ++n)
    {
        const auto& row = revoicedBassRows[n];
        const auto& design = tesk::revoicedBassDesigns[(size_t) n];
        const auto& p = built[(size_t) n];
        SCOPED_TRACE (row.name);
        EXPECT_STREQ (p.name, row.name);
        EXPECT_STREQ (p.category, row.category);
        EXPECT_EQ (std::make_pair (p.waveA, p.waveB), std::make_pair (row.waveA, row.waveB));
        EXPECT_EQ (std::make_pair (p.lfo1Preset, p.lfo2Preset), std::make_pair (row.lfo1, row.lfo2));
        // Every row expects LFO 3 preset 0.
        EXPECT_EQ (p.lfo3Preset, 0) << "not derived from the index";
        EXPECT_EQ (countSettings (design), row.settings);
        EXPECT_EQ (design.sequenceLength, row.steps);
        EXPECT_EQ (tesk::revoicedGainsDb[(size_t) n], row.gainAddedDb);
        expectMacroRoutes (p, (float) row.macro1, (float) row.macro2);

        // Only the parameters a revoiced list may hold, never the output gain or the macro routes.
        for (const auto& s : design.settings)
        {
            if (s.id == nullptr)
                continue;
            const int index = tesk::paramIndex (s.id);
            // An id must resolve inside 0-93, and to neither index 43 (gain) nor 69-74 (the macro
            // route values). An id paramIndex maps to a negative index fails here too.
            EXPECT_TRUE (index >= 0 && index < 94 && index != 43 && (index < 69 || index > 74)) << s.id;
        }
        EXPECT_EQ (v (p, "gain"), -20.0f) << "the gain is added by the library build";

        ASSERT_TRUE (p.hasSequence);
        // Every design stores a sequence. Steps past the row's length must be zero.
        for (int k = 0; k < 32; ++k)
            EXPECT_EQ (p.sequence[(size_t) k], k < row.steps ? design.steps[(size_t) k] : 0.0f) << "step " << k;
        EXPECT_FALSE (p.hasCustomLfo);
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> {}));
        for (const auto& contour : p.lfoBreakpoints)
            EXPECT_EQ (contour, nullptr);

        // A description addresses the player and says what the macros do ("SHOT - Laser Kick" keeps its
        // given text, which tells how to trigger it instead).
        const std::string description = p.description;
        // Index 16 is "SHOT - Laser Kick".
        if (n != 16)
        {
            EXPECT_NE (description.find ("Macro"), std::string::npos);
        }
        EXPECT_EQ (description.back(), '.');
    }
}

TEST (RevoicedBassFamily, TheFullyGivenSoundsAreExactAndGainedByTheBuild)
{
    struct Given
    {
        int factoryIndex;
        const char* description;
        std::vector<std::pair<const char*, float>> settings;
        std::vector<float> steps;
    };
    // Factory 66, 78 and 82 are rows 0, 12 and 16.
    const Given given[] {
        { 66, "Clean low end. Hold notes; Macro 1 bends the sine, Macro 2 adds fold.",
          { { "aLevel", 0.7f }, { "sub", 0.15f }, { "attack", 0.012f }, { "decay", 0.4f }, { "sustain", 0.9f }, { "release", 0.22f } }, {} },
        { 78, "An eight-step pitch pattern. Hold a note; Macro 1 adds sync and Macro 2 adds fold.",
          { { "voiceMode", 2 }, { "glide", 0.08f }, { "aScan", 0.2f }, { "seqSteps", 8 }, { "seqClock", 5 }, { "seqQuant", 1 }, { "sustain", 0.8f },
            { "src1", 13 }, { "dst1", 15 }, { "depth1", 0.25f } },
          { 0, 1, 0, 0.5f, 0, 1, 0.25f, 0.5833333f } },
        { 82, "A quick pitch dive with a one-shot phase sweep. Trigger separate short notes for laser kicks.",
          { { "voiceMode", 1 }, { "aLevel", 0.75f }, { "aFold", 0.4f }, { "attack", 0.001f }, { "decay", 0.2f }, { "sustain", 0 }, { "release", 0.06f },
            { "src2", 14 }, { "dst2", 15 }, { "depth2", 0.8f }, { "mod2Attack", 0.001f }, { "mod2Decay", 0.038f }, { "lfo1Mode", 3 }, { "lfoRate", 8 },
            { "src1", 1 }, { "dst1", 12 }, { "depth1", 0.18f } },
          {} },
    };
    for (const auto& g : given)
    {
        const auto& p = entry (g.factoryIndex);
        const auto& row = revoicedBassRows[g.factoryIndex - 66];
        SCOPED_TRACE (p.name);
        EXPECT_STREQ (p.description, g.description);
        // Starting from the defaults means any parameter a sound does not list must keep its
        // default value.
        auto expected = tesk::defaultParameterValues();
        for (const auto& [id, v] : g.settings)
            expected[(size_t) tesk::paramIndex (id)] = v;
        const std::pair<const char*, float> macros[] { { "src11", 11 }, { "dst11", (float) row.macro1 }, { "depth11", 0.25f },
                                                       { "src12", 12 }, { "dst12", (float) row.macro2 }, { "depth12", 0.2f } };
        for (const auto& [id, v] : macros)
            expected[(size_t) tesk::paramIndex (id)] = v;
        // The build adds the family's gain to the blank -20 dB; curation later fixes the gains it lists
        // (66 among these three).
        expected[43] = tesk::curatedFactoryGain (g.factoryIndex, -20.0f + row.gainAddedDb);
        // Every parameter is compared, and its id is printed on a mismatch.
        for (int i = 0; i < tesk::numParams; ++i)
            EXPECT_EQ (p.values[(size_t) i], expected[(size_t) i]) << tesk::specs[(size_t) i].id;
        for (size_t k = 0; k < 32; ++k)
            EXPECT_EQ (p.sequence[k], k < g.steps.size() ? g.steps[k] : 0.0f) << "step " << k;
    }
    // Row 0 worked through: -20 + 6.480617 = -13.519383.
    EXPECT_NEAR (-20.0f + tesk::revoicedGainsDb[0], -13.519383f, 1e-5f);
    EXPECT_NEAR (v (entry (78), "gain"), -20.0f + 3.929647f, 1e-5f);
    EXPECT_NE (v (entry (66), "gain"), -20.0f + tesk::revoicedGainsDb[0]) << "66 is one of the curated gains";
}

TEST (RevoicedBassFamily, MacroRoutesWinOverSettingsAndEmptyStepListsStillStore)
{
    // A probe design lists macro route ids among its settings, sets aScan twice and stores no
    // steps.
    tesk::RevoicedBassDesign design {};
    design.category = "Bass / Character";
    design.name = "probe";
    design.description = "";
    design.settings[0] = { "src11", 3.0f };
    design.settings[1] = { "dst12", 20.0f };
    design.settings[2] = { "depth11", -1.0f };
    design.settings[3] = { "aScan", 0.4f };
    design.settings[4] = { "aScan", 0.6f }; // a later pair wins
    design.macro1Destination = 5;
    design.macro2Destination = 13;
    design.sequenceLength = 0;

    const auto p = tesk::revoicedBass (design);
    // The routes still come out as 11/5/0.25 and 12/13/0.2 despite src11 = 3, dst12 = 20 and
    // depth11 = -1 among the settings, so the build writes the macro routes after the settings.
    expectMacroRoutes (p, 5.0f, 13.0f);
    EXPECT_EQ (v (p, "aScan"), 0.6f);
    EXPECT_TRUE (p.hasSequence);
    EXPECT_EQ (p.sequence, (std::array<float, 32> {}));
    EXPECT_EQ (p.lfo3Preset, 0);

    // Appending keeps the existing entries: the three blank patches stay and the first revoiced
    // sound lands at index 3.
    tesk::FactoryList list (3, tesk::blankPatch());
    tesk::appendRevoicedBass (list);
    EXPECT_EQ (list.size(), 23u);
    EXPECT_STREQ (list[3].name, "SUB - Floor Pressure");
}
