#pragma once

// The one way this plug-in reads a small file it did not just write itself (appearance, favourites, user
// presets, patch files, modulation presets, imported waves, the update cache). Only a regular file is read,
// also when a link leads to it: a named pipe would block the caller until a writer came, and a device such as
// /dev/zero would be read without end. The size is checked against the reader's limit before the file is
// opened, and checked again on what was actually read, so a file that grows meanwhile is refused too.
//
// Threads: any but the audio thread (the message thread and the update worker call it). Blocks on file I/O.

#include <juce_core/juce_core.h>

#include <cstddef>

namespace tesk
{
struct OutsideFile
{
    enum class Status
    {
        read,       ///< bytes holds the whole file (possibly nothing, for an empty file)
        missing,    ///< nothing is there
        notRegular, ///< a directory, pipe, device or socket, or a link to one
        tooLarge,   ///< more than the reader's limit
        unreadable  ///< a regular file that could not be opened or read whole
    };

    Status status = Status::missing;
    juce::MemoryBlock bytes; ///< empty unless status is read

    bool wasRead() const noexcept { return status == Status::read; }
};

/** Reads the whole file when it is a regular file (links followed) of at most maxBytes bytes. Never opens a
    file that is not regular, never reads more than maxBytes + 1 bytes, never waits for a writer. */
OutsideFile readOutsideFile (const juce::File& file, std::size_t maxBytes);
} // namespace tesk
