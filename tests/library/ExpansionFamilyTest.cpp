/*
 * Checks the 216 expansion sounds, factory indices 86 to 301, that tesk::appendExpansion builds.
 * One cached copy of the built list is read in two ways: sound() maps a factory index to its list
 * position, and src, dst and depth read the three parameters of a 1-based modulation slot. A table
 * of sub-families splits the range into contiguous name-prefix blocks. Each block has a category,
 * an opening description sentence and a traits check that runs on every member. The tests walk
 * that table for naming, descriptions, shared routing and LFO shapes, match tags against
 * parameters, and pin two records to exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "library/FactoryCatalogue.h"
#include "library/FactoryFamilies.h"
#include "library/FactoryGainTables.h"

#include "PatchReaders.h"

namespace
{
using librarytest::v;
using tesk::FactoryPatch;

// Built on the first call and shared by every test. Appending to an empty list makes list position
// equal factory index minus 86.
const tesk::FactoryList& family()
{
    // The family as its builder makes it: curation later replaces eleven of these sounds.
    static const tesk::FactoryList built = [] {
        tesk::FactoryList list;
        tesk::appendExpansion (list);
        return list;
    }();
    return built;
}

const FactoryPatch& sound (int factoryIndex)
{
    // Factory index 86 is position 0 and 301 is position 215. For an index outside 86..301, at()
    // throws, and gtest reports the exception as a test failure.
    return family().at ((size_t) (factoryIndex - 86));
}

// Slots are 1-based, so slot 2 reads slotParams[1]. That entry is the first of three consecutive
// parameters: source, then destination, then depth. src, dst and depth read them at offsets 0, 1
// and 2.
float src (const FactoryPatch& p, int slot) { return p.values[(size_t) tesk::slotParams[(size_t) slot - 1]]; }
float dst (const FactoryPatch& p, int slot) { return p.values[(size_t) tesk::slotParams[(size_t) slot - 1] + 1]; }
float depth (const FactoryPatch& p, int slot) { return p.values[(size_t) tesk::slotParams[(size_t) slot - 1] + 2]; }

// Both ends are inclusive, so within(0.12f, 0.025f, 0.12f) holds. A NaN fails both comparisons and
// is never within.
bool within (float x, float lo, float hi) { return x >= lo && x <= hi; }

// The step count is stored as a float. The cast truncates it for the integer comparisons in STEP,
// CHOP and ODD.
int steps (const FactoryPatch& p) { return (int) v (p, "seqSteps"); }

// One contiguous block of the family. Every index from first to last inclusive shares the name
// prefix, the category and the opening sentence of its description. traits raises gtest
// expectations against each member.
struct SubFamily
{
    const char* prefix;
    int first, last;
    const char* category;
    const char* sentence;
    std::function<void (const FactoryPatch&)> traits;
};

const std::vector<SubFamily>& subFamilies()
{
    // The 24 blocks run without a gap from 86 to 301 and cover exactly the 216 sounds the tests
    // walk, in factory-index order. VOWEL and THROAT share one category, and so do TZFM and METAL.
    static const std::vector<SubFamily> table {
        { "LOW", 86, 91, "Expansion / Low Bass", "Low harmonic foundation with pitch and body articulation.",
          [] (const FactoryPatch& p) { EXPECT_EQ (dst (p, 2), 15.0f); EXPECT_TRUE (within (depth (p, 2), 0.025f, 0.12f)); } },
        { "DROP", 92, 107, "Expansion / 808", "Pitch-envelope bass with an independently shaped impact.",
          [] (const FactoryPatch& p) {
              // EXPECT_EQ on floats is exact, so the stored attack must be the very float 0.001f,
              // not merely close to it.
              EXPECT_EQ (v (p, "attack"), 0.001f);
              EXPECT_TRUE (within (v (p, "sustain"), 0, 0.3f));
              EXPECT_EQ (dst (p, 2), 15.0f);
              EXPECT_TRUE (within (depth (p, 2), 0.14f, 0.62f));
              // Comparing the pair makes source and destination of slot 4 fail together, and the
              // message shows both.
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (14.0f, 4.0f));
          } },
        { "REESE", 108, 111, "Expansion / Reese", "Two detuned oscillators create beating and interference.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "aLevel"), 0.45f);
              EXPECT_EQ (v (p, "sustain"), 1.0f);
              EXPECT_TRUE (within (v (p, "aTune"), -0.35f, -0.07f));
              EXPECT_TRUE (within (v (p, "bTune"), 0.19f, 0.40f));
              EXPECT_EQ (src (p, 3), 5.0f);
          } },
        { "PULSE", 112, 115, "Expansion / Pulse", "Hollow pulse spectra with asymmetric phase shaping.",
          [] (const FactoryPatch& p) {
              EXPECT_TRUE (within (v (p, "aSync"), 1.49f, 1.76f));
              EXPECT_EQ (dst (p, 1), 2.0f);
              EXPECT_EQ (dst (p, 2), 0.0f);
              // Only the sign of this depth is fixed, not its size.
              EXPECT_LT (depth (p, 2), 0.0f);
          } },
        { "FOLD", 116, 119, "Expansion / Fold", "Wavefolding creates the body; modulation changes its harmonic structure.",
          [] (const FactoryPatch& p) {
              EXPECT_TRUE (within (v (p, "aFold"), 3.4f, 5.4f));
              EXPECT_EQ (dst (p, 1), 4.0f);
              EXPECT_EQ (dst (p, 2), 5.0f);
              EXPECT_EQ (src (p, 3), 5.0f);
          } },
        { "SYNC", 120, 123, "Expansion / Sync", "A changing oscillator sync ratio creates a resonant tearing tone.",
          [] (const FactoryPatch& p) { EXPECT_TRUE (within (v (p, "aSync"), 2.2f, 5.3f)); EXPECT_EQ (dst (p, 2), 3.0f); } },
        { "VOWEL", 124, 132, "Expansion / Vowel", "Moving narrow formants create vowel-like motion.",
          [] (const FactoryPatch& p) { EXPECT_EQ (src (p, 3), 5.0f); EXPECT_TRUE (dst (p, 3) == 3.0f || dst (p, 3) == 5.0f); } },
        { "THROAT", 133, 137, "Expansion / Vowel", "Odd-harmonic formants and phase remapping give a nasal rasp.",
          [] (const FactoryPatch& p) { EXPECT_EQ (src (p, 3), 5.0f); EXPECT_TRUE (dst (p, 3) == 3.0f || dst (p, 3) == 5.0f); } },
        { "TZFM", 138, 150, "Expansion / FM", "Through-zero linear FM with a deliberately chosen modulator ratio.",
          [] (const FactoryPatch& p) { EXPECT_TRUE (within (v (p, "bTune"), -12, 24)); EXPECT_TRUE (dst (p, 2) == 12.0f || dst (p, 2) == 13.0f); } },
        { "METAL", 151, 159, "Expansion / FM", "Phase modulation and sparse spectra form a metallic bass.",
          [] (const FactoryPatch& p) { EXPECT_TRUE (within (v (p, "bTune"), -12, 24)); EXPECT_TRUE (dst (p, 2) == 12.0f || dst (p, 2) == 13.0f); } },
        { "ROBOT", 160, 168, "Expansion / Ring", "Ring interaction shifts energy into sidebands.",
          [] (const FactoryPatch& p) {
              EXPECT_TRUE (within (v (p, "ring"), 0.66f, 0.97f));
              EXPECT_EQ (dst (p, 1), 14.0f);
              EXPECT_EQ (dst (p, 2), 8.0f);
          } },
        { "DIGITAL", 169, 173, "Expansion / Digital", "Comb and sparse partials create a digital oscillator character.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (src (p, 1), 7.0f);
              EXPECT_EQ (std::make_pair (src (p, 3), dst (p, 3)), std::make_pair (8.0f, 5.0f));
          } },
        { "SLIDE", 174, 177, "Expansion / Glide", "Overlap notes for legato slides; short envelopes articulate the attack.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "voiceMode"), 2.0f);
              EXPECT_TRUE (within (v (p, "glide"), 0.08f, 0.39f));
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (14.0f, 15.0f));
          } },
        { "KNOCK", 178, 191, "Expansion / Plucked Bass", "Short hollow or woody attack; separate notes for the clearest articulation.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "attack"), 0.001f);
              EXPECT_EQ (v (p, "sustain"), 0.0f);
              EXPECT_EQ (dst (p, 2), 12.0f);
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (14.0f, 15.0f));
          } },
        { "GRAIN", 192, 206, "Expansion / Noise", "Pitched body and modulated noise form a grainy bass texture.",
          [] (const FactoryPatch& p) {
              EXPECT_TRUE (within (v (p, "noise"), 0.10f, 0.64f));
              EXPECT_EQ (dst (p, 1), 20.0f);
              EXPECT_EQ (dst (p, 2), 20.0f);
              EXPECT_EQ (src (p, 3), 5.0f);
          } },
        { "DRONE", 207, 222, "Expansion / Drones", "Slow oscillator and modulation changes; hold notes for several seconds.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "aLevel"), 0.45f);
              EXPECT_TRUE (within (v (p, "attack"), 0.22f, 1.16f));
              EXPECT_EQ (v (p, "sustain"), 1.0f);
              EXPECT_TRUE (within (v (p, "release"), 0.52f, 1.92f));
              EXPECT_EQ (std::make_pair (v (p, "lfo1Mode"), v (p, "lfo2Mode")), std::make_pair (1.0f, 1.0f));
              EXPECT_EQ (std::make_pair (src (p, 3), dst (p, 3)), std::make_pair (5.0f, 11.0f));
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (6.0f, 14.0f));
          } },
        { "STEP", 223, 226, "Expansion / Pitch Sequence", "Hold a root note for a quantized pitch sequence.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "voiceMode"), 2.0f);
              EXPECT_EQ (std::make_pair (src (p, 1), dst (p, 1)), std::make_pair (13.0f, 15.0f));
              EXPECT_TRUE (within (depth (p, 1), 0.125f, 0.5f));
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (14.0f, 12.0f));
              EXPECT_TRUE (steps (p) == 8 || steps (p) == 16 || steps (p) == 24);
              EXPECT_TRUE (v (p, "seqQuant") == 1.0f || v (p, "seqQuant") == 2.0f);
              // Each step must be a multiple of a quarter within -1..1. For example, 0.75 scales
              // to 3.0 and passes, while 0.3 scales to 1.2 and fails.
              for (float x : p.sequence)
                  EXPECT_TRUE (within (x, -1, 1) && x * 4.0f == std::round (x * 4.0f)) << x;
          } },
        { "CHOP", 227, 242, "Expansion / Gate Sequence", "Hold a note for an uneven amplitude pattern.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "voiceMode"), 2.0f);
              EXPECT_TRUE (within (v (p, "aLevel"), 0.02f, 0.12f));
              EXPECT_EQ (std::make_pair (src (p, 1), dst (p, 1)), std::make_pair (13.0f, 17.0f));
              // The fixed record stores 0.871049 against the family's 0.87: allow the last digit.
              EXPECT_TRUE (within (depth (p, 1), 0.58f, 0.8711f)) << depth (p, 1);
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (14.0f, 3.0f));
              EXPECT_TRUE (within ((float) steps (p), 8, 32));
              // Chop steps take only these four levels. The exact comparison means 0.2 must be
              // stored as the float 0.2f itself.
              for (float x : p.sequence)
                  EXPECT_TRUE (x == 0.0f || x == 0.2f || x == 0.5f || x == 1.0f) << x;
          } },
        { "MORPH", 243, 249, "Expansion / Morph Sequence", "The sequencer reshapes the oscillators rather than generating MIDI notes.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "voiceMode"), 2.0f);
              EXPECT_EQ (src (p, 1), 13.0f);
              // The braced list builds the set of allowed destinations. count is 1 for a member
              // and 0 otherwise, and the streamed value names the offender.
              EXPECT_TRUE (std::set<float> ({ 3, 4, 12, 13, 14 }).count (dst (p, 1))) << dst (p, 1);
              EXPECT_EQ (src (p, 3), 5.0f);
              EXPECT_TRUE (within ((float) steps (p), 8, 24));
              EXPECT_TRUE (within (v (p, "seqSmooth"), 0.005f, 0.1f));
          } },
        { "ODD", 250, 259, "Expansion / Odd Rhythm", "An odd-length sequence runs against a separate LFO clock.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "voiceMode"), 2.0f);
              EXPECT_TRUE (within (v (p, "lfo1Clock"), 4, 8));
              EXPECT_EQ (src (p, 1), 13.0f);
              EXPECT_TRUE (dst (p, 1) == 4.0f || dst (p, 1) == 12.0f);
              EXPECT_EQ (std::make_pair (src (p, 3), dst (p, 3)), std::make_pair (1.0f, 17.0f));
              // Only odd step counts pass, so 8 or 16 steps fail here.
              EXPECT_TRUE (std::set<int> ({ 5, 7, 9, 13 }).count (steps (p))) << steps (p);
          } },
        { "LEAD", 260, 263, "Expansion / Leads", "Melodic mono voice; overlap notes for slides and move the macros.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "voiceMode"), 2.0f);
              EXPECT_GT (v (p, "glide"), 0.0f);
              EXPECT_TRUE (within (v (p, "lfoRate"), 4.6f, 5.5f));
              EXPECT_EQ (std::make_pair (src (p, 1), dst (p, 1)), std::make_pair (1.0f, 15.0f));
              // The slot-1 depth must be positive but stay below 0.01.
              EXPECT_TRUE (depth (p, 1) > 0.0f && depth (p, 1) < 0.01f);
              EXPECT_EQ (dst (p, 2), 3.0f);
          } },
        { "KEY", 264, 275, "Expansion / Keys", "Velocity-sensitive harmonic strike with a sustained body.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (dst (p, 2), 12.0f);
              EXPECT_EQ (std::make_pair (src (p, 3), dst (p, 3)), std::make_pair (3.0f, 4.0f));
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (14.0f, 15.0f));
          } },
        { "PLUCK", 276, 285, "Expansion / Plucks", "Bright plucked voice; higher registers reveal the attack partials.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "attack"), 0.001f);
              EXPECT_EQ (v (p, "sustain"), 0.0f);
              EXPECT_EQ (dst (p, 2), 12.0f);
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (14.0f, 3.0f));
          } },
        { "PAD", 286, 301, "Expansion / Pads", "Slow polyphonic voice; leave space for its attack and release.",
          [] (const FactoryPatch& p) {
              EXPECT_EQ (v (p, "aLevel"), 0.45f);
              EXPECT_TRUE (within (v (p, "attack"), 0.30f, 1.24f));
              EXPECT_TRUE (within (v (p, "release"), 0.51f, 1.84f));
              EXPECT_EQ (std::make_pair (v (p, "lfo1Mode"), v (p, "lfo2Mode")), std::make_pair (1.0f, 1.0f));
              EXPECT_EQ (std::make_pair (src (p, 3), dst (p, 3)), std::make_pair (5.0f, 6.0f));
              EXPECT_EQ (std::make_pair (src (p, 4), dst (p, 4)), std::make_pair (6.0f, 5.0f));
          } },
    };
    return table;
}

// The keys are slot-11 destinations. The description test looks up (int) dst(p, 11) here, and at()
// throws for a destination without a word, which fails that test.
const std::map<int, const char*> macro1Words { { 0, "position" }, { 1, "bend" }, { 2, "asymmetry" }, { 3, "sync" }, { 4, "fold" }, { 5, "phase" } };
// The keys are slot-12 destinations. The route test allows exactly these five values, 6, 11, 12,
// 13 and 14, for slot 12.
const std::map<int, const char*> macro2Words { { 6, "B position" }, { 11, "B phase" }, { 12, "PM" }, { 13, "FM" }, { 14, "ring" } };

bool hasTag (int factoryIndex, const std::string& tag)
{
    // The classification table is indexed by factory index directly. Wrapping the list as "; " +
    // tags + ";" puts a separator on both sides of every tag, so only whole tags match. For
    // example, in "; Sub; Reese; Sync;" the search "; Sync;" finds the last tag, while "; Sy;"
    // finds nothing.
    const std::string tags = std::string ("; ") + tesk::factoryClassifications[(size_t) factoryIndex].tags + ";";
    return tags.find ("; " + tag + ";") != std::string::npos;
}

/** Eight levels held for four points each, possibly entered part-way into a level. */
bool heldLevels (const std::array<float, 32>& shape)
{
    // Tries each of the four phases of a four-point grid. For one phase, every point must equal
    // the first point of its block, where blocks start at offset, offset+4 and so on, and the last
    // block wraps. With offset 1, point 0 maps to 29, point 4 maps to 1 and point 5 maps to
    // itself, so levels may change only at 1, 5, 9 … 29.
    for (int offset = 0; offset < 4; ++offset)
    {
        bool held = true;
        // The held flag in the loop condition ends this phase at its first mismatch.
        for (int k = 0; k < 32 && held; ++k)
            held = shape[(size_t) k] == shape[(size_t) (((k - offset + 32) % 32) / 4 * 4 + offset) % 32];
        if (held)
            return true;
    }
    return false;
}

