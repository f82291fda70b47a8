#include "processor/StateBase64.h"

#include <array>
#include <cstring>
#include <string>

namespace tesk
{
namespace
{
constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

// The framework reads characters 43-122; those outside the alphabet in that span count as 0, all others are
// skipped without taking a position.
constexpr int firstCode = 43;
constexpr int lastCode = 122;

constexpr std::array<int, 256> makeDecodeTable()
{
    std::array<int, 256> table {};
    for (auto& v : table)
        v = -1;
    for (int c = firstCode; c <= lastCode; ++c)
        table[(size_t) c] = 0;
    for (int i = 0; i < 64; ++i)
        table[(size_t) (unsigned char) alphabet[i]] = i;
    return table;
}
constexpr auto decodeTable = makeDecodeTable();

struct Split
{
    const char* digitsBegin;
    const char* digitsEnd;
    const char* characters;
};

bool splitAtFullStop (const char* text, Split& split) noexcept
{
    const char* dot = std::strchr (text, '.');
    if (dot == nullptr)
        return false;
    split = { text, dot, dot + 1 };
    return true;
}

size_t countedCharacters (const char* p) noexcept
{
    size_t n = 0;
    for (; *p != 0; ++p)
        if (decodeTable[(unsigned char) *p] >= 0)
            ++n;
    return n;
}
} // namespace

juce::String encodeBase64 (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    const size_t numChars = (numBytes * 8 + 5) / 6;

    std::string text = std::to_string (numBytes) + ".";
    text.reserve (text.size() + numChars);

    // Three bytes hold exactly four characters, lowest bits first; bits past the end read as 0.
    for (size_t first = 0; first < numBytes; first += 3)
    {
        uint32_t group = 0;
        for (size_t i = 0; i < 3 && first + i < numBytes; ++i)
            group |= (uint32_t) bytes[first + i] << (8 * i);
        const size_t bitsLeft = (numBytes - first) * 8;
        for (size_t c = 0; c < 4 && c * 6 < bitsLeft; ++c)
            text += alphabet[(group >> (6 * c)) & 63];
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool decodeBase64 (const juce::String& text, size_t expectedBytes, std::vector<uint8_t>& out)
{
    Split split {};
    if (! splitAtFullStop (text.toRawUTF8(), split))
        return false;
    if (std::string (split.digitsBegin, split.digitsEnd) != std::to_string (expectedBytes))
        return false;

    out.assign (expectedBytes, 0);
    // Six bits per counted character, lowest first; each byte is written once, when its eight bits are in,
    // and bits past the end are dropped. A bank's 87,382 characters pass through here on every load and scan.
    const int* table = decodeTable.data();
    uint8_t* bytes = out.data();
    const size_t numBits = expectedBytes * 8;
    size_t position = 0, written = 0;
    uint32_t held = 0;
    int heldBits = 0;
    for (const char* p = split.characters; *p != 0 && position < numBits; ++p)
    {
        const int value = table[(unsigned char) *p];
        if (value < 0)
            continue;
        held |= (uint32_t) value << heldBits;
        heldBits += 6;
        position += 6;
        for (; heldBits >= 8 && written < expectedBytes; heldBits -= 8, held >>= 8)
            bytes[written++] = (uint8_t) held;
    }
    if (heldBits > 0 && written < expectedBytes)
        bytes[written] = (uint8_t) held;
    return true;
}

bool base64CountIsCarried (const juce::String& text)
{
    Split split {};
    if (! splitAtFullStop (text.toRawUTF8(), split))
        return true; // without a full stop the framework decodes nothing

    const auto numDigits = split.digitsEnd - split.digitsBegin;
    if (numDigits < 1 || numDigits > 9)
        return false;
    size_t count = 0;
    for (const char* p = split.digitsBegin; p != split.digitsEnd; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
        count = count * 10 + (size_t) (*p - '0');
    }
    return count * 8 <= countedCharacters (split.characters) * 6;
}

const char* base64AttributeRefusal (const juce::XmlElement& element)
{
    const juce::String prefix ("base64:");
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto name = element.getAttributeName (i);
        if (name == prefix)
            return "base-64 attribute without a name";
        if (name.startsWith (prefix) && ! base64CountIsCarried (element.getAttributeValue (i)))
            return "base-64 attribute count";
    }
    for (const auto* child : element.getChildIterator())
        if (const char* refusal = base64AttributeRefusal (*child))
            return refusal;
    return nullptr;
}
} // namespace tesk
