#pragma once

// The built VST3 bundle as a host loads it, and a host's saved state with the plug-in's own block put in;
// defined once for the bundle tests, which the test program compiles into one translation unit.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace bundlehost
{
inline std::unique_ptr<juce::AudioPluginInstance> loadBundle()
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

/** A host state holding `block` as the plug-in's component state, as a host would hand it back from a project. */
inline juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& block)
{
    auto xml = HostXml::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = xml->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (block.toBase64Encoding());
    juce::MemoryBlock result;
    HostXml::copyXmlToBinary (*xml, result);
    return result;
}
} // namespace bundlehost
