#include "updates/BoundedJson.h"

#include <cstring>
#include <limits>

namespace tesk::updates
{
namespace
{
constexpr int deepestNesting = 16;
constexpr int longestIntegerDigits = 18; // 10^18 - 1 still fits the parser's signed 64-bit accumulator
constexpr int longestExponentDigits = 9; // and 10^9 - 1 its int exponent

bool isJsonWhiteSpace (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// Skips one run of digits; false when it is longer than allowed.
bool skipDigits (juce::String::CharPointerType& p, int longest)
{
    int count = 0;
    while (isDigit (*p))
    {
        ++p;
        if (++count > longest)
            return false;
    }
    return true;
}

// At the first character of a number outside a string; leaves p after the number.
bool skipNumber (juce::String::CharPointerType& p)
{
    if (! skipDigits (p, longestIntegerDigits))
        return false;
    if (*p == '.')
    {
        ++p;
        while (isDigit (*p))
            ++p;
    }
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        return skipDigits (p, longestExponentDigits);
    }
    return true;
}

// Walks the text as the structure check does and refuses what the framework's parser mishandles.
bool screened (const juce::String& text)
{
    auto p = text.getCharPointer();
    bool inString = false, escaped = false, rootSeen = false;
    int depth = 0;

    while (! p.isEmpty())
    {
        const auto c = *p;
        if (inString)
        {
            ++p;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }

        if (rootSeen && depth == 0 && ! isJsonWhiteSpace (c))
            return false;

        if (isDigit (c))
        {
            if (! skipNumber (p))
                return false;
            continue;
        }

        ++p;
        if (c == '\'')
            return false;
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
        {
            if (--depth == 0)
                rootSeen = true;
            if (depth < 0)
                return false;
        }
    }
    return true;
}
} // namespace

bool boundedJson (const juce::String& text, unsigned maximumBytes)
{
    if (text.getNumBytesAsUTF8() > maximumBytes)
        return false;

    bool inString = false, escaped = false;
    int depth = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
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
            if (depth == deepestNesting)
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

juce::var parseStrictJson (const juce::String& text)
{
    if (! screened (text))
        return {};
    juce::var result;
    if (juce::JSON::parse (text, result).failed())
        return {};
    return result;
}

std::optional<juce::String> decodeUtf8 (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    if (numBytes > (size_t) std::numeric_limits<int>::max() || std::memchr (bytes, 0, numBytes) != nullptr)
        return std::nullopt;
    if (! juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes))
        return std::nullopt;
    return juce::String::fromUTF8 (bytes, (int) numBytes);
}
} // namespace tesk::updates
