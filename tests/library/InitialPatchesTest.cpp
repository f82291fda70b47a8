/*
 * Checks the 60 initial designs, factory indices 6 to 65. Each design must be blankPatch() with 4
 * to 10 changed parameters, all from the designable set, plus a category chosen by index range and
 * a base gain chosen by name or category. The library entry at the same position must add a gain
 * trim within a fixed span. Three designs are then rebuilt exactly from blankPatch() plus their
 * listed settings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/FactoryFamilies.h"
#include "library/FactoryLibrary.h"

namespace
{
using tesk::FactoryPatch;

// Position i is factory index i + 6; for example, "Pulse Clavier" at position 44 is index 50.
const char* const initialNames[60] {
    "Round Foundation", "Rubber Thumb", "Folded Oak", "Square Root", "Reed Pressure", "Octave Engine", "Iron Cable",
    "Low Voltage", "Hollow Anchor", "Snapped String", "Talking Coil", "Tidal Fold", "Sawtooth Walker", "Tripwire",
    "Vowel Crusher", "Reverse Current", "Grit Pendulum", "Ratchet Jaw", "Deep Breather", "Liquid Metal", "Narrow Beam",
    "Sync Flare", "Copper Reed", "Singing Wire", "Folded Ribbon", "Formant Call", "Fifth Signal", "Chrome Whistle",
    "Oblique Pulse", "Two Way Beacon", "Glass Seed", "Thumb Piano", "Wire Harp", "Bamboo Tick", "Prism Drop",
    "Soft Rubber", "Needle Sync", "Paper Spring", "Hollow Pebble", "Vowel Droplet", "Soft Tines", "Reed Organ",
    "Hollow Chords", "Metal Tines", "Pulse Clavier", "Porcelain", "Vowel Keys", "Folding Piano", "Slow Tide",
    "Breathing Choir", "Glass Horizon", "Reed Cloud", "Folded Aurora", "Fifth Veil", "Amber Drift", "Distant Prism",
    "Clockwork Jaw", "Broken Compass", "Phase Creature", "Fractured Bell",
};

// Inclusive upper bounds: 6-15 Bass, 16-25 Bass / Motion, 26-35 Lead, 36-45 Pluck, 46-53 Keys,
// 54-61 Pad, 62-65 Experimental.
const char* builderCategory (int factoryIndex)
{
    if (factoryIndex <= 15) return "Bass";
    if (factoryIndex <= 25) return "Bass / Motion";
    if (factoryIndex <= 35) return "Lead";
    if (factoryIndex <= 45) return "Pluck";
    if (factoryIndex <= 53) return "Keys";
    if (factoryIndex <= 61) return "Pad";
    return "Experimental";
}

// Name checks come before category checks. So "Reed Organ" (index 47, Keys) gets -25 rather than
// -24, and "Fifth Signal" (index 32, Lead) gets -23 rather than -20.
float baseGainDb (const std::string& name, const std::string& category)
{
    if (name == "Fifth Signal") return -23.0f;
    if (name == "Reed Organ") return -25.0f;
    if (category == "Keys") return -24.0f;
    if (name == "Reed Cloud" || name == "Fifth Veil" || name == "Distant Prism") return -26.0f;
    if (category == "Pad") return -25.0f;
    if (category == "Experimental") return -23.0f;
    return -20.0f;
}

// The parameters an initial design may set: oscillator A, B's scan, pitch and level, the A/B interaction
// and sub, the amplitude envelope, the modulation envelope's attack and decay, LFO 1's rate, the
// destinations and depths of routes 1 and 2, and the output gain.
const std::set<int> designable { 0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 30, 32, 33, 35, 36, 43 };
} // namespace

TEST (InitialPatches, EachIsABlankPatchWithAHandfulOfSettings)
{
    const auto& initial = tesk::initialPatches();
    const auto blank = tesk::blankPatch();
    for (int i = 0; i < 60; ++i)
    {
        const auto& p = initial[(size_t) i];
        const int factoryIndex = i + 6;
        SCOPED_TRACE (initialNames[i]);
        EXPECT_STREQ (p.name, initialNames[i]);
        EXPECT_STREQ (p.category, builderCategory (factoryIndex));
        EXPECT_TRUE (p.waveA >= 0 && p.waveA <= 5);
        EXPECT_TRUE (p.waveB >= 0 && p.waveB <= 5);
        EXPECT_TRUE (p.lfo1Preset >= 0 && p.lfo1Preset <= 4);
        EXPECT_EQ (p.lfo2Preset, -1);
        EXPECT_EQ (p.lfo3Preset, -1);
        EXPECT_FALSE (p.hasSequence);
        EXPECT_FALSE (p.hasCustomLfo);
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> {}));
        EXPECT_STREQ (p.description, "");
        for (const auto& contour : p.lfoBreakpoints)
            EXPECT_EQ (contour, nullptr);

        // Counts only values that differ from blankPatch(). A gain equal to the blank's value is
        // not counted, and for Round Foundation that blank value must be -20.
        int settings = 0;
        for (int param = 0; param < tesk::numParams; ++param)
            if (p.values[(size_t) param] != blank.values[(size_t) param])
            {
                ++settings;
                EXPECT_TRUE (designable.count (param)) << "sets " << tesk::specs[(size_t) param].id;
            }
        EXPECT_GE (settings, 4);
        EXPECT_LE (settings, 10);
        // values[43] is the output gain that baseGainDb predicts.
        EXPECT_EQ (p.values[43], baseGainDb (p.name, p.category));

        // In the library the trim lies within the family's span.
        const float trim = tesk::factoryLibrary()[(size_t) i].values[43] - p.values[43];
        EXPECT_GE (trim, 1.3101f - 1e-5f);
        // The 1e-5 slack absorbs float rounding at the span's ends. Pulse Clavier sits on the
        // upper end: -24 + 16.1261 = -7.8739 dB.
        EXPECT_LE (trim, 16.1261f + 1e-5f);
    }
}

TEST (InitialPatches, TheFullyGivenDesignsAreExact)
{
    struct Expected
    {
        int factoryIndex;
        int waveA, waveB, lfo1;
        std::vector<std::pair<const char*, float>> settings;
        float trimDb;
    };
    // The settings list every changed parameter, so entry 6, which lists no gain, keeps the blank
    // gain. Entry 65 sets its Experimental -23 explicitly.
    const Expected designs[] {
        { 6, 0, 0, 0, { { "aScan", 0.08f }, { "sub", 0.18f }, { "decay", 0.18f }, { "sustain", 0.72f } }, 5.0347f },
        { 21, 0, 1, 0, { { "aTune", 12 }, { "aLevel", 0 }, { "bScan", 0.2f }, { "bLevel", 0.8f }, { "route", 1 }, { "pm", 0.8f }, { "lfoRate", 1.1f }, { "dst1", 11 }, { "depth1", 0.25f } }, 1.3101f },
        { 65, 3, 3, 0, { { "aScan", 0.55f }, { "bScan", 0.3f }, { "bTune", 13 }, { "pm", 0.8f }, { "ring", 0.35f }, { "decay", 2 }, { "sustain", 0 }, { "release", 1 }, { "gain", -23 } }, 11.3441f },
    };
    for (const auto& d : designs)
    {
        auto expected = tesk::blankPatch();
        for (const auto& [id, v] : d.settings)
            expected.values[(size_t) tesk::paramIndex (id)] = v;
        const auto& p = tesk::initialPatches()[(size_t) (d.factoryIndex - 6)];
        SCOPED_TRACE (p.name);
        EXPECT_EQ (p.values, expected.values);
        EXPECT_EQ (p.waveA, d.waveA);
        EXPECT_EQ (p.waveB, d.waveB);
        EXPECT_EQ (p.lfo1Preset, d.lfo1);
        // EXPECT_FLOAT_EQ allows a few units of float rounding when adding the trim.
        EXPECT_FLOAT_EQ (tesk::factoryLibrary()[(size_t) (d.factoryIndex - 6)].values[43], expected.values[43] + d.trimDb);
    }
    // "Pulse Clavier" takes the largest trim, from -24 to -7.8739 dB.
    EXPECT_NEAR (tesk::factoryLibrary()[44].values[43], -7.8739f, 1e-5f);
}
