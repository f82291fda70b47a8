#pragma once

// What a careless or hostile user can leave where a reader expects one of its files (a named pipe, a link
// to an endless device, a folder, a file far too large, an empty one), and a picture of a folder taken
// before and after a refusal, to show that nothing on disk changed: every entry's kind, size, time and,
// for regular files, bytes.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <chrono>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace tesk::test
{
enum class Oddity
{
    namedPipe,
    linkToDevZero,
    folder,
    tooLarge, ///< a sparse file of the given size: nothing is written but its length
    empty
};

struct OddityCase
{
    const char* what;
    Oddity oddity;
};

/** The oddities every reader of a small outside file meets; tooLarge needs the reader's limit. */
inline constexpr OddityCase everyOddity[] {
    { "named pipe", Oddity::namedPipe },       { "link to /dev/zero", Oddity::linkToDevZero },
    { "folder", Oddity::folder },              { "one byte over the limit", Oddity::tooLarge },
    { "empty file", Oddity::empty },
};

/** Puts the oddity at `file` (which must not exist yet); `limit` is the reader's largest file. */
inline void makeOddity (Oddity oddity, const juce::File& file, juce::int64 limit)
{
    const auto path = file.getFullPathName();
    switch (oddity)
    {
        case Oddity::namedPipe:
            ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0600), 0) << path;
            break;
        case Oddity::linkToDevZero:
            ASSERT_EQ (::symlink ("/dev/zero", path.toRawUTF8()), 0) << path;
            break;
        case Oddity::folder:
            ASSERT_TRUE (file.createDirectory().wasOk()) << path;
            break;
        case Oddity::tooLarge:
            ASSERT_TRUE (file.create().wasOk()) << path;
            ASSERT_EQ (::truncate (path.toRawUTF8(), (off_t) (limit + 1)), 0) << path;
            break;
        case Oddity::empty:
            ASSERT_TRUE (file.create().wasOk()) << path;
            break;
    }
}

/** Makes the file hold exactly these bytes: an empty file for none (the framework's replace would delete
    it instead). */
inline bool writeExactly (const juce::File& file, const void* data, size_t size)
{
    return size == 0 ? file.deleteFile() && file.create().wasOk() : file.replaceWithData (data, size);
}

/** Every entry under a folder, links not followed and pipes never opened. */
class FolderPicture
{
public:
    explicit FolderPicture (const juce::File& folder) { take (folder, ""); }

    bool operator== (const FolderPicture& other) const { return entries == other.entries; }

    /** The names that differ, for a failure message. */
    std::string differenceFrom (const FolderPicture& other) const
    {
        std::string text;
        for (const auto& [name, entry] : entries)
            if (auto found = other.entries.find (name); found == other.entries.end() || found->second != entry)
                text += name + " ";
        for (const auto& [name, entry] : other.entries)
            if (entries.find (name) == entries.end())
                text += name + " ";
        return text;
    }

private:
    static constexpr juce::int64 largestCompared = 4 * 1024 * 1024;

    struct Entry
    {
        unsigned mode = 0;
        long long size = 0, modifiedNs = 0;
        std::string bytes;
        bool operator== (const Entry&) const = default;
    };

    std::map<std::string, Entry> entries;

    void take (const juce::File& folder, const std::string& prefix)
    {
        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories,
                                                        false, "*", juce::File::FollowSymlinks::no))
        {
            struct stat info {};
            if (::lstat (child.getFullPathName().toRawUTF8(), &info) != 0)
                continue;
            Entry entry;
            entry.mode = (unsigned) info.st_mode;
            entry.size = (long long) info.st_size;
            entry.modifiedNs = (long long) info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
            const auto name = prefix + child.getFileName().toStdString();
            if (S_ISREG (info.st_mode) && info.st_size <= largestCompared)
            {
                juce::MemoryBlock bytes;
                child.loadFileAsData (bytes);
                entry.bytes.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
            }
            entries[name] = entry;
            if (S_ISDIR (info.st_mode))
                take (child, name + "/");
        }
    }
};

/** How long the work took, in seconds. */
template <typename Work>
double secondsFor (Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace tesk::test
