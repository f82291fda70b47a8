#include "editor/VerifiedReplace.h"

#include "processor/OutsideFile.h"

#include <cstdio>
#include <cstring>

namespace tesk
{
namespace
{
bool writeWhole (const juce::File& file, const void* data, size_t numBytes)
{
    juce::FileOutputStream out (file, 16384);
    if (out.failedToOpen())
        return false;
    if (numBytes > 0 && ! out.write (data, numBytes))
        return false;
    out.flush();
    return out.getStatus().wasOk();
}

// A short write can leave the stream's status clean, so the bytes on disk are what decides.
bool holdsExactly (const juce::File& file, const void* data, size_t numBytes)
{
    const auto back = readOutsideFile (file, numBytes);
    if (! back.wasRead() || back.bytes.getSize() != numBytes)
        return false;
    return numBytes == 0 || std::memcmp (back.bytes.getData(), data, numBytes) == 0;
}
} // namespace

bool replaceFileVerified (const juce::File& target, const void* data, size_t numBytes)
{
    // The temporary file's destructor removes it whenever it is still there, that is on every failure.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto& file = temporary.getFile();
    if (! writeWhole (file, data, numBytes) || ! holdsExactly (file, data, numBytes))
        return false;

    // A plain rename, not the framework's replace: when the rename fails, that one deletes the target and
    // copies the new bytes over it in place (taking away an empty folder that stands at the target's path),
    // after sleeping and retrying for half a second.
    return std::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
} // namespace tesk
