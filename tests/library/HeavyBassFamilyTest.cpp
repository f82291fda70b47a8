/*
 * Checks the 26 heavy-bass sounds, factory indices 392 to 417, in three passes. The first test
 * compares each library entry with its row in heavyBassRows: name, waves, gain, the three
 * hand-drawn LFO shapes rebuilt by drawing(), the sequencer steps and the assembled description.
 * The second test checks rules every sound shares: the route layout, envelope, levels, unison, LFO
 * clocks and enabled extra oscillators. The third test rebuilds the whole parameter record of
 * three sounds from startingValues() plus listed overrides. All lookups go through heavy(), so
 * every index used here is a factory index, not a library position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "library/FactoryLibrary.h"

#include "LibraryTestSupport.h"
#include "PatchReaders.h"

namespace
{
using librarytest::v;
using tesk::FactoryPatch;

// Factory numbering starts at 6, so factory index 392 reads library position 386.
const FactoryPatch& heavy (int factoryIndex)
{
    return tesk::factoryLibrary().at ((size_t) (factoryIndex - 6));
}

using librarytest::twoPi;

/** Drawing by letter: s sine, t triangle, f falling ramp, r rising ramp, 2 two partials, 8 eight steps. */
float drawing (char kind, int k)
{
    // p runs from 0 to 31/32 and never reaches 1, so each drawing covers one cycle without
    // repeating its first point. At k = 8, p = 0.25: sine 1, triangle 0, falling 0.5, rising -0.5.
    const double p = k / 32.0;
    // Each of the eight steps is held for four points, chosen by k / 4. For example, k = 13 picks
    // steps[3], which is 1.
    const float steps[8] { -1, 0.7f, -0.4f, 1, -0.8f, 0.2f, 0.8f, -0.3f };
    switch (kind)
    {
        case 's': return (float) std::sin (twoPi * p);
        // The triangle starts at -1 for p = 0, peaks at 1 for p = 0.5 and falls back toward -1.
        case 't': return (float) (1 - 4 * std::abs (p - 0.5));
        case 'f': return (float) (1 - 2 * p);
        case 'r': return (float) (2 * p - 1);
        case '2': return (float) (0.65 * std::sin (twoPi * p) + 0.35 * std::sin (2 * twoPi * p));
        // Covers '8' and any letter not listed above.
        default: return steps[k / 4];
    }
}

// One expected entry. a and b are waveA and waveB, c and d are the first two extraWaves, and the
// three drawing letters are decoded by drawing(). character and the macro names are spliced into
// the expected description.
struct HeavyBassRow
{
    const char* name;
    int a, b, c, d;
    const char* drawings; // LFO 1, 2, 3
    float gainDb;
    const char* character;
    const char* macro1;
    const char* macro2;
};

