// Modulation preset files: the strict reader, the verified write, the dialog results and the starters.

#include <gtest/gtest.h>

#include <functional>

#include "WorkshopFixture.h"
#include "support/HelperProcess.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationPreset.h"
#include "workshop/ModulationPresetFile.h"
#include "workshop/ModulationStarters.h"
#include "workshop/ModulationWorkshop.h"
#include "workshop/WorkshopPresets.h"
#include "support/TemporaryFolder.h"

using namespace workshoptest;
namespace messages = tesk::presetMessages;

namespace
{
// Property name of the value that each child entry of an encoded preset carries, as `setValue`
// writes it.
const juce::Identifier valueKey ("value");

struct PresetBench : testing::Test, ProcessorBench
{
    PresetBench() { folder.createDirectory(); }
    ~PresetBench() override { folder.deleteRecursively(); }

    std::unique_ptr<ModulationWorkshop> open (int source)
    {
        auto w = std::make_unique<ModulationWorkshop> (*processor, source);
        w->setBounds (0, 0, 1380, 940);
        return w;
    }

    // Records what the dialog would remember when it opens: the workshop, the state generation,
    // the source, save or load, the source's extension, and the workshop's current preset encoded.
    // The `DialogResults` test shows that a save writes this encoded state even after a dial has
    // moved.
    tesk::PresetDialogMemory remember (ModulationWorkshop& w, bool save)
    {
        return { &w, processor->stateGeneration.load(), w.source, save, tesk::modulationExtension (w.source),
                 w.capturePreset().encode (w.source) };
    }

    // Writes the tree's XML as text under `name`, giving a file whose content is a well-formed
    // preset tree of any source.
    juce::File fileWith (const juce::String& name, const juce::ValueTree& tree)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (tree.createXml()->toString());
        return file;
    }

    const juce::File folder = tesk::test::uniqueTemporaryFolder ("vintrel-presets");
};

// Copies only values, drawing and breakpoints into two snapshots and compares them with the
// snapshot's own equality. The other snapshot fields stay default on both sides, so only the
// preset's parts can differ.
bool samePreset (const tesk::ModulationPreset& a, const tesk::ModulationPreset& b)
{
    WorkshopSnapshot x, y;
    x.values = a.values, x.drawing = a.drawing, x.breakpoints = a.breakpoints;
    y.values = b.values, y.drawing = b.drawing, y.breakpoints = b.breakpoints;
    return x == y;
}

// Fills only the values, one per parameter of the source in `modulationParameters` order. Drawing
// and breakpoints keep the preset's defaults.
tesk::ModulationPreset defaultsOf (int source)
{
    tesk::ModulationPreset preset;
    for (const int p : tesk::modulationParameters (source))
        preset.values.push_back (tesk::specs[(size_t) p].defaultValue);
    return preset;
}

// Sets the value property on the `child`-th child of `tree`; the child index is the entry position
// described in the next test's comment.
void setValue (juce::ValueTree tree, int child, const juce::var& value) { tree.getChild (child).setProperty (valueKey, value, nullptr); }
} // namespace

