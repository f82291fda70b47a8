#include "editor/Editor.h"

#include "processor/Processor.h"
#include "processor/UserDataFolder.h"

TeskEditor::TeskEditor (TeskProcessor& owner, juce::File favouritesFile, juce::File userPresetFolder)
    : juce::AudioProcessorEditor (owner),
      teskProcessor (owner),
      favorites (favouritesFile),
      userPresets (userPresetFolder)
{
    importFrameSize.addItemList ({ "256 samples", "512 samples", "1024 samples", "2048 samples" }, 1);
    importFrameSize.setSelectedId (3, juce::sendNotificationAsync);
    importFrameSize.setTooltip ("Samples per frame for WAV/AIFF imports");
    setSize (designWidth, designHeight);
}

TeskEditor::~TeskEditor() = default;

void TeskEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16181d));
}

void TeskEditor::chooseImport (int slot)
{
    fileChooser = std::make_unique<juce::FileChooser> ("Import wavetable: WAV/AIFF, 1-16 complete frames", juce::File(),
                                                       "*.wav;*.aif;*.aiff", true);
    // Fixed now: changing the box while the dialog is open does not change this import.
    const int frameSize = 128 << importFrameSize.getSelectedId();
    const juce::WeakReference<TeskEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor, slot, frameSize] (const juce::FileChooser& chooser)
                              {
                                  if (auto* owner = editor.get())
                                      owner->importChosenFile (slot, chooser.getResult(), frameSize);
                              });
}

juce::String TeskEditor::importChosenFile (int slot, const juce::File& file, int frameSize)
{
    if (file == juce::File())
        return {};
    const auto error = teskProcessor.importWave (slot, file, frameSize);
    const auto text = error.isEmpty() ? juce::String ("Wavetable imported. Frames are embedded when you save.") : error;
    statusMessage.setText (text, juce::dontSendNotification);
    return text;
}
