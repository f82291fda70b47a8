/*
 * Tests `tesk::factorySound` and `tesk::builtInSoundValues` directly, without a processor. Factory
 * indices 0 to 5 are the built-in sounds, and index 6 onward maps to library entry index − 6,
 * either in a library the test builds from blank patches or in the process-wide one. The cases
 * check the built-ins' parameter changes and routes, index limits, bank loads from a patch's
 * tables, the LFO drawings chosen from stored numbers or from the index, the sequence pattern and
 * its offset, and which stored contours are kept. `sameContourInUse` compares only the enabled
 * flag, the count and the points in use.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "library/FactoryLibrary.h"
#include "processor/BuiltInSounds.h"
#include "processor/FactorySound.h"
#include "processor/PresetLfo.h"

namespace
{
using tesk::BankLoad;
using tesk::FactoryPatch;
using tesk::MotionShape;

bool sameContourInUse (const tesk::Breakpoints& a, const tesk::Breakpoints& b)
{
    // Points beyond `count` are ignored, so two contours that differ only in unused points compare
    // equal.
    if (a.enabled != b.enabled || a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i)
    {
        const auto& p = a.points[(size_t) i];
        const auto& q = b.points[(size_t) i];
        if (p.x != q.x || p.y != q.y || p.curve != q.curve)
            return false;
    }
    return true;
}

MotionShape constantShape (float value)
{
    MotionShape shape;
    shape.fill (value);
    return shape;
}

/** A library of blank patches, long enough to reach factory index 6 + size - 1. */
std::vector<FactoryPatch> blankLibrary (int size)
{
    return std::vector<FactoryPatch> ((size_t) size, tesk::blankPatch());
}

FactoryPatch& entryAt (std::vector<FactoryPatch>& library, int factoryIndex)
{
    // `at` throws for an index outside the library, so a wrong case fails instead of writing
    // outside the vector.
    return library.at ((size_t) (factoryIndex - 6));
}

float value (const std::array<float, tesk::numParams>& values, const char* id)
{
    return values[(size_t) tesk::paramIndex (id)];
}
} // namespace

TEST (BuiltInSounds, EachChangesOnlyItsOwnSettingsFromTheDefaults)
{
    struct Change
    {
        const char* id;
        float value;
    };
    // Each row lists one built-in sound's changes from the defaults; sound 0 changes nothing.
    const std::vector<std::vector<Change>> sounds {
        {},
        { { "aBend", 0.65f }, { "aAsym", 0.55f }, { "aPD", 0.6f } },
        { { "aSync", 3.35f }, { "aFold", 2.2f }, { "aPD", 0.3f } },
        { { "bBend", 0.45f }, { "bTune", 12.0f }, { "pm", 1.35f } },
        { { "aAsym", 0.4f }, { "bTune", 12.0f }, { "fm", 2.8f }, { "ring", 0.55f } },
        { { "aSync", 2.0f }, { "aFold", 1.4f }, { "pm", 0.4f }, { "dst1", 4.0f }, { "depth1", 0.18f }, { "dst2", 12.0f },
          { "depth2", 0.65f }, { "src3", 1.0f }, { "dst3", 0.0f }, { "depth3", 0.25f } },
    };
    ASSERT_EQ ((int) sounds.size(), tesk::numBuiltInSounds);

    for (int index = 0; index < tesk::numBuiltInSounds; ++index)
    {
        auto expected = tesk::defaultParameterValues();
        for (const auto& change : sounds[(size_t) index])
        {
            const int param = tesk::paramIndex (change.id);
            ASSERT_GE (param, 0) << change.id;
            expected[(size_t) param] = change.value;
        }
        const auto values = tesk::builtInSoundValues (index);
        for (int i = 0; i < tesk::numParams; ++i)
        {
            EXPECT_EQ (values[(size_t) i], expected[(size_t) i]) << "sound " << index << " " << tesk::specs[(size_t) i].id;
            // The host would clamp anything outside the range, and the sound would not be the designed one.
            EXPECT_GE (values[(size_t) i], tesk::specs[(size_t) i].min) << tesk::specs[(size_t) i].id;
            EXPECT_LE (values[(size_t) i], tesk::specs[(size_t) i].max) << tesk::specs[(size_t) i].id;
        }
    }

    // Any index outside 0 to 5 falls back to the default values.
    for (int index : { -1, 6, INT_MAX })
        EXPECT_EQ (tesk::builtInSoundValues (index), tesk::defaultParameterValues()) << index;
}

