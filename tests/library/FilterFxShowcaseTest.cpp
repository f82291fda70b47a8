/*
 * Pins the thirty-sound filter and effects family at factory numbers 418-447 to its design tables.
 * Each test fetches a sound through showcase, which maps a factory number to a library position by
 * subtracting 6. The first test walks showcaseRows, where -1 marks a unit that is off, and checks
 * switches, unit settings and values shared across the family. The second checks envelopes, voice
 * modes, the slot layout of modulation routes, that effect routes reach switched-on units (through
 * switchOf), and the form of each description. The third compares LFO drawings, sequence steps and
 * three fully listed sounds exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "library/FactoryCatalogue.h"
#include "library/FactoryLibrary.h"

#include "PatchReaders.h"

namespace
{
using librarytest::v;
using tesk::FactoryPatch;

const FactoryPatch& showcase (int factoryIndex)
{
    // at throws std::out_of_range for a number outside 6-447, so a wrong index fails the test
    // rather than reading past the library.
    return tesk::factoryLibrary().at ((size_t) (factoryIndex - 6));
}

std::vector<float> vs (const FactoryPatch& p, std::initializer_list<const char*> ids)
{
    // One value per id, in the given order, so a group of settings compares as a single vector and
    // a mismatch shows the whole group.
    std::vector<float> out;
    for (const char* id : ids)
        out.push_back (v (p, id));
    return out;
}

// Used only in the type, mode, clock, size and routing columns, where real settings are never -1.
constexpr float off = -1.0f;

/** One row of the family's two tables: filters (type, cutoff; -1 off), routing (-1 when not both on), then
    distortion (mode, drive, mix), modulation effect (mode, rate, depth, mix), delay (beats or seconds, feedback,
    ping-pong, mix) and reverb (size, decay, mix), each -1 when off. */
struct ShowcaseRow
{
    int index;
    const char* name;
    // Wavetable numbers for oscillators A and B, compared as a pair.
    int a, b;
    float gainDb;
    float f1Type, f1Cutoff, f2Type, f2Cutoff, routing;
    float distMode, distDrive, distMix;
    float fxMode, fxRate, fxDepth, fxMix;
    // A delayClock of 0 with a seconds value, such as Shunt's 0.047, is a free delay. The synced
    // rows all carry 0.08 there.
    float delayClock, delaySeconds, delayFeedback, delayPing, delayMix;
    float verbSize, verbDecay, verbMix;
};

