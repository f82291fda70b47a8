#pragma once

// The plug-in's editor window. For now the window at the design size with the wave import's dialog, frame
// size box and status line; the controls and their layout come later.
//
// Threads: message thread only (the host creates and destroys it there, before the processor goes). It
// never runs on, or waits for, the audio thread.

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/FavoritesStore.h"
#include "editor/UserPresetStore.h"

class TeskProcessor;

class TeskEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int designWidth = 1380;
    static constexpr int designHeight = 940;

    /** An empty favourites file or user preset folder selects the default one in the per-user data folder. */
    TeskEditor (TeskProcessor& processor, juce::File favouritesFile, juce::File userPresetFolder);
    ~TeskEditor() override;

    void paint (juce::Graphics&) override;

    const juce::File& favouritesFile() const noexcept { return favorites.getFile(); }
    const juce::File& userPresetFolder() const noexcept { return userPresets.getFolder(); }

    /** Opens the wave import dialog for oscillator slot 0-5. The frame size is taken from importFrameSize
        now; the chosen file is handled by importChosenFile when the dialog closes, if the editor still
        exists. A dialog still open from before is closed without effect. */
    void chooseImport (int slot);

    /** Imports a chosen file into an oscillator slot and reports the result in the status line; returns the
        text shown. An empty file (a cancelled dialog) does nothing and returns an empty text. */
    juce::String importChosenFile (int slot, const juce::File& file, int frameSize);

    std::unique_ptr<juce::FileChooser> fileChooser; // keeps the running dialog alive
    juce::ComboBox importFrameSize;                 // ids 1-4: 256, 512, 1024, 2048 samples per frame
    juce::Label statusMessage;

private:
    TeskProcessor& teskProcessor;
    FavoritesStore favorites;
    UserPresetStore userPresets;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TeskEditor)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TeskEditor)
};