// Each case encodes the defaults of its source, applies one change and decodes. The table gives
// one version of every kind that must pass, followed by single changes on either side of a rule,
// such as version "1.0" accepted but "1x" refused.
TEST_F (PresetBench, DecodeAcceptsAndRefusesSingleChanges)
{
    // Entries: LFO 1 = TEMPO; sequencer 0 = STEPS, 7 + i = gate i, 71 + i = tie i; envelope 8, 9 = loop start, end.
    struct Case
    {
        const char* what;
        int source;
        std::function<void (juce::ValueTree)> change;
        bool accepted;
    };
    const Case cases[] {
        { "unchanged LFO", 0, [] (juce::ValueTree) {}, true },
        { "unchanged sequencer", 3, [] (juce::ValueTree) {}, true },
        { "unchanged envelope", 4, [] (juce::ValueTree) {}, true },
        { "unchanged amplitude", 6, [] (juce::ValueTree) {}, true },
        { "version 1.0", 0, [] (juce::ValueTree t) { t.setProperty ("version", "1.0", nullptr); }, true },
        { "step gate 0.5", 3, [] (juce::ValueTree t) { setValue (t, 7 + 3, 0.5); }, true },
        { "sample -1", 0, [] (juce::ValueTree t) { setValue (t.getChild (4), 5, -1.0); }, true },
        { "version 2", 0, [] (juce::ValueTree t) { t.setProperty ("version", 2, nullptr); }, false },
        { "version 1x", 0, [] (juce::ValueTree t) { t.setProperty ("version", "1x", nullptr); }, false },
        { "no version", 0, [] (juce::ValueTree t) { t.removeProperty ("version", nullptr); }, false },
        { "another type", 0, [] (juce::ValueTree t) { t.setProperty ("type", "Sequence", nullptr); }, false },
        { "envelope type on amplitude", 6, [] (juce::ValueTree t) { t.setProperty ("type", "Envelope", nullptr); }, false },
        { "a child more", 6, [] (juce::ValueTree t) { t.appendChild (t.getChild (0).createCopy(), nullptr); }, false },
        { "a child less", 3, [] (juce::ValueTree t) { t.removeChild (5, nullptr); }, false },
        { "tempo 2.5", 0, [] (juce::ValueTree t) { setValue (t, 1, 2.5); }, false },
        { "steps 0", 3, [] (juce::ValueTree t) { setValue (t, 0, 0); }, false },
        { "tie 0.5", 3, [] (juce::ValueTree t) { setValue (t, 71 + 2, 0.5); }, false },
        { "setting text", 6, [] (juce::ValueTree t) { setValue (t, 0, "0.1s"); }, false },
        { "setting nan", 6, [] (juce::ValueTree t) { setValue (t, 0, "nan"); }, false },
        { "sample 1.0001", 0, [] (juce::ValueTree t) { setValue (t.getChild (4), 5, 1.0001); }, false },
        { "31 samples", 3, [] (juce::ValueTree t) { t.getChild (103).removeChild (0, nullptr); }, false },
        { "contour not closing", 1, [] (juce::ValueTree t) { t.getChild (5).getChild (1).setProperty ("x", 0.5, nullptr); }, false },
        { "loop start at end", 4, [] (juce::ValueTree t) { setValue (t, 8, 0.5); setValue (t, 9, 0.5); }, false },
        { "loop start above end", 5, [] (juce::ValueTree t) { setValue (t, 8, 0.6); setValue (t, 9, 0.5); }, false },
    };
    for (const auto& c : cases)
    {
        auto tree = defaultsOf (c.source).encode (c.source);
        c.change (tree);
        tesk::ModulationPreset out;
        // A sentinel value: a refused decode must leave `out` exactly as it was, so any partial
        // write shows up as a difference.
        out.values = { 42.0f };
        EXPECT_EQ (tesk::ModulationPreset::decode (tree, c.source, out), c.accepted) << c.what;
        if (! c.accepted)
        {
            EXPECT_EQ (out.values, std::vector<float> { 42.0f }) << c.what << ": a refusal writes nothing";
        }
    }
    // A root with another name is refused even when it is bare; the preset it would fill is a
    // temporary.
    EXPECT_FALSE (tesk::ModulationPreset::decode (juce::ValueTree ("TeskModulationX"), 6, *std::make_unique<tesk::ModulationPreset>()));
}

TEST_F (PresetBench, EveryParameterAtItsLimitsSurvivesSaveAndLoad)
{
    // The counter gives every save its own file name, because the writer refuses an existing file.
    int saved = 0;
    for (const int source : { 0, 1, 2, 3, 4, 5, 6 })
    {
        const auto params = tesk::modulationParameters (source);
        for (size_t i = 0; i < params.size(); ++i)
            for (const bool top : { false, true })
            {
                auto preset = defaultsOf (source);
                const auto& spec = tesk::specs[(size_t) params[i]];
                // Only one entry moves per round, to its spec's maximum or minimum, with all
                // others at their defaults. A failure therefore names the exact parameter and
                // limit.
                preset.values[i] = top ? spec.max : spec.min;
                // (a loop start at its limits stays below the default end, an end above the default start)
                if (source <= 3)
                    preset.drawing[7] = top ? 1.0f : -1.0f;
                const auto file = folder.getChildFile (juce::String (saved++) + tesk::modulationExtension (source));
                ASSERT_EQ (tesk::saveModulationFile (file, preset.encode (source)), "") << source << " " << i;
                // Goes through the full path: verified write, strict read, then decode, all of
                // which must accept before the round trip is compared.
                const auto read = tesk::readModulationFile (file);
                ASSERT_EQ (read.message, "");
                tesk::ModulationPreset back;
                ASSERT_TRUE (tesk::ModulationPreset::decode (read.tree, source, back)) << "source " << source << " entry " << i << (top ? " max" : " min");
                EXPECT_TRUE (samePreset (back, preset)) << source << " " << i;
            }
    }
}