// Filter types 0-5: LP12, LP24, HP12, HP24, BP, notch. Routing 0 serial, 1 parallel. Delay clocks: 1 eight
// beats, 2 four, 3 two, 4 one, 5 three quarters, 7 a third.
const ShowcaseRow showcaseRows[30] {
    { 418, "Pressure Vessel", 203, 3, -6.27943f, 1, 530, 4, 1100, 1, 0, 11, 0.42f, off, 0, 0, 0, off, 0, 0, 0, 0, off, 0, 0 },
    { 419, "Shunt", 4, 1, 0, 4, 1500, off, 0, off, 1, 13, 0.46f, off, 0, 0, 0, 0, 0.047f, 0.08f, 0, 0.08f, off, 0, 0 },
    { 420, "Cutwater", 0, 200, -10.7883f, 2, 38, 0, 650, 0, 2, 9, 0.36f, off, 0, 0, 0, off, 0, 0, 0, 0, off, 0, 0 },
    { 421, "Arc Fault", 11, 3, 0, 4, 480, 4, 1400, 1, 1, 10, 0.38f, 1, 0.22f, 0.35f, 0.1f, off, 0, 0, 0, 0, off, 0, 0 },
    { 422, "Black Plate", 202, 203, 0, 5, 920, 3, 115, 0, 0, 8, 0.3f, 0, 0.19f, 0.25f, 0.12f, off, 0, 0, 0, 0, off, 0, 0 },
    { 423, "Gravel Bed", 200, 0, -9.79426f, 1, 230, off, 0, off, 2, 10, 0.42f, off, 0, 0, 0, off, 0, 0, 0, 0, off, 0, 0 },
    { 424, "Slipstream", 0, 4, -4.40647f, 5, 1200, 0, 360, 1, off, 0, 0, 2, 0.13f, 0.35f, 0.12f, off, 0, 0, 0, 0, off, 0, 0 },
    { 425, "Night Shift", 202, 1, -8.00955f, off, 0, 1, 1350, off, 0, 5, 0.2f, 0, 0.21f, 0.3f, 0.15f, off, 0, 0, 0, 0, off, 0, 0 },
    { 426, "Voice Box", 201, 10, 0, 2, 230, 0, 950, 0, 0, 8, 0.3f, off, 0, 0, 0, off, 0, 0, 0, 0, off, 0, 0 },
    { 427, "Narrow Throat", 10, 7, 0, 4, 450, 4, 1650, 1, 2, 7, 0.35f, off, 0, 0, 0, off, 0, 0, 0, 0, off, 0, 0 },
    { 428, "Ratchet Strap", 203, 0, -4.88717f, 0, 850, 5, 2100, 0, 1, 7, 0.24f, 1, 0.6f, 0.25f, 0.09f, off, 0, 0, 0, 0, off, 0, 0 },
    { 429, "Idle Current", 7, 200, -8.18287f, off, 0, 0, 1100, off, off, 0, 0, 2, 0.22f, 0.35f, 0.24f, off, 0, 0, 0, 0, off, 0, 0 },
    { 430, "Camshaft", 1, 11, -7.45603f, 1, 420, 2, 1100, 1, 0, 9, 0.32f, off, 0, 0, 0, off, 0, 0, 0, 0, off, 0, 0 },
    { 431, "Deadblow", 1, 0, 0, off, 0, 4, 450, off, 0, 5, 0.2f, off, 0, 0, 0, 0, 0.09f, 0.13f, 0, 0.1f, off, 0, 0 },
    { 432, "Pilot Light", 4, 0, -6.28323f, 1, 1100, off, 0, off, 0, 5, 0.25f, off, 0, 0, 0, 0, 0.105f, 0.22f, 0, 0.12f, 0.35f, 1.2f, 0.07f },
    { 433, "Hot Wire", 3, 0, -0.75f, 4, 2200, off, 0, off, 1, 6, 0.25f, 1, 0.35f, 0.22f, 0.13f, off, 0, 0, 0, 0, off, 0, 0 },
    { 434, "Glass Cutter", 11, 0, -2.97807f, 0, 1000, 2, 1900, 1, off, 0, 0, off, 0, 0, 0, 5, 0.08f, 0.28f, 1, 0.17f, off, 0, 0 },
    { 435, "Pin Drop", 0, 3, -1.5f, 4, 900, 0, 3400, 0, off, 0, 0, off, 0, 0, 0, off, 0, 0, 0, 0, 0.4f, 1.6f, 0.12f },
    { 436, "Tension Wire", 1, 7, -3.0562f, off, 0, 1, 700, off, 2, 6, 0.22f, off, 0, 0, 0, 4, 0.08f, 0.26f, 1, 0.17f, off, 0, 0 },
    { 437, "Copper Felt", 0, 0, -7.87896f, 0, 700, off, 0, off, 0, 4, 0.17f, 0, 0.4f, 0.22f, 0.12f, off, 0, 0, 0, 0, 0.45f, 1.8f, 0.1f },
    { 438, "Reed Relay", 5, 0, -12.668f, 0, 550, 2, 2400, 1, off, 0, 0, 2, 0.3f, 0.25f, 0.1f, off, 0, 0, 0, 0, off, 0, 0 },
    { 439, "High Water", 8, 14, 0, 1, 1500, 2, 2400, 1, off, 0, 0, 0, 0.16f, 0.45f, 0.25f, off, 0, 0, 0, 0, 0.7f, 4.2f, 0.23f },
    { 440, "Linen Field", 1, 5, -1.09f, 5, 650, 0, 1500, 0, off, 0, 0, 2, 0.09f, 0.35f, 0.22f, 2, 0.08f, 0.3f, 1, 0.13f, 0.6f, 3.4f, 0.19f },
    { 441, "Halo Drift", 0, 9, -6, off, 0, 0, 1900, off, off, 0, 0, off, 0, 0, 0, off, 0, 0, 0, 0, 0.72f, 4.8f, 0.24f },
    { 442, "Cold Front", 10, 8, 0, 4, 700, 4, 2600, 1, off, 0, 0, off, 0, 0, 0, 3, 0.08f, 0.29f, 1, 0.15f, 0.65f, 3.9f, 0.22f },
    { 443, "Switch Matrix", 4, 0, -6.50019f, 1, 1150, off, 0, off, off, 0, 0, off, 0, 0, 0, 7, 0.08f, 0.26f, 1, 0.19f, off, 0, 0 },
    { 444, "Skipping Stone", 0, 7, -3.61186f, off, 0, 0, 900, off, off, 0, 0, off, 0, 0, 0, 5, 0.08f, 0.24f, 1, 0.2f, off, 0, 0 },
    { 445, "Clock Divider", 11, 1, 0, 2, 180, 4, 1450, 0, off, 0, 0, 1, 0.5f, 0.22f, 0.11f, 0, 0.15f, 0.22f, 0, 0.13f, off, 0, 0 },
    { 446, "Empty Platform", 13, 16, 0, 4, 800, 5, 2300, 1, off, 0, 0, 2, 0.08f, 0.3f, 0.23f, 1, 0.08f, 0.32f, 1, 0.12f, 0.8f, 6.2f, 0.3f },
    { 447, "Pressure Vent", 17, 0, 0, 3, 150, 4, 2200, 0, 1, 15, 0.24f, off, 0, 0, 0, off, 0, 0, 0, 0, 0.62f, 2.8f, 0.2f },
};

