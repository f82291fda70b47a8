#pragma once

// The framework's own base-64 form of binary arrays ("<byte count>." then 6-bit characters, lowest bit
// first), read with the byte count checked before anything is sized from it.
//
// Threads: pure functions; any thread, but they allocate, so never on the audio thread.

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

namespace tesk
{
/** The text juce::MemoryBlock::toBase64Encoding writes for these bytes. */
juce::String encodeBase64 (const void* data, size_t numBytes);

/** Decodes a text whose byte count is exactly `expectedBytes`, written as plain decimal digits. Characters
    are read as juce::MemoryBlock::fromBase64Encoding reads them (unknown ones skipped, missing ones zero).
    False, with out unchanged, for any other count: the count is never used to size anything. */
bool decodeBase64 (const juce::String& text, size_t expectedBytes, std::vector<uint8_t>& out);

/** True when the framework could decode this text without sizing memory from an unchecked count: the count
    is plain decimal and no larger than the characters after the full stop can carry. */
bool base64CountIsCarried (const juce::String& text);

/** Why juce::ValueTree::fromXml cannot take this element and its children, or null when it can. The tree
    conversion decodes every "base64:" attribute, sizing memory from its count first (each must pass
    base64CountIsCarried), and names the property after the prefix: an attribute named by the prefix alone
    would become a property with an empty name, which every later save writes out again. */
const char* base64AttributeRefusal (const juce::XmlElement& element);
} // namespace tesk
