// Saving and sharing sounds: the save panel that adds a variation to the user presets, and patch files
// exported to or opened from anywhere through the file dialog.

#include "editor/Editor.h"

#include "processor/BinaryXml.h"
#include "processor/Processor.h"
#include "ui/TextFit.h"

namespace
{
// The extension has no dot. It is used both for the "*." filter and for withFileExtension.
const juce::String patchExtension ("tesk");

/** The preset information with another identity on its root; the data as it was when it cannot be read. */
juce::MemoryBlock withIdentity (const juce::MemoryBlock& data, const UserPresetStore::Entry& meta)
{
    // The preset data is decoded and its metadata rewritten on a copy of the tree. The live
    // sound's state is not touched.
    const auto xml = tesk::readBinaryXml (data.getData(), (int) data.getSize());
    if (xml == nullptr)
        return data;
    auto tree = juce::ValueTree::fromXml (*xml);
    UserPresetStore::writeMetadata (tree, meta);
    juce::MemoryBlock encoded;
    // If the tree yields no XML, the returned block stays empty.
    if (const auto out = tree.createXml())
        tesk::writeBinaryXml (*out, encoded);
    return encoded;
}
} // namespace

void TeskEditor::buildPatchButtons()
{
    savePatch.setComponentID ("savePatch");
    // Saving opens the save panel first, while opening goes straight to the file dialog.
    savePatch.onClick = [this] { showUserSave(); };
    openPatch.setComponentID ("openPatch");
    openPatch.onClick = [this] { choosePreset (false); };
    canvas.addAndMakeVisible (savePatch);
    canvas.addAndMakeVisible (openPatch);
}

void TeskEditor::showUserSave()
{
    // The Reese panel, overlays and settings are hidden so the save panel is the only thing over
    // the canvas.
    reesePanel->setVisible (false);
    closeOverlays();
    hideSettings();

    // Each call builds a fresh panel, replacing any earlier one.
    savePanel = std::make_unique<UserSavePanel>();
    const auto s = state();
    const auto category = s["userPresetCategory"].toString();
    // The name defaults to the shown name plus " variation", cut to the store's maximum length.
    savePanel->userPresetName.setText ((displayName + " variation").substring (0, UserPresetStore::maxNameLength), false);
    savePanel->userPresetCategory.setText (category.isNotEmpty() ? category : juce::String ("Unsorted"), false);
    savePanel->userPresetNotes.setText (s["userPresetNotes"].toString(), false);

    const juce::WeakReference<TeskEditor> editor (this);
    // The weak reference makes each callback do nothing once the editor is gone. Closing only
    // hides the panel; it is deleted only when the next showUserSave replaces it.
    savePanel->onClose = [editor]
    {
        if (auto* owner = editor.get(); owner != nullptr && owner->savePanel != nullptr)
            owner->savePanel->setVisible (false);
    };
    savePanel->saveUserVariation.onClick = [editor]
    {
        if (auto* owner = editor.get())
            owner->saveUserVariation();
    };
    savePanel->exportUserPreset.onClick = [editor]
    {
        if (auto* owner = editor.get(); owner != nullptr && owner->savePanel != nullptr)
        {
            owner->savePanel->setVisible (false);
            // The panel stays alive, so choosePreset can still read its name, category and notes
            // for the exported file.
            owner->choosePreset (true);
        }
    };

    canvas.addAndMakeVisible (*savePanel);
    savePanel->setBounds (canvas.getLocalBounds());
    savePanel->toFront (true);
    if (savePanel->isShowing())
        savePanel->userPresetName.grabKeyboardFocus();
}

void TeskEditor::saveUserVariation()
{
    if (savePanel == nullptr)
        return;
    juce::MemoryBlock info;
    teskProcessor.getPresetInformation (info);
    UserPresetStore::Entry saved;
    const auto error = userPresets.saveVariation (info, savePanel->userPresetName.getText(),
                                                  savePanel->userPresetCategory.getText(),
                                                  savePanel->userPresetNotes.getText(), saved);
    // On failure the store's message shows in the panel, and the panel stays open for correction.
    if (error.isNotEmpty())
    {
        savePanel->userSaveError.setText (error, juce::dontSendNotification);
        return;
    }

    // Only the identity changes: the sound and its comparison stay as they are.
    UserPresetStore::writeMetadata (state(), saved);
    // The host is told that state outside the parameters changed.
    teskProcessor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
    refreshUserLibrary();
    restoreDisplayIdentity();
    // The saved sound counts as unedited from here on.
    edited = false;
    rememberState();
    updateTitle();

    // The browser switches to the User presets category with an empty search, so the new entry is
    // listed.
    presetCategory.setSelectedId (userPresetsCategoryId, juce::dontSendNotification);
    presetSearch.setText ({}, false);
    refreshBrowser();
    report ("Saved " + saved.name + " to User presets. Original retained.");
    // The notes, as a loaded sound's description; after the sentence itself when the line cuts it.
    if (saved.notes.isNotEmpty())
        statusMessage.setTooltip (ui::tooltipWhenCut (statusMessage, saved.notes));
    savePanel->setVisible (false);
}

