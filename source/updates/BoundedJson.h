#pragma once

// Outside bytes on their way to the update checker's JSON reader: a cheap size and nesting check that tells
// an oversized or unbalanced manifest from an invalid one, and the decoding of fetched bytes into text.
//
// Threads: pure functions; any thread.

#include <juce_core/juce_core.h>

#include <optional>

namespace tesk::updates
{
/** The text's UTF-8 size is at most maximumBytes, and its brackets outside double-quoted strings balance
    without nesting deeper than deepestJsonNesting, ending outside a string. Reads the text byte by byte, so
    any text is safe here, even one whose bytes are not UTF-8. */
bool boundedJson (const juce::String& text, unsigned maximumBytes);

/** The bytes as text when they are well-formed UTF-8 (no overlong form, no surrogate, nothing above
    U+10FFFF) without a zero byte, which would silently end the text. */
std::optional<juce::String> decodeUtf8 (const void* data, size_t numBytes);
} // namespace tesk::updates
