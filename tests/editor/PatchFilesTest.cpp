#include "BrowserFixture.h"

#include "support/Pixels.h"

namespace
{
using PatchFiles = browsertest::BrowserFixture;

UserPresetStore::Entry named (const juce::String& name, const juce::String& category, const juce::String& notes)
{
    UserPresetStore::Entry meta;
    meta.name = name;
    meta.category = category;
    meta.notes = notes;
    return meta;
}

} // namespace

// Opening a patch file: what it says for each kind of file, and that a refused file changes nothing.
TEST_F (PatchFiles, OpenRefusesWhatItCannotLoad)
{
    editor->loadFactory (9);
    struct Case
    {
        const char* label;
        juce::MemoryBlock bytes;
        bool create;
        const char* message;
    };
    const Case cases[] {
        { "a text file of 10 bytes", juce::MemoryBlock ("not patch!", 10), true, "Invalid or incompatible patch." },
        { "an empty file", {}, true, "Could not read patch file (missing, unreadable, or over 2 MiB)." },
        { "a missing file", {}, false, "Could not read patch file (missing, unreadable, or over 2 MiB)." },
        { "a file of 2 MiB and one byte", juce::MemoryBlock (2097153, true), true,
          "Could not read patch file (missing, unreadable, or over 2 MiB)." },
    };
    const auto file = space.folder.getChildFile ("bad.tesk");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        file.deleteFile();
        if (c.create)
        {
            ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        }
        const auto before = presetInformation();
        const auto generation = processor->presetGeneration.load();
        editor->patchFileChosen (false, file, {});
        EXPECT_EQ (status(), c.message);
        EXPECT_EQ (processor->presetGeneration.load(), generation);
        EXPECT_EQ (presetInformation(), before);
        EXPECT_EQ (title(), editor->presets[9].name);
    }
}

// Export then open: without a name the file keeps the sound's identity (a factory sound opens under the
// file's name and "Imported"); with one it carries it, and the live sound's identity is not touched.
TEST_F (PatchFiles, ExportedFilesOpenUnderTheirNames)
{
    editor->loadFactory (9);
    editor->patchFileChosen (true, space.folder.getChildFile ("Pad.txt"), {});
    EXPECT_EQ (status(), "Patch saved with wavetables, LFOs and sequence.");
    EXPECT_TRUE (space.folder.getChildFile ("Pad.tesk").existsAsFile());
    EXPECT_FALSE (space.folder.getChildFile ("Pad.txt").exists());

    editor->patchFileChosen (true, space.folder.getChildFile ("Dusty"), named ("Dusty Keys", "Keys", "Soft."));
    EXPECT_EQ ((int) identity ("factoryIndex"), 9);
    EXPECT_EQ (identity ("userPresetName").toString(), "");

    editor->patchFileChosen (false, space.folder.getChildFile ("Pad.tesk"), {});
    EXPECT_EQ (status(), "Patch loaded.");
    EXPECT_EQ (title(), "Pad");
    EXPECT_EQ (categoryLine(), "USER / IMPORTED  /  LOCAL");
    EXPECT_EQ ((int) identity ("factoryIndex"), -1);
    EXPECT_EQ (editor->currentRow, -1);
    EXPECT_EQ (editor->presetBrowser.getSelectedRow(), -1);

    editor->patchFileChosen (false, space.folder.getChildFile ("Dusty.tesk"), {});
    EXPECT_EQ (title(), "Dusty Keys");
    EXPECT_EQ (categoryLine(), "USER / KEYS  /  LOCAL");
    EXPECT_EQ (identity ("userPresetId").toString(), "");
    EXPECT_EQ (editor->presetBrowser.getSelectedRow(), -1);

    // The comparison starts again with the opened sound on the next tick.
    editor->poll();
    EXPECT_EQ (processor->activeComparison, 1);
    EXPECT_EQ (processor->comparisonSlots[0], presetInformation());
}

// The dialog warned about the name typed, not about the file the added extension names: replacing that one
// is asked first; Cancel, or an answer after the window closed, writes and says nothing.
TEST_F (PatchFiles, AnExtensionThatNamesAnotherFileAsksFirst)
{
    const auto existing = space.folder.getChildFile ("Pad.tesk");
    ASSERT_TRUE (existing.replaceWithText ("old"));
    struct Case
    {
        const char* chosen;
        bool asks;
    };
    for (const Case c : { Case { "Pad", true }, Case { "Pad.txt", true }, Case { "Pad.tesk", false },
                          Case { "Other", false }, Case { "Other.txt", false } })
        EXPECT_EQ (TeskEditor::asksBeforeReplacing (space.folder.getChildFile (c.chosen)), c.asks) << c.chosen;

    editor->report ("before");
    const juce::WeakReference<TeskEditor> weak (editor.get());
    TeskEditor::replaceAnswered (weak, existing, {}, 0);
    EXPECT_EQ (existing.loadFileAsString(), "old");
    EXPECT_EQ (status(), "before");

    TeskEditor::replaceAnswered (weak, existing, named ("Dusty Keys", "Keys", ""), 1);
    EXPECT_EQ (status(), "Patch saved with wavetables, LFOs and sequence.");
    juce::MemoryBlock written;
    ASSERT_TRUE (UserPresetStore::readSoundFile (existing, written));
    EXPECT_EQ (tesk::readBinaryXml (written.getData(), (int) written.getSize())->getStringAttribute ("userPresetName"),
               "Dusty Keys");

    ASSERT_TRUE (existing.replaceWithText ("old"));
    editor.reset();
    TeskEditor::replaceAnswered (weak, existing, {}, 1);
    EXPECT_EQ (existing.loadFileAsString(), "old");

    // Choosing the ".tesk" file itself was already warned about by the dialog: written at once.
    open();
    editor->patchFileChosen (true, existing, {});
    EXPECT_EQ (status(), "Patch saved with wavetables, LFOs and sequence.");
}