TEST (BuiltInSounds, SoundFiveRoutesLfoOneAndTheModEnvelope)
{
    const auto values = tesk::builtInSoundValues (5);
    struct Route
    {
        int slot;
        float source; // 1 LFO 1, 2 mod envelope
        const char* target;
        float depth;
    };
    for (const Route& r : { Route { 1, 1.0f, "aFold", 0.18f }, Route { 2, 2.0f, "pm", 0.65f }, Route { 3, 1.0f, "aScan", 0.25f } })
    {
        // `slotParams[slot − 1]` is the route's source parameter, and the parameter two after it
        // holds the depth.
        const int sourceParam = tesk::slotParams[(size_t) r.slot - 1];
        EXPECT_EQ (values[(size_t) sourceParam], r.source) << r.slot;
        EXPECT_EQ (tesk::routeTarget (values, r.slot), tesk::paramIndex (r.target)) << r.slot;
        EXPECT_EQ (values[(size_t) sourceParam + 2], r.depth) << r.slot;
    }
    // No other route is live.
    for (int slot = 4; slot <= 12; ++slot)
        EXPECT_EQ (values[(size_t) tesk::slotParams[(size_t) slot - 1]], 0.0f) << slot;
}

TEST (FactorySound, BuiltInSoundsPlayTheBasicBankSineDrawingsAndNoSequence)
{
    const auto library = blankLibrary (1);
    for (int index = 0; index < 6; ++index)
    {
        const auto sound = tesk::factorySound (index, library);
        ASSERT_TRUE (sound.has_value()) << index;
        EXPECT_EQ (sound->values, tesk::builtInSoundValues (index));
        // Each pair is a bank slot and the table loaded into it; all six slots take table 0.
        const std::vector<BankLoad> banks { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 } };
        EXPECT_EQ (sound->banks, banks);
        for (const auto& shape : sound->lfoShapes)
            EXPECT_EQ (shape, tesk::sineMotionShape());
        EXPECT_EQ (sound->sequence, constantShape (0.0f));
        for (const auto& contour : sound->contours)
            EXPECT_TRUE (sameContourInUse (contour, tesk::Breakpoints {}));
    }
    // The built-in sounds need no library at all.
    EXPECT_TRUE (tesk::factorySound (5, {}).has_value());
}

TEST (FactorySound, IndicesOutsideTheListGiveNothing)
{
    const auto library = blankLibrary (10);
    // A library of 10 gives valid indices 0 to 15, so 16 is the first outside.
    for (int index : { -1, INT_MIN, 16, 17, INT_MAX })
        EXPECT_FALSE (tesk::factorySound (index, library).has_value()) << index;
    EXPECT_TRUE (tesk::factorySound (15, library).has_value());
    // With an empty library, only the built-in sounds exist.
    EXPECT_FALSE (tesk::factorySound (6, {}).has_value());

    // Over the process-wide library: 0 to 5 + its size.
    const int size = (int) tesk::factoryLibrary().size();
    EXPECT_FALSE (tesk::factorySound (-1).has_value());
    EXPECT_FALSE (tesk::factorySound (6 + size).has_value());
    const auto last = tesk::factorySound (5 + size);
    ASSERT_TRUE (last.has_value());
    EXPECT_EQ (last->values, tesk::factoryLibrary().back().values);
}