TEST_F (PresetBench, FileSizeLimitAndPlainXml)
{
    // A valid amplitude file padded with blanks after the root to an exact size.
    const auto text = defaultsOf (6).encode (6).createXml()->toString();
    // Pads the valid XML with spaces after the root up to an exact byte count. With the XML taking
    // N bytes, N spaces short of the target are appended. The size check below confirms the text
    // is single-byte, so the count matches the file.
    const auto sized = [&] (int bytes)
    {
        const auto file = folder.getChildFile ("sized" + juce::String (bytes) + ".teskamp");
        file.replaceWithText (text + juce::String::repeatedString (" ", bytes - (int) text.getNumBytesAsUTF8()));
        EXPECT_EQ (file.getSize(), bytes);
        return tesk::readModulationFile (file);
    };
    // 65536 bytes is accepted and 65537 is refused as too large, so the limit includes 65536
    // itself.
    EXPECT_EQ (sized (65536).message, "");
    EXPECT_EQ (sized (65537).message, messages::tooLarge);

    // The framework's parser would expand entities and open what a SYSTEM identifier names.
    for (const char* hostile : { "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"/dev/zero\"><TeskModulation/>",
                                 "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><TeskModulation version=\"&b;\"/>",
                                 "<TeskModulation><!-- note --></TeskModulation>", "not xml", "" })
    {
        // The same name is reused, and `replaceWithText` overwrites it for each hostile text,
        // including the empty one.
        const auto file = folder.getChildFile ("hostile.teskamp");
        file.replaceWithText (hostile);
        EXPECT_EQ (tesk::readModulationFile (file).message, messages::invalid) << hostile;
    }
    // A missing file gets the invalid sentence, not a separate one.
    EXPECT_EQ (tesk::readModulationFile (folder.getChildFile ("missing.teskamp")).message, messages::invalid);
}

