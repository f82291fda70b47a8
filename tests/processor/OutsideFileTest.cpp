/*
 * Checks readOutsideFile, which loads a file into memory only when its path resolves to a regular
 * file no larger than a byte limit, and otherwise reports why through a Status. OutsideFolder
 * creates a unique temporary folder and fills it with plain files, symbolic links and named pipes
 * through POSIX calls. It deletes the folder when it goes out of scope. Every case is also timed
 * under one second, so special files such as a pipe with no writer or /dev/zero must be refused,
 * not read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "processor/OutsideFile.h"
#include "support/TemporaryFolder.h"

namespace
{
using Status = tesk::OutsideFile::Status;

struct OutsideFolder
{
    // The member initialiser runs before the constructor body, so root names the folder before it
    // is created.
    juce::File root = tesk::test::uniqueTemporaryFolder ("outside-file");
    OutsideFolder() { root.createDirectory(); }
    ~OutsideFolder() { root.deleteRecursively(); }

    juce::File withBytes (const char* name, const juce::String& text) const
    {
        auto file = root.getChildFile (name);
        // No Unicode, no byte order mark and no line-ending conversion, so the file holds exactly
        // the given bytes; "0 3\r\n" is 5 bytes.
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }
    juce::File link (const char* name, const juce::String& target) const
    {
        auto file = root.getChildFile (name);
        // symlink takes the target first and the link path second; the target need not exist,
        // which is how the dangling link is made.
        EXPECT_EQ (::symlink (target.toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
        return file;
    }
    juce::File fifo (const char* name) const
    {
        auto file = root.getChildFile (name);
        // Mode 0600 gives the owner read and write; nothing ever opens the writing end.
        EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        return file;
    }
};
} // namespace

TEST (OutsideFile, ReadsOnlyWholeRegularFilesWithinTheLimit)
{
    OutsideFolder folder;
    const auto plain = folder.withBytes ("plain.txt", "0 3\r\n");
    struct Case
    {
        const char* name;
        juce::File file;
        std::size_t limit;
        Status status;
        const char* bytes;
    } cases[] {
        { "regular file", plain, 64, Status::read, "0 3\r\n" },
        { "exactly at the limit", plain, 5, Status::read, "0 3\r\n" },
        { "one byte over the limit", plain, 4, Status::tooLarge, "" },
        { "empty file", folder.withBytes ("empty.txt", ""), 64, Status::read, "" },
        { "link to a regular file", folder.link ("to-plain", plain.getFullPathName()), 64, Status::read, "0 3\r\n" },
        { "missing", folder.root.getChildFile ("absent.txt"), 64, Status::missing, "" },
        { "under a missing folder", folder.root.getChildFile ("absent/x.txt"), 64, Status::missing, "" },
        { "under a file", plain.getChildFile ("x.txt"), 64, Status::missing, "" },
        { "dangling link", folder.link ("dangling", folder.root.getChildFile ("gone").getFullPathName()), 64, Status::missing, "" },
        { "directory", folder.root, 64, Status::notRegular, "" },
        { "named pipe", folder.fifo ("pipe"), 64, Status::notRegular, "" },
        { "link to a named pipe", folder.link ("to-pipe", folder.root.getChildFile ("pipe").getFullPathName()), 64, Status::notRegular, "" },
        { "link to /dev/zero", folder.link ("to-zero", "/dev/zero"), 64, Status::notRegular, "" },
        { "/dev/null", juce::File ("/dev/null"), 64, Status::notRegular, "" },
        { "no path", juce::File(), 64, Status::missing, "" },
    };
    for (const auto& c : cases)
    {
        const auto started = std::chrono::steady_clock::now();
        const auto result = tesk::readOutsideFile (c.file, c.limit);
        // Opening a pipe with no writer for reading can block, so the elapsed time is bounded per
        // case.
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (1)) << c.name;
        EXPECT_EQ (result.status, c.status) << c.name;
        EXPECT_EQ (result.wasRead(), c.status == Status::read) << c.name;
        // Every refused case must also leave the bytes empty.
        EXPECT_EQ (result.bytes.toString(), juce::String (c.bytes)) << c.name;
    }
}

TEST (OutsideFile, ReadsBinaryBytesExactlyAndRefusesWhatItCannotOpen)
{
    OutsideFolder folder;
    const auto file = folder.root.getChildFile ("binary.bin");
    // NUL, 0xff, a bare CR LF and a high-bit byte show the read does no text decoding or
    // line-ending changes.
    const unsigned char bytes[] { 0x00, 0xff, 0x0d, 0x0a, 0x00, 0x80 };
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes)));

    const auto result = tesk::readOutsideFile (file, 1024);
    ASSERT_EQ (result.status, Status::read);
    ASSERT_EQ (result.bytes.getSize(), sizeof (bytes));
    EXPECT_EQ (std::memcmp (result.bytes.getData(), bytes, sizeof (bytes)), 0);

    // Permissions do not stop the superuser, who runs some CI machines.
    if (::geteuid() != 0)
    {
        // Mode 0 removes all permission bits, so opening fails and the status is unreadable with
        // no bytes.
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0), 0);
        const auto locked = tesk::readOutsideFile (file, 1024);
        EXPECT_EQ (locked.status, Status::unreadable);
        EXPECT_EQ (locked.bytes.getSize(), 0u);
        ::chmod (file.getFullPathName().toRawUTF8(), 0600);
    }
}
