#include "processor/OutsideFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The framework knows a file only as "exists and is not a directory", which a pipe or a device also is, so
// the kind of file is asked of the system directly (POSIX, the same on every system the plug-in is built for).

namespace tesk
{
namespace
{
using Status = OutsideFile::Status;

struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
};

/** The status a file of this kind and size gets before anything is read; read when it may be read. */
Status screen (const struct stat& info, std::size_t maxBytes)
{
    if (! S_ISREG (info.st_mode))
        return Status::notRegular;
    if (info.st_size < 0 || (unsigned long long) info.st_size > (unsigned long long) maxBytes)
        return Status::tooLarge;
    return Status::read;
}

/** Reads until the end of the file or until one byte more than the limit has come. Memory follows what the
    file holds (its size when opened, grown only if it grows meanwhile), not the reader's limit, so a large
    limit costs nothing for a small file. */
Status readAll (int fd, std::size_t sizeWhenOpened, std::size_t maxBytes, juce::MemoryBlock& bytes)
{
    const auto capacity = maxBytes + 1;
    bytes.setSize (std::min (sizeWhenOpened + 1, capacity), false);
    std::size_t filled = 0;
    while (filled < capacity)
    {
        if (filled == bytes.getSize())
            bytes.setSize (std::min (filled * 2, capacity), false);
        const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + filled, bytes.getSize() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Status::unreadable;
        if (got == 0)
            break;
        filled += (std::size_t) got;
    }
    if (filled > maxBytes)
        return Status::tooLarge;
    bytes.setSize (filled, false);
    return Status::read;
}
} // namespace

OutsideFile readOutsideFile (const juce::File& file, std::size_t maxBytes)
{
    OutsideFile result;
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return result;

    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        result.status = errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::unreadable;
        return result;
    }
    if (result.status = screen (info, maxBytes); result.status != Status::read)
        return result;

    // Non-blocking, so that a regular file swapped for a pipe since the check above cannot hold the open;
    // the kind is then asked again of what was actually opened.
    Descriptor opened { ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) };
    if (opened.fd < 0)
    {
        result.status = Status::unreadable;
        return result;
    }
    if (::fstat (opened.fd, &info) != 0)
    {
        result.status = Status::unreadable;
        return result;
    }
    if (result.status = screen (info, maxBytes); result.status != Status::read)
        return result;

    result.status = readAll (opened.fd, (std::size_t) info.st_size, maxBytes, result.bytes);
    if (result.status != Status::read)
        result.bytes.reset();
    return result;
}
} // namespace tesk