/** Which switch a filter-FX destination 1-20 needs. */
const char* switchOf (int fxDestination)
{
    // Ordered to match the group numbers computed below.
    static const char* const switches[] { "filter1On", "filter2On", "distOn", "modFxOn", "delayOn", "verbOn" };
    // Destinations 1-8 fall into two filter groups of four, and 9-20 into four effect groups of
    // three. For example, 5 gives (5 - 1) / 4 = 1, filter2On, and 17 gives 2 + (17 - 9) / 3 = 4,
    // delayOn.
    const int group = fxDestination <= 8 ? (fxDestination - 1) / 4 : 2 + (fxDestination - 9) / 3;
    return switches[group];
}
} // namespace

TEST (FilterFxShowcase, FiltersAndEffectsFollowTheFamilyTable)
{
    // Checked first so that every showcase lookup below stays inside the library.
    ASSERT_EQ (tesk::factoryLibrary().size(), 442u);
    for (const auto& row : showcaseRows)
    {
        const auto& p = showcase (row.index);
        SCOPED_TRACE (row.name);
        EXPECT_STREQ (p.name, row.name);
        // Categories must match the classification table at the same factory number.
        EXPECT_STREQ (p.category, tesk::factoryClassifications[(size_t) row.index].category);
        EXPECT_EQ (std::make_pair (p.waveA, p.waveB), std::make_pair (row.a, row.b));
        // Compared exactly, so each gain must be the table's own constant, not a sum of trims.
        EXPECT_EQ (v (p, "gain"), row.gainDb) << "no curated gain reaches this family";

        // A filter's switch is on exactly when its type column is not -1. Type and cutoff are
        // checked only for a filter that is on.
        EXPECT_EQ (v (p, "filter1On"), row.f1Type == off ? 0.0f : 1.0f);
        EXPECT_EQ (v (p, "filter2On"), row.f2Type == off ? 0.0f : 1.0f);
        if (row.f1Type != off)
        {
            EXPECT_EQ (vs (p, { "filter1Type", "filter1Cutoff" }), std::vector<float> ({ row.f1Type, row.f1Cutoff }));
        }
        if (row.f2Type != off)
        {
            EXPECT_EQ (vs (p, { "filter2Type", "filter2Cutoff" }), std::vector<float> ({ row.f2Type, row.f2Cutoff }));
        }
        // An off routing column expects 0, so a sound with one filter or none still stores routing
        // 0 (serial).
        EXPECT_EQ (v (p, "filterRouting"), row.routing == off ? 0.0f : row.routing);

        // The distortion switch follows the mode column the same way.
        EXPECT_EQ (v (p, "distOn"), row.distMode == off ? 0.0f : 1.0f);
        if (row.distMode != off)
        {
            // Tone is 5500 for every distorted sound except Gravel Bed (423), which uses 3800.
            EXPECT_EQ (vs (p, { "distMode", "distDrive", "distMix", "distTone" }),
                       std::vector<float> ({ row.distMode, row.distDrive, row.distMix, row.index == 423 ? 3800.0f : 5500.0f }));
        }
        EXPECT_EQ (v (p, "modFxOn"), row.fxMode == off ? 0.0f : 1.0f);
        if (row.fxMode != off)
        {
            const bool clocked = row.index == 445; // the one modulation effect on the tempo grid, at half a beat
            // Feedback is 0.12 family-wide, and modFxClock is 6 only for the clocked sound. That
            // sound's free rate column is not compared, since only the clock governs its timing.
            EXPECT_EQ (vs (p, { "modFxMode", "modFxDepth", "modFxMix", "modFxFeedback", "modFxClock" }),
                       std::vector<float> ({ row.fxMode, row.fxDepth, row.fxMix, 0.12f, clocked ? 6.0f : 0.0f }));
            if (! clocked)
            {
                EXPECT_EQ (v (p, "modFxRate"), row.fxRate);
            }
            // Stereo width has no table column and is only bounded.
            EXPECT_TRUE (v (p, "modFxStereo") >= 0.0f && v (p, "modFxStereo") <= 0.9f);
        }
        // delayClock -1 means no delay, while 0 is an active free delay, so the switch tests for
        // -1 and not for zero.
        EXPECT_EQ (v (p, "delayOn"), row.delayClock == off ? 0.0f : 1.0f);
        if (row.delayClock != off)
        {
            // The delay's low and high filters are 250 and 6500 on every sound that has a delay.
            EXPECT_EQ (vs (p, { "delayClock", "delayTime", "delayFeedback", "delayPing", "delayMix", "delayLow", "delayHigh" }),
                       std::vector<float> ({ row.delayClock, row.delaySeconds, row.delayFeedback, row.delayPing, row.delayMix, 250, 6500 }));
            // A synced delay always ping-pongs and stores 0.08 s; a free one is stereo and short.
            EXPECT_EQ (v (p, "delayPing"), v (p, "delayClock") > 0 ? 1.0f : 0.0f);
        }
        // The reverb switch follows the size column.
        EXPECT_EQ (v (p, "verbOn"), row.verbSize == off ? 0.0f : 1.0f);
        if (row.verbSize != off)
        {
            // Pre-delay 24, damping 0.55 and width 1 are shared by every reverb in the family.
            EXPECT_EQ (vs (p, { "verbSize", "verbDecay", "verbMix", "verbPre", "verbDamp", "verbWidth" }),
                       std::vector<float> ({ row.verbSize, row.verbDecay, row.verbMix, 24, 0.55f, 1 }));
        }
    }

    // Loading 418 turns on both filters in parallel and the distortion and nothing else; 446 everything but
    // the distortion.
    EXPECT_EQ (vs (showcase (418), { "filter1On", "filter2On", "filterRouting", "distOn", "modFxOn", "delayOn", "verbOn" }), std::vector<float> ({ 1, 1, 1, 1, 0, 0, 0 }));
    EXPECT_EQ (vs (showcase (446), { "filter1On", "filter2On", "modFxMode", "distOn", "modFxOn", "delayOn", "verbOn" }), std::vector<float> ({ 1, 1, 2, 0, 1, 1, 1 }));
}