// Rows are in factory order, so row n describes index 392 + n; for example, row 9, "Brake Dust",
// is index 401.
const HeavyBassRow heavyBassRows[26] {
    { "Load Bearing", 200, 0, 0, 0, "stf", -14.57002f, "sustained wall / chesty", "Stress", "Edge" },
    { "Arc Slab", 4, 3, 0, 0, "stf", -17.04697f, "bright ripping wall", "Rip", "Alloy" },
    { "Undertow", 1, 200, 0, 0, "stf", -15.85575f, "dark sustained pressure", "Grind", "Open" },
    { "Kiln", 203, 0, 3, 0, "stf", -14.4184f, "slow evolving wall", "Heat", "Tension" },
    { "Gullet", 201, 0, 0, 0, "tsf", -10.97531f, "growl / vowel", "Vowel", "Snarl" },
    { "Airlock", 201, 10, 0, 0, "2sf", -11.08493f, "chesty double vowel", "Speak", "Growl" },
    { "Low Speech", 0, 201, 0, 0, "stf", -14.15166f, "envelope talking", "Mouth", "Grain" },
    { "Lathe", 3, 0, 0, 0, "stf", -13.72484f, "metallic / rotating", "Tool", "Hollow" },
    { "Relay Chatter", 11, 7, 0, 0, "8tf", -9.70205f, "machine / rhythmic", "Cut", "metallic position" },
    { "Brake Dust", 203, 3, 0, 0, "stf", -12.83515f, "metallic scrape", "Abrasion", "Body" },
    { "Stamping Ground", 0, 11, 200, 0, "stf", -13.91294f, "machine / harmonic clang", "Steel", "Impact" },
    { "Split Rail", 202, 201, 0, 0, "stf", -5.52921f, "distorted vowel reese", "saw position", "tear" },
    { "Sidewinder", 7, 202, 0, 0, "stf", -9.57643f, "neuro / phase counter-motion", "Twist", "Stress" },
    { "Crossgrain", 4, 203, 0, 0, "stf", -8.51928f, "wide tearing reese", "Splinter", "Metal" },
    { "Swing Weight", 0, 203, 0, 0, "tsf", -18.97722f, "quarter-note wobble", "Jaw", "Edge" },
    { "Three Point", 4, 1, 0, 0, "fts", -16.18518f, "triplet ripping wobble", "Open", "Rough" },
    { "Off Grid", 203, 0, 0, 0, "stf", -14.10548f, "syncopated machine bass", "Clench", "Curl" },
    { "Pile Driver", 200, 0, 0, 0, "stf", -12.71131f, "short / low-mid impact", "Knock", "Snap" },
    { "Rivet", 3, 0, 0, 0, "stf", -12.7509f, "short / metallic stab", "Clang", "Burr" },
    { "Jaw Set", 7, 1, 0, 0, "stf", -5.18464f, "short / hollow punch", "Bark", "Cavity" },
    { "Ballast", 200, 0, 0, 0, "stf", -17.04621f, "sub hybrid / legato", "Upper", "Weight" },
    { "Deep Circuit", 0, 0, 0, 0, "stf", -16.80909f, "sub hybrid / FM", "Charge", "Weight" },
    { "Shelf Break", 1, 201, 0, 0, "stf", -18.20553f, "sub hybrid / rhythmic", "Gravel", "Vowel" },
    { "Double Bind", 201, 203, 1, 3, "stf", -11.69643f, "experimental / dual interaction", "Bind", "Rupture" },
    { "Stress Fracture", 11, 202, 0, 0, "rsf", -9.1477f, "experimental / ring tearing", "Split", "Texture" },
    { "Slow Rupture", 203, 201, 200, 0, "rtf", -14.65076f, "experimental / one-shot evolution", "Rip", "Voice" },
};

// These indices must have a sub level of zero, and their descriptions end with the mid-bass
// sentence instead of the audition range.
const std::set<int> midBassLayers { 401, 403, 405 };

/** The starting record every sound is built on. */
std::array<float, tesk::numParams> startingValues()
{
    // Begins from every spec's default and then overwrites the seven values the family shares. Any
    // parameter that a Given entry does not list must still equal this record.
    std::array<float, tesk::numParams> v {};
    for (int i = 0; i < tesk::numParams; ++i)
        v[(size_t) i] = tesk::specs[(size_t) i].defaultValue;
    const std::pair<const char*, float> start[] {
        { "gain", -20 }, { "attack", 0.004f }, { "decay", 0.24f }, { "sustain", 0.88f }, { "release", 0.09f }, { "aLevel", 0.72f }, { "voiceMode", 1 },
    };
    for (const auto& [id, x] : start)
        v[(size_t) tesk::paramIndex (id)] = x;
    return v;
}
} // namespace

