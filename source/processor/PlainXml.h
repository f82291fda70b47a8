#pragma once

// Outside XML text to the framework's element: the screen first (XmlScreen.h), then the framework's parser
// on exactly the bytes that passed. Every reader of outside XML (state blocks, presets, patch files,
// modulation presets) comes through here, so none can hand the parser anything the screen has not seen.
//
// Threads: any but the audio thread (the message thread reads states and files). Allocates.

#include <memory>

#include <juce_core/juce_core.h>

namespace tesk
{
/** The document element of plain XML text (`length` bytes, strict UTF-8, see isPlainXml); nothing for any
    other text or for what the framework's parser then refuses. */
std::unique_ptr<juce::XmlElement> readPlainXml (const char* text, size_t length);
} // namespace tesk