TEST (FilterFxShowcase, SharedSettingsRoutesAndDescriptionsKeepTheFamilyRules)
{
    // Sounds with at least one filter mix below 1. Every other sound must keep both mixes at
    // exactly 1.
    const std::set<int> blended { 421, 422, 427, 433, 435, 442, 445, 447 };
    // Sounds sharing the fixed short envelope checked below.
    const std::set<int> shortEnvelope { 418, 419, 420, 421, 422, 424, 425, 426, 427, 428, 429, 430, 443, 445 };
    // Pads get a slow attack and long release within the bounds checked below, rather than exact
    // values.
    const std::set<int> pads { 439, 440, 441, 442, 446 };
    // These take voice mode 1, 429 and 432 take mode 2 and also carry glide, and all the rest take
    // 0.
    const std::set<int> monoRetrigger { 418, 419, 420, 421, 422, 423, 424, 425, 426, 427, 428, 430, 431, 433, 434, 447 };
    // Family-wide tallies checked after the loop.
    int firstToCutoff = 0;
    int macrosOutsideEffects = 0;
    for (int index = 418; index <= 447; ++index)
    {
        const auto& p = showcase (index);
        SCOPED_TRACE (p.name);
        // Membership works both ways: a sound outside the set with a mix below 1 fails, and so
        // does one inside it with both mixes at 1.
        EXPECT_EQ (v (p, "filter1Mix") < 1.0f || v (p, "filter2Mix") < 1.0f, blended.count (index) == 1);
        // A mix below 1 must still lie within 0.45-0.9.
        for (const char* mix : { "filter1Mix", "filter2Mix" })
            EXPECT_TRUE (v (p, mix) == 1.0f || (v (p, mix) >= 0.45f && v (p, mix) <= 0.9f));
        if (shortEnvelope.count (index))
        {
            EXPECT_EQ (vs (p, { "attack", "decay", "sustain", "release" }), std::vector<float> ({ 0.004f, 0.3f, 0.8f, 0.12f }));
        }
        if (pads.count (index))
        {
            EXPECT_TRUE (v (p, "attack") >= 0.9f && v (p, "attack") <= 1.9f);
            EXPECT_TRUE (v (p, "release") >= 2.6f && v (p, "release") <= 4.0f);
        }
        // For example, 429 is outside the set and gets 2.0, and 423 is inside it and gets 1.0.
        const float mode = monoRetrigger.count (index) ? 1.0f : index == 429 || index == 432 ? 2.0f : 0.0f;
        EXPECT_EQ (v (p, "voiceMode"), mode);
        EXPECT_EQ (v (p, "glide"), index == 429 ? 0.08f : index == 432 ? 0.035f : 0.0f);
        // Only these three sounds use unison, with one voice and modest detune and spread.
        const bool unison = index == 422 || index == 424 || index == 425;
        EXPECT_EQ (v (p, "unisonVoices"), unison ? 1.0f : 0.0f);
        if (unison)
        {
            EXPECT_TRUE (v (p, "unisonDetune") >= 5.0f && v (p, "unisonDetune") <= 9.0f);
            EXPECT_TRUE (v (p, "unisonSpread") >= 0.2f && v (p, "unisonSpread") <= 0.32f);
        }

        // Routes from slot 1 without gaps: own motion (1-3 slots), then Macro 1, then Macro 2 (1-4 each).
        std::vector<int> sources;
        for (int slot = 1; slot <= 12; ++slot)
        {
            // slotParams[slot - 1] is the parameter holding that slot's source. A nonzero source
            // must land where the list has grown to, so a zero followed by a nonzero source is
            // reported as a gap.
            const int s = (int) p.values[(size_t) tesk::slotParams[(size_t) slot - 1]];
            if (s != 0)
            {
                EXPECT_EQ ((int) sources.size(), slot - 1) << "gap before slot " << slot;
                sources.push_back (s);
            }
        }
        // Five to eight routes in all.
        ASSERT_TRUE (sources.size() >= 5 && sources.size() <= 8) << sources.size();
        size_t own = 0;
        // own counts the routes before the first source 11 (Macro 1), and macro1 ends the run of
        // 11s. For 418, sources 2, 1, 11, 11, 11, 12 give own = 2, macro1 = 5 and one Macro 2
        // route.
        while (own < sources.size() && sources[own] != 11)
            ++own;
        size_t macro1 = own;
        while (macro1 < sources.size() && sources[macro1] == 11)
            ++macro1;
        EXPECT_TRUE (own >= 1 && own <= 3) << own;
        EXPECT_TRUE (macro1 - own >= 1 && macro1 - own <= 4);
        EXPECT_TRUE (sources.size() - macro1 >= 1 && sources.size() - macro1 <= 4);
        // Everything after the Macro 1 run must be 12, so an 11 appearing after a 12 fails here.
        for (size_t i = macro1; i < sources.size(); ++i)
            EXPECT_EQ (sources[i], 12) << "Macro 2 after Macro 1, never interleaved";
        // A sound's own motion may draw only from this set of sources.
        for (size_t i = 0; i < own; ++i)
            EXPECT_TRUE (std::set<int> ({ 1, 2, 3, 5, 6, 13, 14 }).count (sources[i])) << sources[i];

        const auto target = [&] (int slot) { return tesk::routeTarget (p.values, slot); };
        // Only route 1 counts toward the cutoff tally, which must reach 27 of the 30 sounds.
        if (target (1) == tesk::paramIndex ("filter1Cutoff") || target (1) == tesk::paramIndex ("filter2Cutoff"))
            ++firstToCutoff;
        // A macro route with fxDst 0 must target fm, aFold or bFold, and exactly five such routes
        // exist family-wide. Any other macro route must reach a switched-on unit; for example,
        // 418's fxDst3 = 9 needs distOn.
        for (size_t i = own; i < sources.size(); ++i)
        {
            const int slot = (int) i + 1;
            // Parameter ids are built from the slot number, so slot 3 reads fxDst3.
            const int fx = (int) v (p, ("fxDst" + std::to_string (slot)).c_str());
            if (fx == 0)
            {
                ++macrosOutsideEffects;
                const int t = target (slot);
                EXPECT_TRUE (t == tesk::paramIndex ("fm") || t == tesk::paramIndex ("aFold") || t == tesk::paramIndex ("bFold")) << "slot " << slot;
            }
            else
            {
                EXPECT_EQ (v (p, switchOf (fx)), 1.0f) << "slot " << slot << " reaches a switched-off unit";
            }
        }
        // An own route may leave fxDst at 0 with no further check, but a nonzero one must also
        // reach a switched-on unit.
        for (int slot = 1; slot <= (int) own; ++slot)
        {
            const int fx = (int) v (p, ("fxDst" + std::to_string (slot)).c_str());
            if (fx != 0)
            {
                EXPECT_EQ (v (p, switchOf (fx)), 1.0f) << "slot " << slot;
            }
        }

        // One sentence, then the two macro words.
        const std::string d = p.description;
        // ". Macro 2: " is 11 characters long, so m2 + 11 is where the Macro 2 word starts, and no
        // space may follow it. The character before " Macro 1: " must be the full stop that ends
        // the single sentence.
        const auto m1 = d.find (" Macro 1: ");
        const auto m2 = d.find (". Macro 2: ");
        ASSERT_NE (m1, std::string::npos);
        ASSERT_NE (m2, std::string::npos);
        EXPECT_EQ (d[m1 - 1], '.');
        EXPECT_EQ (d.back(), '.');
        EXPECT_EQ (d.find (' ', m2 + 11), std::string::npos) << "one word for Macro 2";

        // Every sound has a step sequence and the custom LFO flag. It uses preset 0 on LFO 1 only,
        // all extra wavetable numbers are 0, and it has no breakpoint contours.
        EXPECT_TRUE (p.hasSequence);
        EXPECT_TRUE (p.hasCustomLfo);
        EXPECT_EQ (std::vector<int> ({ p.lfo1Preset, p.lfo2Preset, p.lfo3Preset }), std::vector<int> ({ 0, -1, -1 }));
        EXPECT_EQ (p.extraWaves, (std::array<int, 4> {}));
        for (const auto& contour : p.lfoBreakpoints)
            EXPECT_EQ (contour, nullptr);
    }
    EXPECT_EQ (firstToCutoff, 27);
    EXPECT_EQ (macrosOutsideEffects, 5);
}

