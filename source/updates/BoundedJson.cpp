/*
 * Screens manifest text before parsing. boundedJson makes one pass that rejects oversized text,
 * unbalanced or too-deep brackets outside strings, and unterminated strings. decodeUtf8 turns
 * fetched bytes into text only when they pass the strict UTF-8 check.
 */
#include "updates/BoundedJson.h"

#include "processor/StrictUtf8.h"
#include "updates/StrictJson.h"

#include <limits>
#include <string_view>

namespace tesk::updates
{
bool boundedJson (const juce::String& text, unsigned maximumBytes)
{
    // Every character that matters here is ASCII, which never occurs inside a longer UTF-8 sequence.
    const std::string_view bytes (text.toRawUTF8());
    if (bytes.size() > maximumBytes)
        return false;

    // escaped swallows the character after a backslash, so \" does not end a string; brackets
    // inside strings are never counted, so {"a":"]"} balances.
    bool inString = false, escaped = false;
    int depth = 0;
    for (const char c : bytes)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // Rejection comes at the bracket that would exceed the limit; with a limit of 2, "[[["
            // fails at its third character.
            if (depth == deepestJsonNesting)
                return false;
            ++depth;
        }
        else if (c == ']' || c == '}')
        {
            if (depth == 0)
                return false;
            --depth;
        }
    }
    return ! inString && depth == 0;
}

std::optional<juce::String> decodeUtf8 (const void* data, size_t numBytes)
{
    // Empty input is empty text and needs no check.
    if (numBytes == 0)
        return juce::String();
    // The count must fit the int length that fromUTF8 takes.
    if (numBytes > (size_t) std::numeric_limits<int>::max() || ! isStrictUtf8 (data, numBytes))
        return std::nullopt;
    return juce::String::fromUTF8 (static_cast<const char*> (data), (int) numBytes);
}
} // namespace tesk::updates
