#include "processor/SoundChunks.h"

#include <cstring>

namespace tesk
{
namespace
{
bool hasId (const uint8_t* bytes, size_t size, size_t at, const char* id) noexcept
{
    return at <= size && size - at >= 4 && std::memcmp (bytes + at, id, 4) == 0;
}

uint64_t littleEndian (const uint8_t* p, int width) noexcept
{
    uint64_t v = 0;
    for (int i = width; --i >= 0;)
        v = (v << 8) | p[i];
    return v;
}

uint64_t bigEndian32 (const uint8_t* p) noexcept
{
    return ((uint64_t) p[0] << 24) | ((uint64_t) p[1] << 16) | ((uint64_t) p[2] << 8) | (uint64_t) p[3];
}

/** What differs between the two families of files for the walk itself. */
struct Family
{
    const char* formatId;
    const char* soundId;
    size_t minFormatLength; // the fixed fields the framework reads from the format chunk
    size_t minSoundLength;
    bool bigEndian;
    uint64_t rf64SoundLength; // non-zero: the sound chunk's length comes from "ds64", as the framework takes it
};

/** Walks the chunks from `pos` to the container's end, which the caller has checked lies inside the file. */
std::optional<SoundChunks> walk (const uint8_t* bytes, size_t pos, size_t end, const Family& family) noexcept
{
    SoundChunks found;
    bool haveFormat = false, haveSound = false;
    while (pos < end)
    {
        if (end - pos < 8)
            return std::nullopt; // a header cut short: the framework would read its length from beyond
        const auto* header = bytes + pos;
        uint64_t length = family.bigEndian ? bigEndian32 (header + 4) : littleEndian (header + 4, 4);
        const size_t body = pos + 8;
        const bool isFormat = std::memcmp (header, family.formatId, 4) == 0;
        const bool isSound = std::memcmp (header, family.soundId, 4) == 0;
        if (isSound && family.rf64SoundLength != 0)
            length = family.rf64SoundLength;
        if (length > end - body)
            return std::nullopt;

        if (isFormat)
        {
            if (haveFormat || length < family.minFormatLength)
                return std::nullopt;
            found.format = { body, (size_t) length };
            haveFormat = true;
        }
        else if (isSound)
        {
            if (haveSound || length < family.minSoundLength)
                return std::nullopt;
            found.sound = { body, (size_t) length };
            haveSound = true;
        }
        // Chunks start on even offsets; the pad byte of the last one may be missing, which ends the walk.
        pos = body + (size_t) length + (size_t) (length & 1);
    }
    if (! haveFormat || ! haveSound)
        return std::nullopt;
    return found;
}

std::optional<SoundChunks> wavChunks (const uint8_t* bytes, size_t size) noexcept
{
    if (! hasId (bytes, size, 8, "WAVE"))
        return std::nullopt;
    Family family { "fmt ", "data", 16, 0, false, 0 };

    if (hasId (bytes, size, 0, "RIFF"))
    {
        const uint64_t riffSize = littleEndian (bytes + 4, 4);
        if (riffSize > size - 8)
            return std::nullopt;
        return walk (bytes, 12, (size_t) (8 + riffSize), family);
    }

    // RF64 keeps its sizes in a "ds64" chunk that must come first: 64-bit RIFF size, then data size.
    if (! hasId (bytes, size, 12, "ds64") || size < 20)
        return std::nullopt;
    const uint64_t ds64Length = littleEndian (bytes + 16, 4);
    if (ds64Length < 28 || ds64Length > size - 20)
        return std::nullopt;
    const uint64_t riffSize = littleEndian (bytes + 20, 8);
    const uint64_t dataSize = littleEndian (bytes + 28, 8);
    // A size past the file, or one the framework would read as negative, cannot describe this file.
    if (riffSize > size - 8 || dataSize == 0 || dataSize > size)
        return std::nullopt;
    family.rf64SoundLength = dataSize;
    return walk (bytes, (size_t) (20 + ds64Length + (ds64Length & 1)), (size_t) (8 + riffSize), family);
}

std::optional<SoundChunks> aiffChunks (const uint8_t* bytes, size_t size) noexcept
{
    const bool aifc = hasId (bytes, size, 8, "AIFC");
    if (! aifc && ! hasId (bytes, size, 8, "AIFF"))
        return std::nullopt;
    const uint64_t formSize = bigEndian32 (bytes + 4);
    if (formSize > size - 8)
        return std::nullopt;
    auto found = walk (bytes, 12, (size_t) (8 + formSize), { "COMM", "SSND", 18, 8, true, 0 });
    if (found)
        found->aifc = aifc;
    return found;
}
} // namespace

SoundContainer soundContainerOf (const uint8_t* bytes, size_t size) noexcept
{
    if (hasId (bytes, size, 0, "RIFF") || hasId (bytes, size, 0, "RF64"))
        return SoundContainer::wav;
    if (hasId (bytes, size, 0, "FORM"))
        return SoundContainer::aiff;
    return SoundContainer::none;
}

std::optional<SoundChunks> findSoundChunks (const uint8_t* bytes, size_t size) noexcept
{
    switch (soundContainerOf (bytes, size))
    {
        case SoundContainer::wav: return wavChunks (bytes, size);
        case SoundContainer::aiff: return aiffChunks (bytes, size);
        case SoundContainer::none: break;
    }
    return std::nullopt;
}
} // namespace tesk