void TeskEditor::choosePreset (bool save)
{
    // When opening, meta stays empty. An empty name later leaves the exported data unchanged.
    UserPresetStore::Entry meta;
    if (save && savePanel != nullptr)
    {
        meta.name = savePanel->userPresetName.getText().trim();
        meta.category = savePanel->userPresetCategory.getText().trim();
        meta.notes = savePanel->userPresetNotes.getText().trim();
        // An empty category becomes "Unsorted", matching the save panel's default.
        if (meta.category.isEmpty())
            meta.category = "Unsorted";
    }

    // The chooser is kept as a member because launchAsync needs it alive until the dialog answers.
    fileChooser = std::make_unique<juce::FileChooser> (save ? "Save Vintrel patch" : "Open Vintrel patch", juce::File(),
                                                       "*." + patchExtension, true);
    const auto modes = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting
                            : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    const juce::WeakReference<TeskEditor> editor (this);
    // meta is captured by value, since the panel's text may change before the dialog returns.
    fileChooser->launchAsync (modes, [editor, save, meta] (const juce::FileChooser& chooser)
    {
        if (auto* owner = editor.get())
            owner->patchFileChosen (save, chooser.getResult(), meta);
    });
}

void TeskEditor::patchFileChosen (bool save, const juce::File& file, const UserPresetStore::Entry& meta)
{
    // A cancelled dialog yields an empty File, and nothing happens.
    if (file == juce::File())
        return;
    if (! save)
    {
        openPatchFile (file);
        return;
    }

    // A chosen "bass" becomes "bass.tesk". A chosen "bass.tesk" stays as it is.
    const auto target = file.withFileExtension (patchExtension);
    // Without a separate question, the file is written at once.
    if (! asksBeforeReplacing (file))
    {
        exportPatch (target, meta);
        return;
    }
    const juce::WeakReference<TeskEditor> editor (this);
    // The first button, "Replace", answers 1, and Cancel answers 0.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Save Vintrel patch")
                                      .withMessage (target.getFileName() + " already exists. Replace it?")
                                      .withButton ("Replace")
                                      .withButton ("Cancel")
                                      .withAssociatedComponent (this),
                                  [editor, target, meta] (int result) { replaceAnswered (editor, target, meta, result); });
}

// The dialog warned about the name typed, not about the file the added extension names.
bool TeskEditor::asksBeforeReplacing (const juce::File& chosen)
{
    const auto target = chosen.withFileExtension (patchExtension);
    // If "bass" was chosen and "bass.tesk" exists, ask. If "bass.tesk" was chosen, the dialog's
    // own warning already covered it.
    return target != chosen && target.exists();
}

void TeskEditor::replaceAnswered (const juce::WeakReference<TeskEditor>& editor, const juce::File& target,
                                  const UserPresetStore::Entry& meta, int result)
{
    // Only "Replace", and only while the editor still exists, writes the file.
    if (auto* owner = editor.get(); owner != nullptr && result == 1)
        owner->exportPatch (target, meta);
}

void TeskEditor::exportPatch (const juce::File& target, const UserPresetStore::Entry& meta)
{
    juce::MemoryBlock data;
    teskProcessor.getPresetInformation (data);
    // A name is present only when the export came from the save panel.
    if (meta.name.isNotEmpty())
        data = withIdentity (data, meta); // the file's own identity; the live sound keeps its own
    // If writing fails, the edited flag and title stay as they were.
    if (! UserPresetStore::writeVerified (target, data))
    {
        report ("Could not save patch.");
        return;
    }
    report ("Patch saved with wavetables, LFOs and sequence.");
    // An exported sound counts as saved, like a stored variation.
    edited = false;
    rememberState();
    updateTitle();
}

void TeskEditor::openPatchFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! UserPresetStore::readSoundFile (file, data))
    {
        report ("Could not read patch file (missing, unreadable, or over 2 MiB).");
        return;
    }
    const auto before = teskProcessor.presetGeneration.load();
    teskProcessor.setPresetInformation (data.getData(), (int) data.getSize());
    // The code takes an unchanged preset generation as a sign that the data was rejected.
    if (teskProcessor.presetGeneration.load() == before)
    {
        report ("Invalid or incompatible patch.");
        return;
    }
    report ("Patch loaded.");
    // If the loaded data carries no name, the file's name is used and the category is set to
    // "Imported". For example, "Pad.tesk" becomes "Pad".
    if (state()["userPresetName"].toString().isEmpty())
    {
        UserPresetStore::Entry imported;
        imported.name = file.getFileNameWithoutExtension().substring (0, UserPresetStore::maxNameLength);
        imported.category = "Imported";
        UserPresetStore::writeMetadata (state(), imported);
    }
    // The comparison starts again on the poll's next tick: the preset generation moved.
    restoreDisplayIdentity();
    // The opened sound starts unedited, with its state remembered as the new baseline.
    edited = false;
    rememberState();
    updateTitle();
    refreshBrowser();
}
