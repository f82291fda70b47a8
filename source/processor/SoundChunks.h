#pragma once

// The chunk layout of a WAV (RIFF or RF64) or AIFF (AIFF or AIFC) file, walked before the framework's reader
// sees a byte of it. The framework's readers trust every declared chunk length: they size memory from
// metadata lengths, loop over counts read from the file and read past a chunk into whatever follows. The walk
// finds the one format chunk and the one sound chunk and refuses any file whose chunks do not lie whole
// inside their container and the container inside the file.
//
// Threads: a pure function over bytes in memory; any thread. It reads and never writes.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tesk
{
/** Which container a file starts with, from its first four bytes. */
enum class SoundContainer
{
    none, // neither RIFF, RF64 nor FORM: not a file this walk knows
    wav,  // RIFF or RF64
    aiff, // FORM
};

SoundContainer soundContainerOf (const uint8_t* bytes, size_t size) noexcept;

/** A chunk's body: its offset in the file and its length in bytes, both checked to lie inside the file. */
struct ChunkSpan
{
    size_t offset = 0;
    size_t length = 0;
};

struct SoundChunks
{
    bool aifc = false; // an AIFF file whose form type is AIFC (its format chunk may name a compression)
    ChunkSpan format;  // "fmt " or "COMM"
    ChunkSpan sound;   // "data" (for RF64 with the length its "ds64" chunk gives) or "SSND"
};

/** The format and sound chunks of a sound WAV or AIFF file, or nothing when its layout is not sound: a
    container that claims more bytes than the file has, a chunk whose declared length runs past its container
    (one missing pad byte at the very end is tolerated), a chunk header cut short, a missing or repeated format
    or sound chunk, or a format chunk too short for its fixed fields. */
std::optional<SoundChunks> findSoundChunks (const uint8_t* bytes, size_t size) noexcept;
} // namespace tesk
