#pragma once

// The plug-in's editor window. For now the window alone, at the design size, with no controls.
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

private:
    TeskProcessor& teskProcessor;
    FavoritesStore favorites;
    UserPresetStore userPresets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TeskEditor)
};