TEST (FactorySound, LibrarySoundsCarryTheirValuesAndTables)
{
    auto library = blankLibrary (20);
    auto& patch = entryAt (library, 9);
    patch.values[(size_t) tesk::paramIndex ("aFold")] = 3.25f;
    patch.waveA = 5;
    patch.waveB = 100;

    struct Case
    {
        std::array<int, 4> extraWaves;
        std::vector<BankLoad> banks;
    };
    // Extra wave i goes to slot i + 2, and only nonzero entries are loaded, negative ones
    // included. For example, {12, 0, 0, 201} loads slots 2 and 5, then A (slot 0, table 5) and B
    // (slot 1, table 100) last.
    const Case cases[] {
        { { 0, 0, 0, 0 }, { { 0, 5 }, { 1, 100 } } },
        { { 0, 203, 0, 0 }, { { 3, 203 }, { 0, 5 }, { 1, 100 } } },
        { { 12, 0, 0, 201 }, { { 2, 12 }, { 5, 201 }, { 0, 5 }, { 1, 100 } } },
        { { -3, 150, 17, 1 }, { { 2, -3 }, { 3, 150 }, { 4, 17 }, { 5, 1 }, { 0, 5 }, { 1, 100 } } },
    };
    for (const auto& c : cases)
    {
        patch.extraWaves = c.extraWaves;
        const auto sound = tesk::factorySound (9, library);
        ASSERT_TRUE (sound.has_value());
        EXPECT_EQ (sound->banks, c.banks);
        EXPECT_EQ (value (sound->values, "aFold"), 3.25f);
        EXPECT_EQ (sound->values, patch.values);
    }
}

TEST (FactorySound, LfoDrawingsFollowTheStoredNumbersOrTheIndex)
{
    struct Case
    {
        int index, lfo1, lfo2, lfo3; // stored numbers; -1 leaves LFO 2 or 3 to the index
        int drawing1, drawing2, drawing3;
    };
    const Case cases[] {
        { 40, 0, -1, -1, 0, 0, 0 },  // below 66 an unset drawing is the sine
        { 65, 2, -1, -1, 2, 0, 0 },
        { 66, 0, -1, -1, 0, 3, 3 },  // (66 AND 3) + 1
        { 67, 0, -1, -1, 0, 4, 3 },
        { 68, 0, -1, -1, 0, 1, 3 },
        { 69, 0, -1, -1, 0, 2, 3 },
        { 70, 0, -1, -1, 0, 3, 3 },
        { 70, 6, 5, 0, 6, 5, 0 },    // stored numbers win, 0 included
        { 70, 4, -7, 2, 4, 3, 2 },   // any negative number counts as unset
    };
    // A library of 70 reaches factory index 75, beyond every index in the table.
    auto library = blankLibrary (70);
    for (const auto& c : cases)
    {
        auto& patch = entryAt (library, c.index);
        patch.lfo1Preset = c.lfo1;
        patch.lfo2Preset = c.lfo2;
        patch.lfo3Preset = c.lfo3;
        const auto sound = tesk::factorySound (c.index, library);
        ASSERT_TRUE (sound.has_value());
        EXPECT_EQ (sound->lfoShapes[0], tesk::presetLfo (c.drawing1)) << c.index;
        EXPECT_EQ (sound->lfoShapes[1], tesk::presetLfo (c.drawing2)) << c.index << " " << c.lfo2;
        EXPECT_EQ (sound->lfoShapes[2], tesk::presetLfo (c.drawing3)) << c.index << " " << c.lfo3;
    }

    // Drawn shapes replace all three numbered drawings.
    auto& patch = entryAt (library, 70);
    patch.hasCustomLfo = true;
    patch.lfoShapes = { constantShape (0.1f), constantShape (-0.2f), constantShape (0.3f) };
    const auto sound = tesk::factorySound (70, library);
    ASSERT_TRUE (sound.has_value());
    EXPECT_EQ (sound->lfoShapes, patch.lfoShapes);
}