/** A smooth cycle: no neighbouring points, the wrap included, further apart than a fast sine allows. */
bool smoothCycle (const std::array<float, 32>& shape)
{
    // The modulo compares point 31 with point 0. A cycle that jumps at its wrap therefore fails
    // even when every inner step is small. A difference of exactly 0.45 still passes.
    for (int k = 0; k < 32; ++k)
        if (std::abs (shape[(size_t) k] - shape[(size_t) ((k + 1) % 32)]) > 0.45f)
            return false;
    return true;
}
} // namespace

TEST (ExpansionFamily, EveryRecordBecomesACompleteSoundInRecordOrder)
{
    // Two blank patches placed ahead of the call show that appendExpansion adds its 216 sounds
    // after existing entries, giving 218, rather than replacing the list.
    tesk::FactoryList list (2, tesk::blankPatch());
    tesk::appendExpansion (list);
    EXPECT_EQ (list.size(), 218u);

    // ASSERT ends the test here if the count is off, before sound() is asked for positions the
    // table assumes.
    ASSERT_EQ (family().size(), 216u);
    std::map<std::string, std::string> lastNameOfPrefix;
    for (const auto& sub : subFamilies())
        for (int index = sub.first; index <= sub.last; ++index)
        {
            const auto& p = sound (index);
            const std::string name = p.name;
            SCOPED_TRACE (name);
            // The prefix is the text before the first " - ". If a name lacks it, find returns npos
            // and substr returns the whole name, which then fails the comparison.
            EXPECT_EQ (name.substr (0, name.find (" - ")), sub.prefix);
            EXPECT_STREQ (p.category, sub.category);
            // Material word, space, object word; alphabetical inside the prefix.
            const auto words = name.substr (name.find (" - ") + 3);
            EXPECT_EQ (std::count (words.begin(), words.end(), ' '), 1);
            // The map's default empty string sorts before any name, so the first name of each
            // prefix passes. Each later name must sort strictly after the one before it, so a
            // duplicate fails.
            EXPECT_LT (lastNameOfPrefix[sub.prefix], name);
            lastNameOfPrefix[sub.prefix] = name;

            // Example: sound 86 routes slot 11 to 5 and slot 12 to 13. That gives "Macro 1: phase;
            // Macro 2: FM", the same text the fixed-record test pins.
            const std::string expected = std::string (sub.sentence) + " Macro 1: " + macro1Words.at ((int) dst (p, 11))
                                       + "; Macro 2: " + macro2Words.at ((int) dst (p, 12)) + ". Wheel and pressure are assigned.";
            EXPECT_EQ (std::string (p.description), expected);

            EXPECT_TRUE (p.hasCustomLfo);
            EXPECT_TRUE (p.hasSequence);
            EXPECT_EQ (p.lfo1Preset + p.lfo2Preset + p.lfo3Preset, 0);
            EXPECT_LE (p.waveA, 17);
            EXPECT_LE (p.waveB, 17);
            // The comparison array is value-initialised, so all four extra waves must be zero.
            EXPECT_EQ (p.extraWaves, (std::array<int, 4> {}));
            for (const auto& contour : p.lfoBreakpoints)
                EXPECT_EQ (contour, nullptr);
            // The gain must equal, exactly, the gain-table entry at the sound's list position.
            EXPECT_EQ (v (p, "gain"), tesk::expansionGainsDb[(size_t) (index - 86)]);
            // The records predate the upper parameters: zero there until the library's reset.
            for (int i = 94; i < tesk::numParams; ++i)
                ASSERT_EQ (p.values[(size_t) i], 0.0f) << tesk::specs[(size_t) i].id;
        }
    // The cutoff is looked up by name rather than position and reads zero in the record as built.
    EXPECT_EQ (v (sound (86), "filter1Cutoff"), 0.0f);
}