// A failed ASSERT returns from the whole test, so a missing custom LFO or sequence on one entry
// skips every later entry.
TEST (HeavyBassFamily, EntriesFollowTheFamilyTable)
{
    for (int n = 0; n < 26; ++n)
    {
        const int index = 392 + n;
        const auto& p = heavy (index);
        const auto& row = heavyBassRows[n];
        SCOPED_TRACE (row.name);
        EXPECT_STREQ (p.name, row.name);
        EXPECT_EQ (p.waveA, row.a);
        EXPECT_EQ (p.waveB, row.b);
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> { row.c, row.d, 0, 0 }));
        // Exact float equality: the stored gain must match the row bit for bit.
        EXPECT_EQ (v (p, "gain"), row.gainDb) << "no curated gain reaches this family";
        // Only LFO 1 names a preset; LFO 2 and LFO 3 use -1 and rely on the drawn shapes instead.
        EXPECT_EQ (p.lfo1Preset, 0);
        EXPECT_EQ (p.lfo2Preset, -1);
        EXPECT_EQ (p.lfo3Preset, -1);
        for (const auto& contour : p.lfoBreakpoints)
            EXPECT_EQ (contour, nullptr);

        ASSERT_TRUE (p.hasCustomLfo);
        for (int lfo = 0; lfo < 3; ++lfo)
            for (int k = 0; k < 32; ++k)
                ASSERT_EQ (p.lfoShapes[(size_t) lfo][(size_t) k], drawing (row.drawings[lfo], k)) << "LFO " << lfo + 1 << " point " << k;

        ASSERT_TRUE (p.hasSequence);
        // Only Off Grid, index 408, has nonzero steps: this eight-value pattern repeated over 32
        // steps. For example, step 9 expects offGrid[1], which is 0.7.
        const float offGrid[8] { -0.7f, 0.7f, -0.2f, -0.7f, 0.2f, -0.5f, 1, -0.15f };
        for (int k = 0; k < 32; ++k)
            EXPECT_EQ (p.sequence[(size_t) k], index == 408 ? offGrid[k % 8] : 0.0f) << "step " << k;

        // For index 401 the expected text is "Heavy bass: metallic scrape. Macro 1: Abrasion;
        // Macro 2: Body. Mid-bass layer; add a separate sub."
        const std::string tail = midBassLayers.count (index) ? "Mid-bass layer; add a separate sub." : "Self-contained bass; audition MIDI 28-52.";
        EXPECT_EQ (std::string (p.description),
                   std::string ("Heavy bass: ") + row.character + ". Macro 1: " + row.macro1 + "; Macro 2: " + row.macro2 + ". " + tail);
    }
}

