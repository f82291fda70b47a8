// The editor as a host opens it: through the VST3 wrapper, at the interface size the project saved.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BundleHost.h"
#include "processor/Processor.h"
#include "support/TemporaryHome.h"

using bundlehost::loadBundle;
using bundlehost::withComponentState;

TEST (BundleEditor, OpensAtTheSavedInterfaceSizeAndClosesCleanly)
{
    tesk::test::TemporaryHome home; // the editor reads the appearance file of the user
    juce::MemoryBlock ours;
    {
        TeskProcessor made;
        made.uiScale = 125;
        made.getStateInformation (ours);
    }

    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    juce::MemoryBlock empty;
    plugin->getStateInformation (empty);
    const auto project = withComponentState (empty, ours);
    plugin->setStateInformation (project.getData(), (int) project.getSize());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1725);
    EXPECT_EQ (editor->getHeight(), 1175);
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    plugin.reset();
}
