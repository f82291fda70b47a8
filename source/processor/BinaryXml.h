#pragma once

// The framework's binary XML container for plug-in state (what juce::AudioProcessor::copyXmlToBinary
// writes and getXmlFromBinary reads): magic number, text length, the XML on one line, a zero byte.
//
// Threads: message thread (state save and restore). Allocates; never on the audio thread.

#include <memory>

#include <juce_core/juce_core.h>

namespace tesk
{
/** Replaces destData with the element in the container layout, byte for byte as the framework writes it. */
void writeBinaryXml (const juce::XmlElement& xml, juce::MemoryBlock& destData);

/** The element in a container, read as the framework reads it, but only when the text is strict UTF-8 and
    plain XML that nests at most maxXmlDepth deep (see XmlScreen.h); nothing otherwise. */
std::unique_ptr<juce::XmlElement> readBinaryXml (const void* data, int sizeInBytes);
} // namespace tesk