TEST_F (PresetBench, SaveNeverOverwritesAndWritesOnlyWhatLoadsBack)
{
    const auto tree = defaultsOf (0).encode (0);
    const auto file = folder.getChildFile ("Mine.tesklfo");
    ASSERT_EQ (tesk::saveModulationFile (file, tree), "");
    const auto bytes = file.loadFileAsString();
    // The writer starts with a UTF-8 declaration ended by CR LF.
    EXPECT_TRUE (bytes.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    auto other = defaultsOf (0);
    other.values[0] = 3.0f;
    // A second save under the same name is refused with the exists message, and the first file's
    // bytes stay as they were.
    EXPECT_EQ (tesk::saveModulationFile (file, other.encode (0)), messages::exists);
    EXPECT_EQ (file.loadFileAsString(), bytes);

    // A loop start at its end is reachable through automation; the reader refuses it, so it is not written.
    auto loop = defaultsOf (4);
    // Entries 8 and 9 of the envelope, loop start and end, set equal give a preset that encodes
    // but that the reader would refuse.
    loop.values[8] = loop.values[9] = 0.5f;
    const auto refused = folder.getChildFile ("Loop.teskenv");
    EXPECT_EQ (tesk::saveModulationFile (refused, loop.encode (4)), messages::notEncoded);
    EXPECT_FALSE (refused.exists());
    // Exactly one file, Mine.tesklfo, remains. The refused save left neither its target nor
    // anything it wrote along the way.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1)
        << "no temporary file is left";
}

TEST_F (PresetBench, SaveWaitsForTheFolderLock)
{
    // A helper process takes the lock named for this folder and prints "locked" once it holds it.
    // The test waits up to ten seconds for that line before saving.
    tesk::test::HelperProcess holder ({ VINTREL_LOCK_HOLDER_PATH, tesk::modulationLockName (folder).toStdString() });
    ASSERT_EQ (holder.readLine (std::chrono::seconds (10)), std::optional<std::string> ("locked"));
    const auto file = folder.getChildFile ("Busy.teskamp");
    EXPECT_EQ (tesk::saveModulationFile (file, defaultsOf (6).encode (6)), messages::busy);
    EXPECT_FALSE (file.exists());
    // Closing the helper's input is what lets it exit. Once it has gone, within five seconds, the
    // same save succeeds.
    holder.closeInput();
    ASSERT_TRUE (holder.waitForExit (std::chrono::seconds (5)));
    EXPECT_EQ (tesk::saveModulationFile (file, defaultsOf (6).encode (6)), "");
}

TEST_F (PresetBench, DialogResults)
{
    auto w = open (0);
    // The first LFO parameter is moved before the dialog opens, so the remembered preset holds
    // 2.0.
    automate (tesk::modulationParameters (0)[0], 2.0f);

    // Save writes the state from the opening, with the source's extension, even after a dial moved.
    auto memory = remember (*w, true);
    const float atOpening = value (tesk::modulationParameters (0)[0]);
    automate (tesk::modulationParameters (0)[0], 7.0f);
    // The chosen ".txt" name is saved with the LFO extension in its place, as the check of
    // Chosen.tesklfo shows.
    EXPECT_EQ (tesk::presetDialogResult (memory, folder.getChildFile ("Chosen.txt")), "");
    const auto saved = folder.getChildFile ("Chosen.tesklfo");
    ASSERT_TRUE (saved.existsAsFile());
    tesk::ModulationPreset back;
    ASSERT_TRUE (tesk::ModulationPreset::decode (tesk::readModulationFile (saved).tree, 0, back));
    EXPECT_EQ (back.values[0], atOpening);

    // Cancelled or the workshop gone: nothing, not even a message.
    EXPECT_EQ (tesk::presetDialogResult (memory, juce::File()), "");
    auto gone = remember (*w, true);
    gone.workshop = nullptr;
    // With the workshop cleared from the memory, a save is dropped silently and writes no file.
    EXPECT_EQ (tesk::presetDialogResult (gone, folder.getChildFile ("Gone")), "");
    EXPECT_FALSE (folder.getChildFile ("Gone.tesklfo").exists());

    // A published drawing moves the generation; another source is another sound.
    memory = remember (*w, true);
    // Publishing a shape moves the processor's state generation. The memory taken just before is
    // then stale, and the save answers "changed" without writing Late.tesklfo.
    processor->publishShape (tesk::MotionShape {}, 0);
    EXPECT_EQ (tesk::presetDialogResult (memory, folder.getChildFile ("Late")), messages::changed);
    memory = remember (*w, false);
    w->selectSource (1);
    // Memory taken for source 0 no longer matches after the workshop switched to source 1, so even
    // a valid file is refused.
    EXPECT_EQ (tesk::presetDialogResult (memory, saved), messages::changed);
    EXPECT_FALSE (folder.getChildFile ("Late.tesklfo").exists());
}

TEST_F (PresetBench, RefusedLoadChangesNothing)
{
    auto w = open (3);
    w->starter (1);
    ASSERT_EQ (w->edits.undoSteps().size(), 1u);
    const auto before = w->snapshot();
    const auto generation = processor->stateGeneration.load();
    // The gesture counts start from zero here, so any begin sent by a refused load would show.
    gestures.reset();

    auto lfo = defaultsOf (0);
    // A valid LFO preset under the sequencer's extension is refused as invalid, because decoding
    // checks the source, not the file name.
    const auto foreign = fileWith ("foreign.teskseq", lfo.encode (0));
    const auto big = folder.getChildFile ("big.teskseq");
    // 70000 bytes exceeds the 65536-byte limit.
    big.replaceWithText (juce::String::repeatedString (" ", 70000));
    for (const auto& [file, message] : { std::pair { foreign, messages::invalid }, { big, messages::tooLarge } })
    {
        EXPECT_EQ (tesk::presetDialogResult (remember (*w, false), file), message);
        EXPECT_EQ (w->snapshot(), before);
        EXPECT_EQ (processor->stateGeneration.load(), generation);
        EXPECT_EQ (w->edits.undoSteps().size(), 1u);
        EXPECT_EQ (gestures.totalBegins(), 0);
    }
}

TEST_F (PresetBench, SavedPresetsLoadBackEqualAsOneUndoStep)
{
    for (const int source : { 0, 3, 4, 6 })
    {
        auto w = open (source);
        // Starter 3 is saved. Starter 2 is then applied so that the load has a real difference to
        // make.
        w->starter (3);
        const auto saved = w->capturePreset();
        const auto file = folder.getChildFile ("back" + juce::String (source) + tesk::modulationExtension (source));
        ASSERT_EQ (tesk::presetDialogResult (remember (*w, true), file), "");

        w->starter (2);
        ASSERT_FALSE (samePreset (w->capturePreset(), saved)) << source;
        const auto steps = w->edits.undoSteps().size();
        EXPECT_EQ (tesk::presetDialogResult (remember (*w, false), file), "");
        EXPECT_TRUE (samePreset (w->capturePreset(), saved)) << source;
        // The whole load is exactly one more undo step, and undoing it brings back the starter 2
        // sound, not the saved one.
        EXPECT_EQ (w->edits.undoSteps().size(), steps + 1) << source;
        w->undoEdit();
        EXPECT_FALSE (samePreset (w->capturePreset(), saved)) << source;
    }
}

TEST_F (PresetBench, AnLfo2FileLoadsIntoLfo1)
{
    auto w = open (1);
    w->starter (2);
    const auto lfo2 = w->capturePreset();
    const auto file = folder.getChildFile ("two.tesklfo");
    ASSERT_EQ (tesk::presetDialogResult (remember (*w, true), file), "");

    // Loading an LFO 2 file into LFO 1 is accepted. The rate, the tempo choice of 4.0 and a
    // five-point contour arrive as the LFO 2 starter set them.
    w->selectSource (0);
    EXPECT_EQ (tesk::presetDialogResult (remember (*w, false), file), "");
    const auto lfo1 = w->capturePreset();
    EXPECT_TRUE (samePreset (lfo1, lfo2));
    const auto params = tesk::modulationParameters (0);
    EXPECT_EQ (value (params[1]), 4.0f);
    EXPECT_TRUE (processor->readBreakpoints (0).enabled);
    EXPECT_EQ (processor->readBreakpoints (0).count, 5);
}

TEST_F (PresetBench, StartersSetTheirTablesAndLeaveTheRestAtDefaults)
{
    // Envelope starters leave curves, legato and (but for the swell on a modulation envelope) the loop alone.
    for (const int source : { 4, 6 })
    {
        auto w = open (source);
        const auto params = tesk::modulationParameters (source);
        // Every parameter goes to a quarter of its range, for example 0.25 on a 0..1 range. Legato
        // is set to 1, so the test can see which values the starter leaves alone.
        for (const int p : params)
            automate (p, tesk::specs[(size_t) p].min + 0.25f * (tesk::specs[(size_t) p].max - tesk::specs[(size_t) p].min));
        automate (tesk::envelopeLegatoParam, 1.0f);
        // The refresh makes the workshop read the automated values, so the snapshot taken next is
        // the real state before the starter.
        w->refresh();
        const auto before = w->snapshot();
        w->starter (3);
        EXPECT_FLOAT_EQ (value (params[0]), 0.25f);
        EXPECT_FLOAT_EQ (value (params[2]), 0.6f);
        for (size_t i = 4; i < 7; ++i)
            EXPECT_EQ (value (params[i]), tesk::specs[(size_t) params[i]].defaultValue);
        if (source == 4)
        {
            EXPECT_EQ (std::vector<float> ({ value (params[7]), value (params[8]), value (params[9]) }), std::vector<float> ({ 1.0f, 0.1f, 0.9f }));
        }
        EXPECT_EQ (value (tesk::envelopeLegatoParam), 1.0f);
        // A starter is a single undo step, and undoing it restores the snapshot from before.
        EXPECT_EQ (w->edits.undoSteps().size(), 1u);
        w->undoEdit();
        EXPECT_EQ (w->snapshot(), before);
    }

    // LFO starters draw their contour at 32 points: the curved rise bends its first half by t^2.64.
    const auto rise = tesk::starterPreset (0, 3);
    ASSERT_TRUE (rise.has_value());
    EXPECT_TRUE (rise->breakpoints.enabled);
    EXPECT_EQ (rise->drawing[0], -1.0f);
    // 2^1.4 is about 2.64, so the expected value is -1 + 2·0.5^2.64, which is about -1 + 2·0.160,
    // or about -0.679.
    EXPECT_NEAR (rise->drawing[8], -1.0f + 2.0f * std::pow (0.5f, std::pow (2.0f, 1.4f)), 1e-6f);
    const auto pulse = tesk::starterPreset (0, 2);
    EXPECT_EQ (pulse->drawing[9], -1.0f) << "a hold segment keeps its value";
    EXPECT_EQ (tesk::starterPreset (3, 1)->drawing[4], 1.2246469e-16f);
    EXPECT_EQ (tesk::starterPreset (3, 3)->drawing[15], 1.0f);
    // Source 3 has no fourth starter, so the lookup gives an empty optional.
    EXPECT_FALSE (tesk::starterPreset (3, 4).has_value());
}

TEST_F (PresetBench, DamagedFilesAreRefusedWithoutHarm)
{
    // Bit flips, truncations and rewritten numbers over valid files of every kind; each outcome is either
    // a whole valid preset or a refusal that leaves the workshop's source untouched.
    const int kinds[] { 0, 3, 4, 6 };
    std::vector<std::unique_ptr<ModulationWorkshop>> workshops;
    std::vector<juce::MemoryBlock> originals;
    std::vector<WorkshopSnapshot> before;
    std::vector<size_t> steps (std::size (kinds), 0);
    for (const int source : kinds)
    {
        // Each kind starts from the XML text of its starter 3, kept as raw UTF-8 bytes so that
        // damage works on bytes.
        const auto text = tesk::starterPreset (source, 3)->encode (source).createXml()->toString();
        originals.emplace_back (text.toRawUTF8(), text.getNumBytesAsUTF8());
        workshops.push_back (open (source == 0 ? 1 : source)); // an LFO 1 file into LFO 2
        before.push_back (workshops.back()->snapshot());
    }
    // A fixed seed makes the 3000 rounds the same on every run.
    juce::Random random (37);
    const auto file = folder.getChildFile ("damaged.tesk");
    int loaded = 0;
    for (int round = 0; round < 3000; ++round)
    {
        // The rounds cycle through the four kinds, so each kind gets 750 rounds.
        const size_t kind = (size_t) round % originals.size();
        auto& w = *workshops[kind];
        auto bytes = originals[kind];
        auto* data = static_cast<char*> (bytes.getData());
        switch (random.nextInt (4))
        {
            // Mode 0 flips one to four random bits. Mode 1 truncates at a random length, which can
            // be zero. Mode 2 overwrites one to three bytes with characters from the list of 18.
            // The default inserts the 7-byte text `"1e39" ` at a random place.
            case 0: for (int k = 1 + random.nextInt (4); k > 0; --k) data[random.nextInt ((int) bytes.getSize())] ^= (char) (1 << random.nextInt (8)); break;
            case 1: bytes.setSize ((size_t) random.nextInt ((int) bytes.getSize())); break;
            case 2: for (int k = 1 + random.nextInt (3); k > 0; --k) data[random.nextInt ((int) bytes.getSize())] = "0123456789.-e<>\"/ "[random.nextInt (18)]; break;
            default: bytes.insert ("\"1e39\" ", 7, (size_t) random.nextInt ((int) bytes.getSize())); break;
        }
        file.replaceWithData (bytes.getData(), bytes.getSize());
        const auto read = tesk::readModulationFile (file);
        // Both steps must accept: the reader and then `loadModulation`. The workshop can still
        // refuse a tree the reader passed.
        if (read.message.isEmpty() && w.loadModulation (read.tree))
        {
            ++loaded;
            // An accepted load changes this workshop's sound and undo depth, so its baseline moves
            // for later rounds of the same kind.
            before[kind] = w.snapshot();
            steps[kind] = w.edits.undoSteps().size();
            continue;
        }
        ASSERT_EQ (w.snapshot(), before[kind]) << "round " << round;
        ASSERT_EQ (w.edits.undoSteps().size(), steps[kind]) << "round " << round;
    }
    EXPECT_GT (loaded, 0) << "some damage keeps a file valid: the accepting path runs too";
    EXPECT_LT (loaded, 3000);
}
