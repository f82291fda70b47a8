#include "editor/Editor.h"

#include "processor/Processor.h"
#include "processor/UserDataFolder.h"

TeskEditor::TeskEditor (TeskProcessor& owner, juce::File favouritesFile, juce::File userPresetFolder)
    : juce::AudioProcessorEditor (owner),
      teskProcessor (owner),
      favorites (favouritesFile),
      userPresets (userPresetFolder)
{
    setSize (designWidth, designHeight);
}

TeskEditor::~TeskEditor() = default;

void TeskEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16181d));
}