TEST (ExpansionFamily, SubFamiliesKeepTheirTraitsAndTheSharedRouteScheme)
{
    for (const auto& sub : subFamilies())
        for (int index = sub.first; index <= sub.last; ++index)
        {
            const auto& p = sound (index);
            SCOPED_TRACE (p.name);
            // Runs the block's own expectations. The SCOPED_TRACE above adds the sound's name to
            // any failure they raise.
            sub.traits (p);

            // Wheel, pressure and both macros on slots 7, 8, 11 and 12; 5, 6, 9 and 10 off.
            EXPECT_EQ (std::vector<float> ({ src (p, 7), src (p, 8), src (p, 11), src (p, 12) }), std::vector<float> ({ 9, 10, 11, 12 }));
            // Each shared slot has its own set of allowed destinations. Slot 7 takes 4, 5 or 12,
            // slot 8 takes 0, 3 or 13, and slot 11 takes 0 to 5, which are the keys of
            // macro1Words.
            EXPECT_TRUE (std::set<float> ({ 4, 5, 12 }).count (dst (p, 7))) << dst (p, 7);
            EXPECT_TRUE (std::set<float> ({ 0, 3, 13 }).count (dst (p, 8))) << dst (p, 8);
            EXPECT_TRUE (within (dst (p, 11), 0, 5));
            EXPECT_TRUE (std::set<float> ({ 6, 11, 12, 13, 14 }).count (dst (p, 12))) << dst (p, 12);
            for (int slot : { 7, 8, 11, 12 })
                EXPECT_TRUE (within (depth (p, slot), 0.08f, 0.32f)) << "slot " << slot << " depth " << depth (p, slot);
            for (int slot : { 5, 6, 9, 10 })
                EXPECT_EQ (src (p, slot), 0.0f) << "slot " << slot;
            // The second modulation envelope's decay must lie in the same narrow range for all 216
            // sounds.
            EXPECT_TRUE (within (v (p, "mod2Decay"), 0.015f, 0.18f));

            // Only the sequence sub-families store steps.
            const bool sequenced = index >= 223 && index <= 259;
            bool anyStep = false;
            for (float x : p.sequence)
                anyStep = anyStep || x != 0.0f;
            EXPECT_EQ (anyStep, sequenced);

            for (const auto& shape : p.lfoShapes)
            {
                for (float x : shape)
                    EXPECT_TRUE (within (x, -1, 1));
                // Each shape must be stepped, with eight levels held four points at some phase, or
                // smooth around its whole cycle.
                EXPECT_TRUE (heldLevels (shape) || smoothCycle (shape));
            }
        }
}

