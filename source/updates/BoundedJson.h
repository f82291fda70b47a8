#pragma once

// Outside bytes that become JSON for the update checker (the fetched manifest, the cache file) pass here
// before the framework's parser sees them: a cheap size and nesting check, and a screen for what the
// framework's parser gets wrong.
//
// Threads: pure functions; any thread.

#include <juce_core/juce_core.h>

#include <optional>

namespace tesk::updates
{
/** The text's UTF-8 size is at most maximumBytes, and its brackets outside double-quoted strings balance
    without nesting deeper than 16, ending outside a string. */
bool boundedJson (const juce::String& text, unsigned maximumBytes);

/** Parses JSON as juce::JSON::parse does, but refuses (returns a void var) what that parser mishandles: text
    other than white space after the root, single-quoted strings (which the structure check cannot see
    into), a number whose integer digits exceed 18 (the parser's 64-bit accumulator would overflow) or whose
    exponent digits exceed 9 (its int exponent would). Run boundedJson first. */
juce::var parseStrictJson (const juce::String& text);

/** The bytes as text when they are valid UTF-8 without a zero byte (which would silently end the text). */
std::optional<juce::String> decodeUtf8 (const void* data, size_t numBytes);
} // namespace tesk::updates
