#include "updates/BoundedJson.h"

#include "updates/StrictJson.h"

#include <limits>
#include <string_view>

namespace tesk::updates
{
namespace
{
// The bytes that may follow a lead byte: how many, and the range of the first of them (narrower than the
// usual 80-BF where a wider one would allow an overlong form, a surrogate or a code point above U+10FFFF).
struct Utf8Lead
{
    unsigned char first, last; // lead bytes of this row
    int following;
    unsigned char secondLow, secondHigh;
};

constexpr Utf8Lead utf8Leads[] = {
    { 0xc2, 0xdf, 1, 0x80, 0xbf },
    { 0xe0, 0xe0, 2, 0xa0, 0xbf },
    { 0xe1, 0xec, 2, 0x80, 0xbf },
    { 0xed, 0xed, 2, 0x80, 0x9f },
    { 0xee, 0xef, 2, 0x80, 0xbf },
    { 0xf0, 0xf0, 3, 0x90, 0xbf },
    { 0xf1, 0xf3, 3, 0x80, 0xbf },
    { 0xf4, 0xf4, 3, 0x80, 0x8f },
};

// The length of the well-formed sequence at the start of the bytes; 0 when there is none or it is a zero byte.
size_t utf8SequenceLength (std::string_view bytes)
{
    const auto lead = (unsigned char) bytes[0];
    if (lead != 0 && lead < 0x80)
        return 1;
    for (const auto& row : utf8Leads)
    {
        if (lead < row.first || lead > row.last)
            continue;
        if (bytes.size() <= (size_t) row.following)
            return 0;
        for (int i = 1; i <= row.following; ++i)
        {
            const auto b = (unsigned char) bytes[(size_t) i];
            if (b < (i == 1 ? row.secondLow : 0x80) || b > (i == 1 ? row.secondHigh : 0xbf))
                return 0;
        }
        return (size_t) row.following + 1;
    }
    return 0;
}
} // namespace

bool boundedJson (const juce::String& text, unsigned maximumBytes)
{
    // Every character that matters here is ASCII, which never occurs inside a longer UTF-8 sequence.
    const std::string_view bytes (text.toRawUTF8());
    if (bytes.size() > maximumBytes)
        return false;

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
    if (numBytes == 0)
        return juce::String();
    if (numBytes > (size_t) std::numeric_limits<int>::max())
        return std::nullopt;

    const std::string_view bytes (static_cast<const char*> (data), numBytes);
    for (size_t at = 0; at < bytes.size();)
    {
        const auto length = utf8SequenceLength (bytes.substr (at));
        if (length == 0)
            return std::nullopt;
        at += length;
    }
    return juce::String::fromUTF8 (bytes.data(), (int) numBytes);
}
} // namespace tesk::updates