TEST (ExpansionFamily, SoundsDeliverWhatTheirTagsPromise)
{
    struct Promise
    {
        const char* tag;
        std::function<bool (const FactoryPatch&)> holds;
    };
    // Each tag maps to a parameter condition that a sound carrying it must meet. Untagged sounds
    // are not checked, so a condition that holds without its tag is allowed.
    const Promise promises[] {
        { "Fold", [] (const FactoryPatch& p) { return v (p, "aFold") > 0.0f; } },
        { "Ring", [] (const FactoryPatch& p) { return v (p, "ring") > 0.0f; } },
        { "FM", [] (const FactoryPatch& p) { return v (p, "fm") > 0.0f || v (p, "pm") > 0.0f; } },
        { "Noise", [] (const FactoryPatch& p) { return v (p, "noise") > 0.0f; } },
        { "Glide", [] (const FactoryPatch& p) { return v (p, "glide") > 0.0f && v (p, "voiceMode") == 2.0f; } },
        { "808", [] (const FactoryPatch& p) { return dst (p, 2) == 15.0f && depth (p, 2) >= 0.14f && v (p, "sustain") <= 0.3f; } },
        { "Drone", [] (const FactoryPatch& p) { return v (p, "sustain") == 1.0f && v (p, "attack") >= 0.2f; } },
        { "Gate", [] (const FactoryPatch& p) { return src (p, 1) == 13.0f && dst (p, 1) == 17.0f; } },
    };
    int checked = 0;
    for (int index = 86; index <= 301; ++index)
        for (const auto& promise : promises)
            if (hasTag (index, promise.tag))
            {
                ++checked;
                EXPECT_TRUE (promise.holds (sound (index))) << sound (index).name << " is tagged " << promise.tag;
            }
    // Guards against hasTag silently matching nothing: more than 200 tag checks must have run
    // across the 216 sounds.
    EXPECT_GT (checked, 200);

    // Sounds of one sub-family differ as their names do.
    std::set<std::array<float, tesk::numParams>> distinct;
    for (const auto& p : family())
        distinct.insert (p.values);
    // Equal arrays collapse in the set, so 216 entries means no two sounds share every parameter
    // value. Sequences and LFO shapes are not part of this comparison.
    EXPECT_EQ (distinct.size(), 216u);
}

