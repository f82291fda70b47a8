// Modulation preset files as a careless or hostile user can leave them: odd files in place of a preset,
// bytes the framework's parser or string class would assert on, and a seeded pass of thousands of damaged
// presets of every kind. Each is loaded as the Load dialog loads it; a refusal answers at once with the
// product's own sentence, keeps the sound and the undo history, changes no file and never makes the
// framework assert (the sanitizer tree is a debug build, where those assertions print).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "WorkshopFixture.h"
#include "support/OutsideFiles.h"
#include "support/TemporaryFolder.h"
#include "support/TextDamage.h"
#include "workshop/ModulationPreset.h"
#include "workshop/ModulationPresetFile.h"
#include "workshop/ModulationStarters.h"
#include "workshop/ModulationWorkshop.h"
#include "workshop/WorkshopPresets.h"

namespace
{
namespace messages = tesk::presetMessages;

// Fixture for the damage tests. `folder` is a member initialiser, so it is already set when the
// constructor body creates the directory. The destructor removes the folder with everything the
// tests left in it.
struct DamageBench : testing::Test, workshoptest::ProcessorBench
{
    DamageBench() { folder.createDirectory(); }
    ~DamageBench() override { folder.deleteRecursively(); }

    // Builds a workshop for one source on the fixture's processor and gives it the full editor
    // size, so its layout runs as it would on screen.
    std::unique_ptr<ModulationWorkshop> open (int source)
    {
        auto w = std::make_unique<ModulationWorkshop> (*processor, source);
        w->setBounds (0, 0, 1380, 940);
        return w;
    }

    /** The Load dialog's answer for this file, as it would show it. */
    juce::String load (ModulationWorkshop& w, const juce::File& file)
    {
        // The memory has the save flag false and an empty preset, because a load carries nothing
        // to write. The state generation is read right before the call, so a refusal can only come
        // from the file and not from a stale-state answer.
        const tesk::PresetDialogMemory memory { &w, processor->stateGeneration.load(), w.source, false,
                                                tesk::modulationExtension (w.source), {} };
        return tesk::presetDialogResult (memory, file);
    }

    /** The bytes the writer saves for a starter of this source. */
    std::string savedStarter (int source, int id)
    {
        // The name is made from the source and the id because the writer refuses to overwrite an
        // existing file. The file is also deleted once its bytes are read, so a later call with
        // the same pair can save again.
        const auto file = folder.getChildFile ("saved" + juce::String (source) + "-" + juce::String (id)
                                               + tesk::modulationExtension (source));
        // An empty string from the writer means the save succeeded.
        EXPECT_EQ (tesk::saveModulationFile (file, tesk::starterPreset (source, id)->encode (source)), "");
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes));
        file.deleteFile();
        // The bytes are copied by size rather than as text, so whatever the writer put on disk
        // reaches the damage cases byte for byte.
        return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
    }

    const juce::File folder = tesk::test::uniqueTemporaryFolder ("vintrel-preset-damage");
};

// Replaces only the first occurrence of `from`. If the anchor is absent, the EXPECT fails with the
// anchor in its message and the text comes back unchanged. A case whose anchor went missing
// therefore fails instead of quietly testing the undamaged file.
std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find (from);
    EXPECT_NE (at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace (at, from.size(), to);
}

// Looks for JUCE's assertion text in captured stderr, so a framework assertion counts as a test
// failure even though it does not stop the run.
bool asserted (const std::string& log)
{
    return log.find ("JUCE Assertion failure") != std::string::npos;
}
} // namespace

// Every oddity is written under its own numbered name, and each load must answer within one
// second. Only the too-large oddity earns the too-large sentence; all others are answered as
// invalid. Sound, undo depth and folder contents must match the state from before the load.
TEST_F (DamageBench, AnOddFileIsRefusedAtOnceAndChangesNothing)
{
    auto w = open (0);
    // A starter gives the workshop a non-default sound with one undo step, so a load that wrongly
    // went through would show in the snapshot or in the step count.
    w->starter (2);
    const auto before = w->snapshot();
    const auto steps = w->edits.undoSteps().size();
    int n = 0;
    for (const auto& c : tesk::test::everyOddity)
    {
        const auto file = folder.getChildFile ("odd" + juce::String (++n) + ".tesklfo");
        tesk::test::makeOddity (c.oddity, file, tesk::largestModulationPreset);
        // The folder is pictured after the oddity exists, so only changes made by the load itself
        // count against it.
        const tesk::test::FolderPicture files (folder);
        juce::String message;
        EXPECT_LT (tesk::test::secondsFor ([&] { message = load (*w, file); }), 1.0) << c.what;
        EXPECT_EQ (message, c.oddity == tesk::test::Oddity::tooLarge ? messages::tooLarge : messages::invalid) << c.what;
        EXPECT_EQ (w->snapshot(), before) << c.what;
        EXPECT_EQ (w->edits.undoSteps().size(), steps) << c.what;
        const tesk::test::FolderPicture after (folder);
        EXPECT_TRUE (after == files) << c.what << ": " << after.differenceFrom (files);
    }
}

