/*
 * Checks the state writer by saving sounds and reading the result back with the reader.
 * EditedSound builds a parameter tree and a sound description far from the defaults. writeState
 * serialises them, read parses the block, and expectLoadedAsEdited compares each part exactly.
 * Further tests check the fixed layout from makeStateTree and how bad content is limited so the
 * reader accepts it. They also cover the size bound on a resave, what reduceToPresetInformation
 * strips, and the trip through the processor's parameter tree.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <random>

#include "StateFixture.h"
#include "support/ScopedCommaLocale.h"
#include "processor/Processor.h"

using namespace statefixture;

namespace
{
// A sound far from the defaults, every part of it in use.
struct EditedSound
{
    juce::ValueTree tree = defaultParameterTree();
    tesk::SoundDescription sound = defaultSound();

    EditedSound()
    {
        // The fixed seed 7 makes the edited sound the same on every run.
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        for (int p = 0; p < tesk::numParams; ++p)
        {
            const auto& spec = tesk::specs[(size_t) p];
            // Each value is spread across its spec's range and rounded for discrete parameters.
            float v = spec.min + unit (rng) * (spec.max - spec.min);
            if (tesk::discreteParam (p))
                v = std::round (v);
            paramChild (tree, spec.id).setProperty ("value", (double) v, nullptr);
        }

        for (int k = 0; k < tesk::numStateBanks; ++k)
        {
            auto bank = tesk::makeEmptyBank();
            // Frame counts vary by bank: bank 0 has 1, bank 1 has 4 and bank 5 has 16.
            bank->frames = 1 + (k * 3) % 16;
            for (auto& frame : bank->samples)
                for (auto& s : frame)
                    s = (unit (rng) * 2.0f - 1.0f) * 1.01f;
            bank->build (false);
            sound.banks[(size_t) k] = std::move (bank);
        }
        for (auto& shape : sound.shapes)
            for (auto& v : shape)
                v = unit (rng) * 2.0f - 1.0f;
        for (auto& contour : sound.contours)
        {
            contour.enabled = true;
            contour.count = 65;
            // 65 points spaced 1/64 apart cover x from 0 to 1, and every seventh point sets its
            // third field to 2.0.
            for (int i = 0; i < 65; ++i)
                contour.points[(size_t) i] = { (float) i / 64.0f, unit (rng) * 2.0f - 1.0f, i % 7 == 0 ? 2.0f : unit (rng) * 2.0f - 1.0f };
        }
        sound.settings = { 85, 2, 12 };
        // Keys are channel * 128 + controller. Channel 1 controller 0 and channel 16 controller
        // 119 are the extremes, and two parameters share the latter, which the reader allows.
        sound.midiMap[0] = 1 * 128 + 0;
        sound.midiMap[43] = 16 * 128 + 119;
        sound.midiMap[342] = 16 * 128 + 119;
    }
};

float floatValue (const juce::ValueTree& tree, const char* id)
{
    // Values are compared as float after passing through the double the tree stores.
    return (float) (double) paramChild (tree, id).getProperty ("value");
}

void expectLoadedAsEdited (const tesk::LoadedState& loaded, const EditedSound& edited, bool withInstance)
{
    for (const auto& spec : tesk::specs)
        EXPECT_EQ (floatValue (loaded.tree, spec.id), floatValue (edited.tree, spec.id)) << spec.id;
    for (int k = 0; k < tesk::numStateBanks; ++k)
        EXPECT_EQ (0, std::memcmp (loaded.banks[(size_t) k].get(), edited.sound.banks[(size_t) k].get(), sizeof (tesk::Bank))) << k;
    EXPECT_EQ (loaded.shapes, edited.sound.shapes);
    for (int k = 0; k < tesk::numStateContours; ++k)
        EXPECT_EQ (0, std::memcmp (&loaded.contours[(size_t) k], &edited.sound.contours[(size_t) k], sizeof (tesk::Breakpoints))) << k;
    // Preset information drops the settings and the MIDI map, so those are compared only for a
    // full block.
    if (withInstance)
    {
        EXPECT_EQ (loaded.settings, edited.sound.settings);
        EXPECT_EQ (loaded.midiMap, edited.sound.midiMap);
    }
}

} // namespace

TEST (StateWriter, RoundTripKeepsEverySoundPartExactly)
{
    const EditedSound edited;
    juce::MemoryBlock block;
    tesk::writeState (edited.tree.createCopy(), edited.sound, block);

    const auto reading = read (block);
    ASSERT_TRUE (reading.state) << reading.refusal;
    expectLoadedAsEdited (*reading.state, edited, true);

    // The preset information carries the same sound but no instance settings.
    tesk::reduceToPresetInformation (block);
    const auto preset = read (block);
    ASSERT_TRUE (preset.state) << preset.refusal;
    expectLoadedAsEdited (*preset.state, edited, false);
    EXPECT_EQ (preset.state->settings, tesk::InstanceSettings {});
    EXPECT_EQ (preset.state->midiMap, tesk::emptyMidiMap());
}

// A host may switch the process to a locale with a decimal comma; saved numbers must not care.
TEST (StateWriter, RoundTripIsTheSameInADecimalCommaLocale)
{
    // When no decimal-comma locale can be set up, the test is skipped instead of passing
    // vacuously.
    tesk::test::ScopedCommaLocale locale;
    if (! locale.active)
        GTEST_SKIP() << "no decimal-comma locale can be made on this machine";
    ASSERT_STREQ (std::localeconv()->decimal_point, ",");

    const EditedSound edited;
    juce::MemoryBlock block;
    tesk::writeState (edited.tree.createCopy(), edited.sound, block);
    const auto reading = read (block);
    ASSERT_TRUE (reading.state) << reading.refusal;
    expectLoadedAsEdited (*reading.state, edited, true);

    // Hand-written text with a decimal point must still read as 0.25 while the comma locale is
    // active.
    auto tree = treeOf (block);
    paramChild (tree, "aScan").setProperty ("value", "0.25", nullptr);
    const auto changed = read (blockOf (tree));
    ASSERT_TRUE (changed.state) << changed.refusal;
    EXPECT_EQ ((double) paramChild (changed.state->tree, "aScan").getProperty ("value"), 0.25);
}

TEST (StateWriter, LaysTheTreeOutInItsFixedOrder)
{
    auto sound = defaultSound();
    // Slot 340 is mapped before slot 5, yet the mappings are written in parameter order.
    sound.midiMap[340] = 2 * 128 + 1;
    sound.midiMap[5] = 1 * 128 + 64;
    auto tree = defaultParameterTree();
    tree.setProperty ("factoryIndex", 3, nullptr);
    tree.setProperty ("version", 7, nullptr); // overwritten in place
    tree.setProperty ("uiScale", 90, nullptr); // removed: the instance value is 100

    auto written = tesk::makeStateTree (tree, sound);
    juce::StringArray properties;
    for (int i = 0; i < written.getNumProperties(); ++i)
        properties.add (written.getPropertyName (i).toString());
    // version keeps its place after factoryIndex, the four shapes follow, and uiScale is gone.
    EXPECT_EQ (properties.joinIntoString (" "), "factoryIndex version lfo lfo2 lfo3 lfo4");
    EXPECT_EQ (written["version"].toString(), "11");

    juce::StringArray children;
    for (const auto& child : written)
        if (! child.hasType ("PARAM"))
            children.add (child.getType().toString() + child["index"].toString() + child["parameter"].toString());
    // After the parameters, which start with aScan, come the mappings, then contours 0 to 2, then
    // banks 0 to 5.
    EXPECT_EQ (children.joinIntoString (" "),
               "MidiMappingaPD MidiMappingfxDst10 Breakpoints0 Breakpoints1 Breakpoints2 Bank0 Bank1 Bank2 Bank3 Bank4 Bank5");
    EXPECT_EQ (written.getChild (0)["id"].toString(), "aScan");

    // Settings that differ from the written defaults appear as root properties ahead of version.
    sound.settings = { 70, 1, 24 };
    written = tesk::makeStateTree (defaultParameterTree(), sound);
    EXPECT_EQ (written.getPropertyName (0).toString(), "maxPolyphony");
    EXPECT_EQ (written.getPropertyName (1).toString(), "pitchBendRange");
    EXPECT_EQ (written.getPropertyName (2).toString(), "uiScale");
    EXPECT_EQ (written.getPropertyName (3).toString(), "version");
}

// Whatever the processor holds, what it saves must load again.
TEST (StateWriter, LimitsWhatTheReaderWouldRefuse)
{
    // A NaN, an out-of-range value and a missing value must all be written as text the reader
    // accepts.
    auto tree = defaultParameterTree();
    paramChild (tree, "aScan").setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    paramChild (tree, "gain").setProperty ("value", 7.0, nullptr);
    paramChild (tree, "aTune").removeProperty ("value", nullptr);

    auto sound = defaultSound();
    auto bank = tesk::makeEmptyBank();
    bank->frames = 0;
    bank->samples[0][0] = 2.0f;
    bank->samples[0][1] = std::numeric_limits<float>::quiet_NaN();
    sound.banks[3] = std::move (bank);
    sound.banks[5] = nullptr;
    sound.shapes[2][0] = 1.5f;
    sound.shapes[2][1] = -std::numeric_limits<float>::infinity();
    sound.contours[1].count = 1;
    sound.midiMap[1] = 5;                 // channel 0
    sound.midiMap[2] = 17 * 128 + 1;      // channel 17
    sound.midiMap[3] = 1 * 128 + 120;     // controller 120
    sound.settings = { 200, 3, 0 };

    juce::MemoryBlock block;
    tesk::writeState (tree, sound, block);
    const auto reading = read (block);
    ASSERT_TRUE (reading.state) << reading.refusal;
    const auto& s = *reading.state;

    // Each bad value is limited on the way out. The parameters read as 0, frames 0 becomes 1, a
    // sample of 2 becomes 1.01 and NaN becomes 0. The missing bank becomes one frame, shapes stay
    // within 1 with infinity as 0, and the one-point contour becomes two. The bad mappings are
    // dropped and the settings read 125, 8 and 1.
    EXPECT_EQ (floatValue (s.tree, "aScan"), 0.0f);
    EXPECT_EQ (floatValue (s.tree, "gain"), 0.0f);
    EXPECT_EQ (floatValue (s.tree, "aTune"), 0.0f);
    EXPECT_EQ (s.banks[3]->frames, 1);
    EXPECT_EQ (s.banks[3]->samples[0][0], 1.01f);
    EXPECT_EQ (s.banks[3]->samples[0][1], 0.0f);
    EXPECT_EQ (s.banks[5]->frames, 1);
    EXPECT_EQ (s.shapes[2][0], 1.0f);
    EXPECT_EQ (s.shapes[2][1], 0.0f);
    EXPECT_EQ (s.contours[1].count, 2);
    EXPECT_EQ (s.midiMap, tesk::emptyMidiMap());
    EXPECT_EQ (s.settings, (tesk::InstanceSettings { 125, 8, 1 }));
}

// The largest content a load accepts, saved again with the largest sound, still loads.
TEST (StateWriter, SavedStateStaysWithinTheSizeLimit)
{
    const EditedSound edited;
    // worst maximises what the writer emits: every slot is mapped with the longest key and every
    // bank has 16 frames.
    auto worst = edited.sound;
    for (auto& key : worst.midiMap)
        key = 16 * 128 + 119;
    for (auto& bank : worst.banks)
    {
        // A fresh copy per bank leaves the banks that worst shares with edited.sound untouched.
        auto full = std::make_shared<tesk::Bank> (*bank);
        full->frames = 16;
        bank = full;
    }

    juce::MemoryBlock soundOnly;
    tesk::writeState (edited.tree.createCopy(), worst, soundOnly);
    // The sound alone must fit within regeneratedBytesBound, the amount the room calculations set
    // aside for a resave.
    EXPECT_LE (soundOnly.getSize(), tesk::regeneratedBytesBound());

    // Other content fills the room beside that bound, less a 5000-byte margin, so the load is
    // accepted.
    const int room = tesk::maxStateBytes - (int) tesk::regeneratedBytesBound() - 5000;
    auto tree = treeOf (validBlock());
    tree.setProperty ("userPresetNotes", juce::String::repeatedString ("n", room), nullptr);
    const auto loaded = read (blockOf (tree));
    ASSERT_TRUE (loaded.state) << loaded.refusal;

    auto installed = loaded.state->tree.createCopy();
    // The edited parameter values are installed after loading, then the state is saved again with
    // the largest sound.
    for (auto child : installed)
        if (child.hasType ("PARAM"))
            child.setProperty ("value", paramChild (edited.tree, child["id"].toString().toRawUTF8())["value"], nullptr);
    juce::MemoryBlock block;
    tesk::writeState (installed, worst, block);
    EXPECT_LE (block.getSize(), (size_t) tesk::maxStateBytes);
    EXPECT_TRUE (read (block).state);
}

TEST (StateWriter, PresetInformationKeepsAllButTheInstance)
{
    auto sound = defaultSound();
    sound.settings = { 80, 4, 7 };
    sound.midiMap[10] = 3 * 128 + 9;
    auto tree = defaultParameterTree();
    tree.setProperty ("userPresetName", "Pad", nullptr);
    juce::ValueTree extra ("FutureThing");
    tree.appendChild (extra, nullptr);

    juce::MemoryBlock block;
    tesk::writeState (tree, sound, block);
    tesk::reduceToPresetInformation (block);
    const auto preset = treeOf (block);
    // Reduction removes the three settings but keeps the version, the shapes and unrelated root
    // properties such as userPresetName.
    for (const char* gone : { "uiScale", "maxPolyphony", "pitchBendRange" })
        EXPECT_FALSE (preset.hasProperty (gone)) << gone;
    for (const char* kept : { "version", "lfo", "lfo2", "lfo3", "lfo4", "userPresetName" })
        EXPECT_TRUE (preset.hasProperty (kept)) << kept;
    // Every parameter, contour and bank child stays, the mappings go, and unknown children are
    // carried over.
    int params = 0, contours = 0, banks = 0, mappings = 0, extras = 0;
    for (const auto& child : preset)
    {
        params += child.hasType ("PARAM");
        contours += child.hasType ("Breakpoints");
        banks += child.hasType ("Bank");
        mappings += child.hasType ("MidiMapping");
        extras += child.hasType ("FutureThing");
    }
    EXPECT_EQ (params, tesk::numParams);
    EXPECT_EQ (contours, 3);
    EXPECT_EQ (banks, 6);
    EXPECT_EQ (mappings, 0);
    EXPECT_EQ (extras, 1);

    // A block that cannot be read as a state is left exactly as it was.
    juce::MemoryBlock unreadable ("not a state", 11);
    tesk::reduceToPresetInformation (unreadable);
    EXPECT_EQ (unreadable, juce::MemoryBlock ("not a state", 11));
}

// Through the framework's parameter tree, as the processor installs and saves it.
TEST (StateWriter, ParameterTreeInstallsTheCheckedNumbersAndKeepsTheRest)
{
    // parameters is the framework's parameter tree state, into which a loaded tree is installed
    // with replaceState.
    TeskProcessor processor;
    auto& parameters = processor.parameters;

    auto tree = treeOf (validBlock());
    juce::ValueTree renamed ("vINTREL");
    renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
    paramChild (renamed, "aScan").setProperty ("value", "0x1", nullptr);     // the tree alone would read 0
    // Leading blanks, a newline included, are accepted and reach the parameter as -12.5.
    paramChild (renamed, "aTune").setProperty ("value", " \n-12.5", nullptr);
    renamed.setProperty ("extraRoot", "kept", nullptr);
    juce::ValueTree unknown ("FutureThing");
    unknown.setProperty ("what", "kept", nullptr);
    renamed.appendChild (unknown, nullptr);

    const auto reading = read (blockOf (renamed));
    ASSERT_TRUE (reading.state) << reading.refusal;
    parameters.replaceState (reading.state->tree);
    EXPECT_EQ (parameters.getRawParameterValue ("aScan")->load(), 1.0f);
    EXPECT_EQ (parameters.getRawParameterValue ("aTune")->load(), -12.5f);

    juce::MemoryBlock again;
    // Saving from copyState keeps the root tag as loaded, the extra root property and the unknown
    // child.
    tesk::writeState (parameters.copyState(), defaultSound(), again);
    const auto saved = treeOf (again);
    EXPECT_EQ (saved.getType().toString(), "vINTREL");
    EXPECT_EQ (saved["extraRoot"].toString(), "kept");
    EXPECT_TRUE (childOf (saved, "FutureThing", "what", "kept").isValid());
    EXPECT_TRUE (read (again).state);

    // Reducing to preset information keeps the unknown child too.
    tesk::reduceToPresetInformation (again);
    EXPECT_TRUE (childOf (treeOf (again), "FutureThing", "what", "kept").isValid());
}
