// The editor as a host opens it: through the VST3 wrapper, at the interface size the project saved.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/Processor.h"
#include "support/TemporaryHome.h"

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VINTREL_BUNDLE_PATH);
    if (found.size() != 1)
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*found[0], 48000.0, 256, error);
}

// The framework's binary XML container, reached through a type that is never instantiated.
struct HostXml : juce::AudioProcessor
{
    using juce::AudioProcessor::copyXmlToBinary;
    using juce::AudioProcessor::getXmlFromBinary;
};

/** A host state whose component part is the plug-in's own state block. */
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& block)
{
    auto xml = HostXml::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (block.toBase64Encoding());
    juce::MemoryBlock result;
    HostXml::copyXmlToBinary (*xml, result);
    return result;
}
} // namespace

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