TEST_F (DamageBench, BytesTheFrameworkWouldAssertOnAreRefusedBeforeItSeesThem)
{
    auto w = open (0);
    // The damage starts from the writer's own output, which is exactly the shape of file a user
    // would have on disk.
    const auto good = savedStarter (0, 1);
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] {
        { "byte 0xff in a value", replaced (good, "version=\"1\"", "version=\"1\xff\"") },
        { "an overlong character", replaced (good, "version=\"1\"", "version=\"\xc0\xb1\"") },
        { "an encoded surrogate", replaced (good, "version=\"1\"", "version=\"1\xed\xa0\x80\"") },
        { "a reference to a surrogate", replaced (good, "version=\"1\"", "version=\"1&#xDC00;\"") },
        { "a zero byte", replaced (good, "version=\"1\"", std::string ("version=\"1\0\"", 12)) },
        { "not UTF-8 after the root", good + "\xfe\xff" },
        { "an element named from a digit", replaced (good, "<Setting", "<9Setting") },
        { "an attribute named from a digit", replaced (good, "<TeskModulation version=", "<TeskModulation 1version=") },
        { "an attribute named from a full stop", replaced (good, "<TeskModulation version=", "<TeskModulation .version=") },
        { "a property without a name", replaced (good, "<TeskModulation ", "<TeskModulation base64:=\"3.AAAA\" ") },
        { "a base-64 count no text carries", replaced (good, "<TeskModulation ", "<TeskModulation base64:pad=\"999999999.AAAA\" ") },
        { "a document type", "<!DOCTYPE r [<!ENTITY a \"1\">]>" + good },
        { "a byte-order mark", "\xef\xbb\xbf" + good },
    };
    const auto before = w->snapshot();
    const auto file = folder.getChildFile ("damaged.tesklfo");
    for (const auto& c : cases)
    {
        // One file is overwritten for each case, so the folder holds the same set of names every
        // round.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        const tesk::test::FolderPicture files (folder);
        // Capture wraps only the load, so assertion text printed by anything else is not blamed on
        // it.
        testing::internal::CaptureStderr();
        const auto message = load (*w, file);
        const auto log = testing::internal::GetCapturedStderr();
        EXPECT_EQ (message, messages::invalid) << c.what;
        EXPECT_FALSE (asserted (log)) << c.what << "\n" << log;
        EXPECT_EQ (w->snapshot(), before) << c.what;
        const tesk::test::FolderPicture after (folder);
        EXPECT_TRUE (after == files) << c.what << ": " << after.differenceFrom (files);
    }

    // The same file undamaged loads.
    ASSERT_TRUE (file.replaceWithData (good.data(), good.size()));
    // The undamaged file must load with no message and must change the snapshot. This shows the
    // equality checks above could have failed, so the refusals are real.
    EXPECT_EQ (load (*w, file), "");
    EXPECT_NE (w->snapshot(), before);
}

TEST_F (DamageBench, ThousandsOfDamagedPresetsLoadWholeOrChangeNothing)
{
    // One workshop per source. Two starters are saved for each source, and they sit as a pair in
    // `seeds` in the same order as the workshops.
    const int sources[] { 0, 3, 4, 6 };
    std::vector<std::unique_ptr<ModulationWorkshop>> workshops;
    std::vector<std::string> seeds;
    for (const int source : sources)
    {
        workshops.push_back (open (source));
        seeds.push_back (savedStarter (source, 1));
        seeds.push_back (savedStarter (source, 3));
    }

    // The fixed seed makes every run damage the same way, so a failing round can be replayed. The
    // damage draws single characters from the first set and whole fragments from the list.
    tesk::test::TextDamage damage (6108, tesk::test::charactersOf ("<>\"'&;#=/!?:._-0123456789eE \t\r\n\0\x80\xbf\xc0\xc3\xed\xef\xf4\xff"),
                                   { "&#xD800;", "&#0;", "&amp;", "\"1e39\" ", "base64:=\"3.AAAA\" ", "base64:p=\"99999999.A\" ",
                                     " 1a=\"x\"", "<1/>", "<Setting value=\"0\"/>", "\xc0\xa0", "\xed\xa0\x80", "\xef\xbb\xbf",
                                     "<!--", "<?xml version=\"1.0\" encoding=\"latin1\"?>", "</TeskModulation>" });
    const auto file = folder.getChildFile ("damaged.preset");

    int loaded = 0;
    constexpr int rounds = 3000;
    for (int i = 0; i < rounds; ++i)
    {
        // Seeds come in pairs per source, so dividing by two selects that source's workshop. For
        // example, seed 5 gives `workshops[2]`, which is source 4.
        const auto seed = damage.pick (seeds.size());
        auto& w = *workshops[seed / 2];
        const auto bytes = damage.apply (seeds[seed]);
        ASSERT_TRUE (tesk::test::writeExactly (file, bytes.data(), bytes.size()));
        // The baseline is re-read every round because an accepted load in an earlier round has
        // already changed this workshop.
        const auto before = w.snapshot();
        const auto steps = w.edits.undoSteps().size();

        testing::internal::CaptureStderr();
        const auto message = load (w, file);
        const auto log = testing::internal::GetCapturedStderr();
        // ASSERT stops the test at the first assertion, and the round number in the message
        // identifies the round to replay.
        ASSERT_FALSE (asserted (log)) << "round " << i << "\n" << log;

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        ASSERT_EQ (after.getSize(), bytes.size()) << "round " << i;
        // The load must leave the file byte for byte as written. An empty file has nothing to
        // compare, so memcmp is skipped for it.
        ASSERT_TRUE (bytes.empty() || std::memcmp (after.getData(), bytes.data(), bytes.size()) == 0) << "round " << i;
        // An accepted load is meant to change the sound, so only refusals are checked against the
        // baseline.
        if (message.isEmpty())
        {
            ++loaded;
            continue;
        }
        ASSERT_TRUE (message == messages::invalid || message == messages::tooLarge) << "round " << i << ": " << message;
        ASSERT_EQ (w.snapshot(), before) << "round " << i;
        ASSERT_EQ (w.edits.undoSteps().size(), steps) << "round " << i;
    }
    // The bounds keep both paths exercised: at least 31 rounds must load, and fewer than 1500 of
    // the 3000.
    EXPECT_GT (loaded, 30) << "some damage keeps a file valid: the accepting path runs too";
    EXPECT_LT (loaded, rounds / 2);
}