TEST (HeavyBassFamily, EverySoundKeepsTheFamilyRules)
{
    for (int index = 392; index <= 417; ++index)
    {
        const auto& p = heavy (index);
        SCOPED_TRACE (p.name);

        // Routes: slot 1 in use by LFO 1, the mod envelope, LFO 2 or the sequencer; the last two in use are
        // Macro 1 then Macro 2, in slots 2-3, 3-4 or 4-5.
        std::array<float, 12> sources {};
        // last is the highest slot with a nonzero source, so an empty slot below it does not
        // shorten the count.
        int last = 0;
        for (int slot = 1; slot <= 12; ++slot)
        {
            // slotParams gives each slot's source parameter; its depth sits two parameters further
            // on, which the depth loop below reads.
            sources[(size_t) slot - 1] = p.values[(size_t) tesk::slotParams[(size_t) slot - 1]];
            if (sources[(size_t) slot - 1] != 0.0f)
                last = slot;
        }
        EXPECT_TRUE (sources[0] == 1 || sources[0] == 2 || sources[0] == 5 || sources[0] == 13) << "route 1 source " << sources[0];
        // With last between 3 and 5, the macros take the two slots ending at last. For example,
        // last = 5 requires source 11 in slot 4 and source 12 in slot 5.
        ASSERT_TRUE (last >= 3 && last <= 5) << "last route in use " << last;
        EXPECT_EQ (sources[(size_t) last - 2], 11.0f);
        EXPECT_EQ (sources[(size_t) last - 1], 12.0f);
        // Every slot up to last needs a nonzero depth, including a slot whose source is 0.
        for (int slot = 1; slot <= last; ++slot)
            EXPECT_NE (p.values[(size_t) tesk::slotParams[(size_t) slot - 1] + 2], 0.0f) << "route " << slot << " has no depth";

        // Only Ballast, index 412, switches to voice mode 2 and adds glide.
        EXPECT_EQ (v (p, "voiceMode"), index == 412 ? 2.0f : 1.0f);
        EXPECT_EQ (v (p, "glide"), index == 412 ? 0.11f : 0.0f);

        struct Envelope
        {
            float decay, sustain, release;
        };
        // Only the three short sounds, 409 to 411, move decay, sustain and release away from
        // startingValues' 0.24, 0.88 and 0.09. Rivet drops sustain to zero.
        const Envelope envelope = index == 409 ? Envelope { 0.19f, 0.08f, 0.045f }
                                : index == 410 ? Envelope { 0.13f, 0.0f, 0.055f }
                                : index == 411 ? Envelope { 0.31f, 0.19f, 0.06f }
                                               : Envelope { 0.24f, 0.88f, 0.09f };
        EXPECT_EQ (v (p, "attack"), 0.004f);
        EXPECT_EQ (v (p, "decay"), envelope.decay);
        EXPECT_EQ (v (p, "sustain"), envelope.sustain);
        EXPECT_EQ (v (p, "release"), envelope.release);

        // Undertow (394) and Low Speech (398) silence oscillator A, which triggers the route and
        // bLevel checks below.
        const float aLevel = index == 394 || index == 398 ? 0.0f : index == 412 ? 0.44f : index == 413 ? 0.48f : index == 414 ? 0.5f : 0.72f;
        EXPECT_EQ (v (p, "aLevel"), aLevel);
        if (aLevel == 0.0f)
        {
            EXPECT_EQ (v (p, "route"), 1.0f) << "a silent A modulates B";
            EXPECT_EQ (v (p, "bLevel"), index == 394 ? 0.78f : 0.8f);
        }
        // -1 marks sounds whose exact sub level is not pinned; the next check still constrains
        // their sign.
        const float sub = index == 412 ? 0.55f : index == 413 ? 0.45f : index == 414 ? 0.48f : -1.0f;
        if (sub >= 0.0f)
        {
            EXPECT_EQ (v (p, "sub"), sub);
        }
        // Holds for every index: sub is positive exactly when the sound is not a mid-bass layer.
        EXPECT_EQ (v (p, "sub") > 0.0f, ! midBassLayers.count (index));

        const float unison = index == 403 ? 1.0f : index == 405 ? 2.0f : 0.0f;
        EXPECT_EQ (v (p, "unisonVoices"), unison);
        if (index == 403)
        {
            EXPECT_EQ (std::pair (v (p, "unisonDetune"), v (p, "unisonSpread")), std::pair (10.0f, 0.24f));
        }
        if (index == 405)
        {
            EXPECT_EQ (std::pair (v (p, "unisonDetune"), v (p, "unisonSpread")), std::pair (5.0f, 0.3f));
        }

        // Any index not named here must have lfo1Clock 0.
        const float clock = index == 396 || index == 406 ? 4 : index == 397 ? 5 : index == 400 ? 8 : index == 407 ? 7 : index == 414 ? 3 : index == 416 ? 2 : 0;
        EXPECT_EQ (v (p, "lfo1Clock"), clock);
        EXPECT_EQ (v (p, "lfo2Clock"), index == 397 ? 3.0f : 0.0f);
        EXPECT_EQ (v (p, "lfo1Phase"), index == 406 ? 0.25f : 0.0f);
        EXPECT_EQ (v (p, "lfo1Mode"), index == 395 || index == 404 || index == 405 ? 1.0f : index == 417 ? 3.0f : 0.0f);

        // Kiln (395) and Double Bind (415) are enabled but fall through to an expected cLevel of
        // 0.
        const std::set<int> withC { 395, 402, 413, 415, 417 };
        EXPECT_EQ (v (p, "cEnabled"), withC.count (index) ? 1.0f : 0.0f);
        EXPECT_EQ (v (p, "dEnabled"), index == 415 ? 1.0f : 0.0f);
        EXPECT_EQ (v (p, "eEnabled") + v (p, "fEnabled"), 0.0f);
        if (withC.count (index))
        {
            const float cLevel = index == 402 ? 0.22f : index == 413 ? 0.16f : index == 417 ? 0.15f : 0.0f;
            EXPECT_EQ (v (p, "cLevel"), cLevel);
        }
    }

    // Kiln alone is also checked for A's modulation source and extra FM amount, after the loop.
    const auto& kiln = heavy (395);
    EXPECT_EQ (v (kiln, "aModSource"), 1.0f);
    EXPECT_EQ (v (kiln, "aExtraFM"), 0.42f);
}