TEST (FilterFxShowcase, DrawingsStepsAndTheFullyGivenSoundsAreExact)
{
    // The drawings are computed in double, rounded once to float and compared exactly, so the
    // stored points must be those very floats.
    constexpr double twoPi = 6.283185307179586;
    const auto sine = [&] (int k) { return (float) std::sin (twoPi * k / 32.0); };
    // ramp falls 1/16 per point: 1 at k = 0, 0 at k = 16 and -0.9375 at k = 31.
    const auto ramp = [] (int k) { return (float) (1.0 - k / 16.0); };
    for (int index = 418; index <= 447; ++index)
    {
        const auto& p = showcase (index);
        for (int k = 0; k < 32; ++k)
        {
            // LFO 1 is a ramp for Camshaft (430), a square that is high for the first 12 of 32
            // points for Skipping Stone (444), and a sine for every other sound.
            const float lfo1 = index == 430 ? ramp (k) : index == 444 ? (k < 12 ? 1.0f : -1.0f) : sine (k);
            // ASSERT stops at the first wrong point, so a bad drawing reports one mismatch instead
            // of 32.
            ASSERT_EQ (p.lfoShapes[0][(size_t) k], lfo1) << p.name << " " << k;
            ASSERT_EQ (p.lfoShapes[1][(size_t) k], sine (k)) << "LFO 2 is a sine in this family";
            // LFO 3 is the same ramp on every sound in the family.
            ASSERT_EQ (p.lfoShapes[2][(size_t) k], ramp (k));
        }
        std::array<float, 32> steps {};
        const std::vector<float> strap { -0.7f, 0.3f, -0.4f, 0.9f, -0.6f, -0.1f, 0.6f, -0.3f };
        const std::vector<float> matrix { -0.6f, 0.6f, -0.3f, 0.1f, 0.9f, -0.5f, 0.3f, -0.1f };
        const std::vector<float> stone { 0, 0.25f, 0.5f, 0.125f, 0.375f };
        const std::vector<float> divider { -0.6f, 0.5f, -0.2f, 0.8f, 0, -0.4f, 0.2f };
        // Strap and matrix repeat their eight values over all 32 steps; for example, 428 step 10
        // is strap[2] = -0.4. Stone and divider fill only their first 5 and 7 steps, and every
        // other sound's steps are all zero.
        for (size_t k = 0; k < 32; ++k)
            steps[k] = index == 428 ? strap[k % 8] : index == 443 ? matrix[k % 8] : index == 444 ? (k < 5 ? stone[k] : 0.0f)
                     : index == 445 ? (k < 7 ? divider[k] : 0.0f) : 0.0f;
        // The whole 32-step array is compared at once.
        EXPECT_EQ (p.sequence, steps) << p.name;
    }

    struct Given
    {
        int index;
        std::vector<std::pair<const char*, float>> values;
    };
    const Given given[] {
        { 418, { { "aScan", 0.31f }, { "aFold", 0.65f }, { "bTune", 19 }, { "fm", 0.48f }, { "sub", 0.18f }, { "attack", 0.004f }, { "decay", 0.3f },
                 { "release", 0.12f }, { "modDecay", 0.24f }, { "src1", 2 }, { "depth1", 0.065f }, { "src2", 1 }, { "dst2", 13 }, { "depth2", 0.035f },
                 { "src3", 11 }, { "depth3", 0.45f }, { "src4", 11 }, { "depth4", 0.32f }, { "gain", -6.27943f }, { "src5", 11 }, { "depth5", 0.3f },
                 { "src6", 12 }, { "depth6", 0.075f }, { "voiceMode", 1 }, { "filter1On", 1 }, { "filter1Type", 1 }, { "filter1Cutoff", 530 },
                 { "filter1Res", 0.24f }, { "filter1Drive", 4 }, { "filter1Key", 0.2f }, { "filter2On", 1 }, { "filter2Type", 4 }, { "filter2Cutoff", 1100 },
                 { "filter2Res", 0.4f }, { "filter2Drive", 7 }, { "filter2Key", 0.2f }, { "filterRouting", 1 }, { "distOn", 1 }, { "distDrive", 11 },
                 { "distTone", 5500 }, { "distMix", 0.42f }, { "fxDst1", 5 }, { "fxDst3", 9 }, { "fxDst4", 7 }, { "fxDst5", 11 }, { "fxDst6", 5 } } },
        { 440, { { "aScan", 0.4f }, { "bScan", 0.52f }, { "bTune", 0.08f }, { "bLevel", 0.4f }, { "attack", 0.9f }, { "decay", 0.3f }, { "release", 2.8f },
                 { "lfoRate", 0.12f }, { "depth1", 0.045f }, { "src2", 11 }, { "dst2", 0 }, { "depth2", 0.5f }, { "src3", 11 }, { "depth3", 0.15f },
                 { "src4", 11 }, { "depth4", 0.1f }, { "gain", -1.09f }, { "src5", 12 }, { "depth5", 0.25f }, { "src6", 12 }, { "depth6", 0.23f },
                 { "src7", 12 }, { "depth7", 0.18f }, { "filter1On", 1 }, { "filter1Type", 5 }, { "filter1Cutoff", 650 }, { "filter1Res", 0.55f },
                 { "filter1Drive", 2 }, { "filter1Key", 0.4f }, { "filter2On", 1 }, { "filter2Cutoff", 1500 }, { "filter2Res", 0.24f }, { "filter2Key", 0.4f },
                 { "modFxOn", 1 }, { "modFxMode", 2 }, { "modFxRate", 0.09f }, { "modFxDepth", 0.35f }, { "modFxFeedback", 0.12f }, { "modFxStereo", 0.6f },
                 { "modFxMix", 0.22f }, { "delayOn", 1 }, { "delayClock", 2 }, { "delayTime", 0.08f }, { "delayFeedback", 0.3f }, { "delayPing", 1 },
                 { "delayLow", 250 }, { "delayHigh", 6500 }, { "delayMix", 0.13f }, { "verbOn", 1 }, { "verbSize", 0.6f }, { "verbDecay", 3.4f },
                 { "verbPre", 24 }, { "verbDamp", 0.55f }, { "verbMix", 0.19f }, { "fxDst1", 1 }, { "fxDst2", 13 }, { "fxDst3", 2 }, { "fxDst4", 1 },
                 { "fxDst5", 17 }, { "fxDst6", 19 }, { "fxDst7", 20 } } },
        { 443, { { "aScan", 0.3f }, { "aSync", 1.35f }, { "sub", 0.06f }, { "attack", 0.004f }, { "decay", 0.3f }, { "release", 0.12f }, { "src1", 13 },
                 { "depth1", 0.045f }, { "src2", 13 }, { "dst2", 17 }, { "depth2", 0.2f }, { "src3", 11 }, { "depth3", 0.2f }, { "src4", 11 },
                 { "depth4", 0.2f }, { "gain", -6.50019f }, { "src5", 12 }, { "depth5", 0.2f }, { "src6", 12 }, { "depth6", 0.18f }, { "seqSteps", 8 },
                 { "seqSmooth", 0.025f }, { "seqSwing", 0.12f }, { "filter1On", 1 }, { "filter1Type", 1 }, { "filter1Cutoff", 1150 }, { "filter1Res", 0.38f },
                 { "filter1Drive", 3 }, { "filter1Key", 0.2f }, { "delayOn", 1 }, { "delayClock", 7 }, { "delayTime", 0.08f }, { "delayFeedback", 0.26f },
                 { "delayPing", 1 }, { "delayLow", 250 }, { "delayHigh", 6500 }, { "delayMix", 0.19f }, { "fxDst1", 1 }, { "fxDst3", 2 }, { "fxDst4", 3 },
                 { "fxDst5", 17 }, { "fxDst6", 16 } } },
    };
    for (const auto& g : given)
    {
        // Because every listed id overwrites a default, any parameter not listed must still hold
        // its default. The loop therefore checks all numParams values, not only the listed ones.
        auto expected = tesk::defaultParameterValues();
        for (const auto& [id, x] : g.values)
            expected[(size_t) tesk::paramIndex (id)] = x;
        const auto& p = showcase (g.index);
        for (int i = 0; i < tesk::numParams; ++i)
            EXPECT_EQ (p.values[(size_t) i], expected[(size_t) i]) << p.name << " " << tesk::specs[(size_t) i].id;
    }
    // Full texts of the three listed sounds, each matching the one-sentence, one-word-Macro-2 form
    // checked above.
    EXPECT_STREQ (showcase (418).description, "Parallel low body and driven metallic band; restrained mono distortion. Macro 1: Pressure. Macro 2: Throat.");
    EXPECT_STREQ (showcase (440).description, "Warm moving notch pad with a slow phaser and dark stereo repeats. Macro 1: Weave. Macro 2: Distance.");
    EXPECT_STREQ (showcase (443).description, "Eight-step resonant cutoff accents with a triplet-eighth echo answer. Macro 1: Switch. Macro 2: Answer.");
}