// A write that fails (the target is a folder) says so and leaves no temporary file.
TEST_F (PatchFiles, AFailedExportSaysSo)
{
    const auto folderTarget = space.folder.getChildFile ("Taken.tesk");
    ASSERT_TRUE (folderTarget.createDirectory().wasOk());
    editor->patchFileChosen (true, folderTarget, {});
    EXPECT_EQ (status(), "Could not save patch.");
    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (storetest::namesIn (space.folder), juce::StringArray ("Taken.tesk"));

    editor->report ("quiet");
    editor->patchFileChosen (true, juce::File(), {}); // a cancelled dialog
    editor->patchFileChosen (false, juce::File(), {});
    EXPECT_EQ (status(), "quiet");
}

// The save panel: filled from the sound, refusals kept in the panel, a save listed and selected at once.
TEST_F (PatchFiles, SavingAVariationListsItAndKeepsTheSound)
{
    editor->setSize (1380, 940);
    editor->loadFactory (0);
    editor->savePatch.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return editor->savePanel != nullptr; }));
    auto& panel = *editor->savePanel;
    EXPECT_EQ (panel.userPresetName.getText(), "Init sine variation");
    EXPECT_EQ (panel.userPresetCategory.getText(), "Unsorted");
    EXPECT_EQ (panel.userPresetNotes.getText(), "");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getBounds(), editor->canvas.getLocalBounds());

    const auto soundBefore = presetInformation();
    panel.userPresetName.setText ("   ", false);
    editor->saveUserVariation();
    EXPECT_EQ (panel.userSaveError.getText(), "Enter a name of 1-80 characters.");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FALSE (presetFolder.exists());

    panel.userPresetName.setText ("Bass", false);
    panel.userPresetCategory.setText ("", false);
    panel.userPresetNotes.setText ("Round.", false);
    search ("zzz");
    panel.saveUserVariation.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return ! panel.isVisible(); }));
    EXPECT_EQ (status(), "Saved Bass to User presets. Original retained.");
    EXPECT_EQ (editor->statusMessage.getTooltip(), "Round.");
    EXPECT_EQ (editor->presetCategory.getSelectedId(), TeskEditor::userPresetsCategoryId);
    EXPECT_EQ (editor->presetSearch.getText(), "");
    EXPECT_EQ (visibleNames(), juce::StringArray ("Bass"));
    EXPECT_EQ (selectedRow(), rowNamed ("Bass"));
    EXPECT_EQ (title(), "Bass");
    EXPECT_EQ (categoryLine(), "USER / UNSORTED  /  LOCAL");
    EXPECT_EQ ((int) identity ("factoryIndex"), -1);

    // The sound itself is as it was, only its identity is new; the poll sees nothing to take in.
    const auto slots = processor->comparisonSlots[0];
    editor->poll();
    EXPECT_EQ (title(), "Bass");
    EXPECT_EQ (processor->comparisonSlots[0], slots);
    EXPECT_NE (presetInformation(), soundBefore); // the identity differs

    // A user preset's panel keeps its category and notes; the same name again gets a number.
    editor->showUserSave();
    EXPECT_EQ (editor->savePanel->userPresetName.getText(), "Bass variation");
    EXPECT_EQ (editor->savePanel->userPresetCategory.getText(), "Unsorted");
    EXPECT_EQ (editor->savePanel->userPresetNotes.getText(), "Round.");
    editor->savePanel->userPresetName.setText ("bass", false);
    editor->saveUserVariation();
    EXPECT_EQ (status(), "Saved bass (2) to User presets. Original retained.");
    EXPECT_EQ (visibleNames(), juce::StringArray ("Bass", "bass (2)"));
}

// Escape and "Cancel" hide the panel; a long name is cut before the suffix fits.
TEST_F (PatchFiles, ThePanelClosesAndCutsALongName)
{
    editor->setSize (1380, 940);
    editor->showUserSave();
    EXPECT_TRUE (editor->savePanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->savePanel->isVisible());
    EXPECT_FALSE (editor->savePanel->keyPressed (juce::KeyPress ('a')));

    editor->showUserSave();
    editor->savePanel->cancelUserSave.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return ! editor->savePanel->isVisible(); }));

    // A long name is cut to 80 characters before " variation" could fit.
    editor->displayName = juce::String::repeatedString ("x", 75);
    editor->showUserSave();
    EXPECT_EQ (editor->savePanel->userPresetName.getText(), juce::String::repeatedString ("x", 75) + " vari");

    tesk::test::PixelReader pixels (tesk::test::paintComponent (*editor));
    const auto& palette = ui::activePalette;
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (380, 300), palette.surface));
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (100, 600), palette.panel.interpolatedWith (juce::Colours::black, 0.72f)));
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    tesk::test::savePng (pixels.picture(), folder.getChildFile ("vintrel-editor-save.png"));
    tesk::test::savePng (tesk::test::paintComponent (*editor, 0.75f), folder.getChildFile ("vintrel-editor-save-75.png"));
}