TEST (HeavyBassFamily, TheFullyGivenSoundsAreExact)
{
    struct Given
    {
        int index;
        std::vector<std::pair<const char*, float>> values;
    };
    const Given given[] {
        { 392, { { "aBend", 0.28f }, { "aFold", 1.65f }, { "bTune", 12 }, { "pm", 0.16f }, { "sub", 0.2f }, { "src1", 2 }, { "dst1", 4 }, { "depth1", 0.16f },
                 { "src2", 11 }, { "dst2", 12 }, { "depth2", 0.16f }, { "src3", 12 }, { "depth3", 0.46f }, { "gain", -14.57002f } } },
        { 408, { { "aScan", 0.27f }, { "aFold", 0.8f }, { "sub", 0.15f }, { "src1", 13 }, { "depth1", 0.38f }, { "src2", 13 }, { "dst2", 4 }, { "depth2", 0.18f },
                 { "src3", 13 }, { "dst3", 17 }, { "depth3", 0.16f }, { "src4", 11 }, { "dst4", 12 }, { "depth4", 0.2f }, { "gain", -14.10548f },
                 { "src5", 12 }, { "dst5", 1 }, { "depth5", 0.45f }, { "seqSteps", 8 }, { "seqSmooth", 0.024f }, { "seqSwing", 0.19f } } },
        { 415, { { "aScan", 0.18f }, { "bScan", 0.46f }, { "bLevel", 0.2f }, { "sub", 0.14f }, { "lfoRate", 0.28f }, { "depth1", 0.15f }, { "src2", 5 },
                 { "dst2", 0 }, { "depth2", 0.17f }, { "src3", 14 }, { "depth3", 0.14f }, { "src4", 11 }, { "depth4", 0.32f }, { "gain", -11.69643f },
                 { "src5", 12 }, { "depth5", 0.28f }, { "cTune", 7 }, { "cLevel", 0 }, { "cEnabled", 1 }, { "dTune", 24 }, { "dLevel", 0 },
                 { "dEnabled", 1 }, { "aModSource", 1 }, { "bModSource", 2 }, { "aExtraPM", 0.23f }, { "bExtraFM", 0.55f }, { "depthDst2", 4 },
                 { "depthDst3", 1 }, { "depthDst4", 1 }, { "depthDst5", 4 } } },
    };
    for (const auto& g : given)
    {
        // Each expected record is startingValues() plus the overrides, so a sound that changes a
        // parameter not listed here fails.
        auto expected = startingValues();
        for (const auto& [id, v] : g.values)
            expected[(size_t) tesk::paramIndex (id)] = v;
        const auto& p = heavy (g.index);
        // Compares all numParams values and names the spec id on a mismatch.
        for (int i = 0; i < tesk::numParams; ++i)
            EXPECT_EQ (p.values[(size_t) i], expected[(size_t) i]) << p.name << " " << tesk::specs[(size_t) i].id;
    }

    // "Double Bind" drives the interaction amounts: its Macro 1 raises A's extra PM, Macro 2 B's extra FM.
    const auto& bind = heavy (415);
    // Routes 4 and 5 carry Macro 1 and Macro 2 (sources 11 and 12 in the given list), so these two
    // checks tie each macro to one interaction amount.
    EXPECT_EQ (tesk::routeTarget (bind.values, 4), tesk::paramIndex ("aExtraPM"));
    EXPECT_EQ (tesk::routeTarget (bind.values, 5), tesk::paramIndex ("bExtraFM"));
}