TEST (FactorySound, SequenceIsStoredPatternOrSilence)
{
    auto library = blankLibrary (80);
    struct Case
    {
        int index;
        std::array<float, 4> firstSteps;
        float step31;
    };
    // For index 85, the position is 85 − 78 = 7, so step 31 is entry (7 + 31) mod 8 = 6.
    const Case cases[] {
        { 77, { 0, 0, 0, 0 }, 0 },                 // below 78 no pattern
        { 78, { 0, 0.25f, 0, 0.5f }, 1 },          // pattern from its start
        { 80, { 0, 0.5f, -0.25f, 0.75f }, 0.25f }, // from position 2: step 31 is pattern entry (2 + 31) mod 8 = 1
        { 85, { 1, 0, 0.25f, 0 }, 0.25f },  // from position 7: step 31 is pattern 6
    };
    for (const auto& c : cases)
    {
        const auto sound = tesk::factorySound (c.index, library);
        ASSERT_TRUE (sound.has_value());
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (sound->sequence[k], c.firstSteps[k]) << c.index << " step " << k;
        EXPECT_EQ (sound->sequence[31], c.step31) << c.index;
        // The pattern repeats every eight steps.
        for (size_t k = 8; k < 32; ++k)
            EXPECT_EQ (sound->sequence[k], sound->sequence[k - 8]) << c.index << " step " << k;
    }

    auto& patch = entryAt (library, 80);
    patch.hasSequence = true;
    // A stored sequence replaces the shared pattern entirely.
    for (size_t k = 0; k < 32; ++k)
        patch.sequence[k] = (float) k / 32.0f;
    EXPECT_EQ (tesk::factorySound (80, library)->sequence, patch.sequence);
}

TEST (FactorySound, StoredContoursAreUsedOnlyWhenValid)
{
    auto library = blankLibrary (10);
    // A library of 10 makes factory index 12 library entry 6.
    auto& patch = entryAt (library, 12);

    tesk::Breakpoints ramp;
    ramp.enabled = true;
    ramp.count = 3;
    ramp.points[0] = { 0.0f, -1.0f, 0.0f };
    ramp.points[1] = { 0.5f, 1.0f, 2.0f };
    ramp.points[2] = { 1.0f, -1.0f, -0.5f };
    ASSERT_TRUE (ramp.valid());

    auto backwards = ramp;
    backwards.points[1].x = 1.5f; // x runs past the end of the cycle
    ASSERT_FALSE (backwards.valid());

    auto onePoint = ramp;
    onePoint.count = 1;
    ASSERT_FALSE (onePoint.valid());

    struct Case
    {
        std::shared_ptr<const tesk::Breakpoints> stored;
        bool kept;
    };
    const Case cases[] {
        { nullptr, false },
        { std::make_shared<const tesk::Breakpoints> (ramp), true },
        { std::make_shared<const tesk::Breakpoints> (backwards), false },
        { std::make_shared<const tesk::Breakpoints> (onePoint), false },
    };
    // Each case is tried on each LFO in turn. Only that LFO with a valid stored contour keeps it,
    // and all others get the default contour.
    for (size_t lfo = 0; lfo < 3; ++lfo)
        for (size_t c = 0; c < std::size (cases); ++c)
        {
            patch.lfoBreakpoints = {};
            patch.lfoBreakpoints[lfo] = cases[c].stored;
            const auto sound = tesk::factorySound (12, library);
            ASSERT_TRUE (sound.has_value());
            for (size_t j = 0; j < 3; ++j)
            {
                const bool expectStored = j == lfo && cases[c].kept;
                EXPECT_TRUE (sameContourInUse (sound->contours[j], expectStored ? ramp : tesk::Breakpoints {}))
                    << "lfo " << lfo << " case " << c << " contour " << j;
            }
        }
}