TEST (ExpansionFamily, TheTwoFixedRecordsAreExact)
{
    // One record pinned whole: its wave numbers, its description, and only those parameters, named
    // by id, that differ from the expected baseline.
    struct Fixed
    {
        int index;
        int waveA, waveB;
        const char* description;
        std::vector<std::pair<const char*, float>> values;
    };
    const Fixed fixed[] {
        { 86, 9, 0, "Low harmonic foundation with pitch and body articulation. Macro 1: phase; Macro 2: FM. Wheel and pressure are assigned.",
          { { "aScan", 0.342835f }, { "aBend", -0.277413f }, { "aFold", 0.097334f }, { "aPD", 0.055505f }, { "aLevel", 0.723689f }, { "sub", 0.11919f },
            { "attack", 0.010938f }, { "decay", 1.2f }, { "sustain", 0.429809f }, { "release", 0.14655f }, { "modDecay", 0.102194f }, { "lfoRate", 0.13f },
            { "dst2", 15 }, { "depth2", 0.06f }, { "gain", -10.341663f }, { "lfo2Rate", 0.928188f }, { "lfo3Rate", 5.060752f }, { "src7", 9 }, { "dst7", 12 },
            { "depth7", 0.123106f }, { "src8", 10 }, { "dst8", 13 }, { "depth8", 0.184858f }, { "src11", 11 }, { "dst11", 5 }, { "depth11", 0.233282f },
            { "src12", 12 }, { "dst12", 13 }, { "depth12", 0.190485f }, { "mod2Decay", 0.057934f } } },
        { 227, 2, 5, "Hold a note for an uneven amplitude pattern. Macro 1: position; Macro 2: ring. Wheel and pressure are assigned.",
          { { "aScan", 0.394957f }, { "aSync", 2.164647f }, { "aFold", 1.048443f }, { "aLevel", 0.116511f }, { "bTune", 7 }, { "pm", 0.782187f },
            { "attack", 0.004058f }, { "decay", 0.710777f }, { "sustain", 0.624657f }, { "release", 0.242601f }, { "modDecay", 0.092578f },
            { "lfoRate", 0.13f }, { "src1", 13 }, { "dst1", 17 }, { "depth1", 0.871049f }, { "src4", 14 }, { "dst4", 3 }, { "depth4", 0.214465f },
            { "gain", -12.1376f }, { "lfo2Rate", 1.261933f }, { "lfo3Rate", 1.406215f }, { "src7", 9 }, { "dst7", 5 }, { "depth7", 0.133531f },
            { "src8", 10 }, { "depth8", 0.168685f }, { "src11", 11 }, { "depth11", 0.269986f }, { "src12", 12 }, { "dst12", 14 },
            { "depth12", 0.104416f }, { "voiceMode", 2 }, { "glide", 0.082665f }, { "mod2Decay", 0.133689f }, { "seqSteps", 32 }, { "seqClock", 4 },
            { "seqSmooth", 0.01f } } },
    };
    for (const auto& f : fixed)
    {
        const auto& p = sound (f.index);
        SCOPED_TRACE (p.name);
        EXPECT_EQ (std::make_pair (p.waveA, p.waveB), std::make_pair (f.waveA, f.waveB));
        EXPECT_STREQ (p.description, f.description);
        // Expected values start from the spec defaults for the first 94 parameters and zero above
        // them, then take the listed overrides. Any unlisted difference therefore fails.
        std::array<float, tesk::numParams> expected {};
        for (int i = 0; i < 94; ++i)
            expected[(size_t) i] = tesk::specs[(size_t) i].defaultValue;
        for (const auto& [id, x] : f.values)
            expected[(size_t) tesk::paramIndex (id)] = x;
        for (int i = 0; i < tesk::numParams; ++i)
            EXPECT_EQ (p.values[(size_t) i], expected[(size_t) i]) << tesk::specs[(size_t) i].id;
    }

    // Point k of the first LFO reads levels[k / 4]. So points 0-3 read -0.191779f and points 28-31
    // read 0.054144f.
    const float levels[8] { -0.191779f, 0.771994f, 0.200974f, 0.096409f, 0.473977f, 0.616876f, 0.533928f, 0.054144f };
    const auto& flint = sound (86);
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ (flint.lfoShapes[0][(size_t) k], levels[k / 4]) << k;
    // LFOs 2 and 3 change level at points 1, 5, 9, ...: point 0 repeats the last level.
    for (size_t lfo : { 1u, 2u })
        for (int k = 0; k < 32; ++k)
            EXPECT_EQ (flint.lfoShapes[lfo][(size_t) k], flint.lfoShapes[lfo][(size_t) (k == 0 ? 31 : ((k - 1) / 4) * 4 + 1)]) << lfo << " " << k;
    // Sound 86 is outside the sequence blocks, so all 32 of its steps are zero.
    EXPECT_EQ (flint.sequence, (std::array<float, 32> {}));

    const std::array<float, 32> chop { 1, 0, 0, 0, 0.5f, 1, 0.2f, 0, 0, 0, 0, 0, 0.5f, 1, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.2f, 0.5f, 0, 1, 0.5f, 0, 0.2f, 0, 1, 0.2f, 1, 0 };
    // Sound 227, the first CHOP sound, must match this 32-step pattern exactly. Its values use
    // only the four levels CHOP allows.
    EXPECT_EQ (sound (227).sequence, chop);
}
