/*
 * Exercises the update cache's file format from both ends. writeCache lays out lastAttempt,
 * lastSuccess and manifest as a multi-line JSON object with CRLF line ends, and readCache turns a
 * file back into a CacheContent. Malformed, unreadable or oversized files read as an all-default
 * CacheContent, quickly and without touching the folder. Well-formed JSON with a wrongly typed
 * member loses only that member. Bytes the writer produced earlier must still read the same and be
 * rewritten identically, and any manifest text must survive a write and read while the written
 * bytes pass parseStrictJson.
 */
#include "UpdateFixtures.h"

#include "support/OutsideFiles.h"

#include "updates/StrictJson.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

using namespace update_fixtures;

TEST (UpdateCache, WritesThreeMembersInOrderAsCrlfTextAndReadsThemBack)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile ("Nested").getChildFile ("key.json"); // the folder is made
    // The manifest holds escaped quotes, a CR LF pair and a non-ASCII character, so the writer has
    // to escape each inside a JSON string and the reader has to restore exactly the same text.
    const auto manifest = juce::String::fromUTF8 ("{\"m\": \"caf\xc3\xa9 \\\"x\\\"\r\n\"}");
    tesk::updates::writeCache (file, { 1765800000123, 1765790000456, manifest });

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    // Starting with "{" followed directly by CRLF rules out both a byte-order mark and a
    // single-line object.
    EXPECT_TRUE (text.startsWith ("{\r\n")) << "no byte-order mark, multi-line form";
    // Deleting every CRLF pair first means any CR or LF still present ended a line some other way.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CRLF";
    const int attempt = text.indexOf ("\"lastAttempt\": 1765800000123");
    const int success = text.indexOf ("\"lastSuccess\": 1765790000456");
    const int content = text.indexOf ("\"manifest\": ");
    // indexOf gives -1 for a missing member, which breaks the chain. attempt > 0 also holds
    // because the object's opening brace sits at index 0.
    EXPECT_TRUE (attempt > 0 && attempt < success && success < content) << text;

    const auto back = tesk::updates::readCache (file);
    EXPECT_EQ (back.lastAttempt, 1765800000123);
    EXPECT_EQ (back.lastSuccess, 1765790000456);
    EXPECT_EQ (back.manifest, manifest);

    // A file that does not exist is not an error: it reads as zero times and an empty manifest.
    const auto missing = tesk::updates::readCache (temporary.folder.getChildFile ("none.json"));
    EXPECT_EQ (missing.lastAttempt, 0);
    EXPECT_TRUE (missing.manifest.isEmpty());
}

namespace
{
// Binary mode writes the bytes without newline translation, zero bytes included since the length
// comes from the string's size, and trunc replaces whatever an earlier case left.
void writeCacheBytes (const juce::File& file, const std::string& bytes)
{
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), (std::streamsize) bytes.size());
}

// A cache file as the writer lays it out, each line ending in CRLF.
std::string crlfLines (std::string text)
{
    // Each LF becomes CRLF, and the search resumes at at + 2, past the inserted pair, so the same
    // LF is not found again. For "{\n}" the LF at 1 becomes "\r\n" and the next search starts at
    // 3.
    for (auto at = text.find ('\n'); at != std::string::npos; at = text.find ('\n', at + 2))
        text.replace (at, 1, "\r\n");
    return text;
}

// Compares member by member so a case can state its expected content as a braced triple.
bool sameCache (const tesk::updates::CacheContent& a, const tesk::updates::CacheContent& b)
{
    return a.lastAttempt == b.lastAttempt && a.lastSuccess == b.lastSuccess && a.manifest == b.manifest;
}
} // namespace

TEST (UpdateCache, WhatIsNotAWrittenCacheReadsAsNoCacheAtOnceAndStaysAsItWas)
{
    using tesk::updates::CacheContent;
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile ("key.json");
    // A single-line object, unlike the writer's layout, so the baseline read shows the reader
    // takes whitespace other than the writer's own.
    const std::string valid = "{\"lastAttempt\": 1765800000000, \"lastSuccess\": 1765790000000, \"manifest\": \"{}\"}";
    // Returns a copy of valid with the first occurrence of from replaced, so each case differs
    // from a readable file at exactly one spot.
    const auto spliced = [&] (const char* from, const std::string& to) {
        auto text = valid;
        return text.replace (text.find (from), std::strlen (from), to);
    };
    writeCacheBytes (file, valid);
    // The untouched text reads in full, so any empty result below comes from that case's change
    // alone.
    ASSERT_TRUE (sameCache (tesk::updates::readCache (file), { 1765800000000, 1765790000000, "{}" }));

    // Each case names itself, puts something at the cache path and gives the content expected
    // back. "too large" pads the manifest with largestCacheBytes spaces, so the file exceeds that
    // limit by the rest of the object. "nested 17 deep" puts 17 nested arrays where the manifest
    // string was. In the last group, 1e300 and -18446744073709551616 (minus 2 to the 64th) both
    // lie outside a 64-bit integer, so each time reads 0. A time given as text also reads 0, even
    // though its digits would fit.
    const struct { const char* what; std::function<void()> make; CacheContent expected; } cases[] = {
        // Text that is not JSON: nothing of it is taken.
        { "not JSON", [&] { writeCacheBytes (file, "not json"); }, {} },
        { "trailing comma", [&] { writeCacheBytes (file, spliced ("\"}", "\",}")); }, {} },
        { "unknown escape", [&] { writeCacheBytes (file, spliced ("{}", "\\q")); }, {} },
        { "raw control character", [&] { writeCacheBytes (file, spliced ("{}", "\x01")); }, {} },
        { "leading zeros", [&] { writeCacheBytes (file, spliced ("1765790000000", "01765790000000")); }, {} },
        { "'-,,' as a number", [&] { writeCacheBytes (file, spliced ("1765790000000", "-,,")); }, {} },
        { "a minus before a non-digit", [&] { writeCacheBytes (file, spliced ("1765790000000", "-~999999999999999999")); }, {} },
        { "encoded surrogate", [&] { writeCacheBytes (file, spliced ("{}", "\xed\xa0\x80")); }, {} },
        { "lone surrogate escape", [&] { writeCacheBytes (file, spliced ("{}", "\\ud83c")); }, {} },
        { "invalid UTF-8", [&] { writeCacheBytes (file, spliced ("{}", "\xff")); }, {} },
        { "UTF-16 byte-order mark", [&] { writeCacheBytes (file, "\xff\xfe" + valid); }, {} },
        { "text after the object", [&] { writeCacheBytes (file, valid + " x"); }, {} },
        { "text after a zero byte", [&] { writeCacheBytes (file, valid + std::string (1, '\0') + "x"); }, {} },
        { "number beyond a double", [&] { writeCacheBytes (file, spliced ("1765790000000", "1e400")); }, {} },
        { "nested 17 deep", [&] { writeCacheBytes (file, spliced ("\"{}\"", std::string (17, '[') + std::string (17, ']'))); }, {} },
        // Nothing to read, or what must not be read.
        { "empty file", [&] { writeCacheBytes (file, {}); }, {} },
        { "too large", [&] { writeCacheBytes (file, spliced ("{}", std::string (tesk::updates::largestCacheBytes, ' '))); }, {} },
        { "named pipe", [&] { tesk::test::makeOddity (tesk::test::Oddity::namedPipe, file, 0); }, {} },
        { "link to /dev/zero", [&] { tesk::test::makeOddity (tesk::test::Oddity::linkToDevZero, file, 0); }, {} },
        { "folder", [&] { tesk::test::makeOddity (tesk::test::Oddity::folder, file, 0); }, {} },
        // JSON, but values the writer never writes: only those are left out.
        { "time as text", [&] { writeCacheBytes (file, spliced ("1765800000000", "\"-9223372036854775808\"")); }, { 0, 1765790000000, "{}" } },
        { "times far out of range", [&] { writeCacheBytes (file, spliced ("1765800000000, \"lastSuccess\": 1765790000000", "1e300, \"lastSuccess\": -18446744073709551616")); },
          { 0, 0, "{}" } },
        { "manifest as an object", [&] { writeCacheBytes (file, spliced ("\"{}\"", "{}")); }, { 1765800000000, 1765790000000, {} } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Removes whatever the previous case made, be it a file, pipe, link or folder, so make()
        // starts with nothing at the path.
        file.deleteRecursively();
        c.make();
        // Pictured after the case is made and before the read, so the comparison below shows that
        // readCache deleted, renamed or rewrote nothing.
        const tesk::test::FolderPicture before (temporary.folder);

        const auto started = std::chrono::steady_clock::now();
        const auto content = tesk::updates::readCache (file);
        // A named pipe with no writer, or a link to /dev/zero, must neither block the read nor
        // keep it reading; one second is the bound.
        EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (1));
        EXPECT_TRUE (sameCache (content, c.expected)) << content.lastAttempt << " " << content.lastSuccess << " " << content.manifest;
        const tesk::test::FolderPicture after (temporary.folder);
        EXPECT_TRUE (after == before) << after.differenceFrom (before);
    }
}

TEST (UpdateCache, FilesWrittenBeforeStillReadTheSame)
{
    using tesk::updates::CacheContent;
    // Byte for byte as the writer wrote them before the reader became strict; it escapes every character
    // outside ASCII, and one beyond the Basic Multilingual Plane as a surrogate pair.
    const struct { const char* what; std::string bytes; CacheContent expected; } cases[] = {
        { "a manifest with quotes, accents and line ends", crlfLines (R"({
  "lastAttempt": 1765800000123,
  "lastSuccess": 1765790000456,
  "manifest": "{\"schemaVersion\": 1, \"releases\": [{\"message\": \"Caf\u00e9 \\\"x\\\"\"}]}\r\n"
})"),
          { 1765800000123, 1765790000456,
            juce::String::fromUTF8 ("{\"schemaVersion\": 1, \"releases\": [{\"message\": \"Caf\xc3\xa9 \\\"x\\\"\"}]}\r\n") } },
        { "never fetched", crlfLines (R"({
  "lastAttempt": 1765800000000,
  "lastSuccess": 0,
  "manifest": ""
})"),
          { 1765800000000, 0, {} } },
        { "characters beyond the Basic Multilingual Plane", crlfLines (R"({
  "lastAttempt": 1765800000000,
  "lastSuccess": 1765700000000,
  "manifest": "{\"message\": \"New \ud83c\udfb9 keys \ud834\udd1e\"}"
})"),
          { 1765800000000, 1765700000000, juce::String::fromUTF8 ("{\"message\": \"New \xf0\x9f\x8e\xb9 keys \xf0\x9d\x84\x9e\"}") } },
        { "a time beyond a double's integers, escapes and controls", crlfLines (R"({
  "lastAttempt": 9007199254740993,
  "lastSuccess": 1,
  "manifest": "\t\\ \u0001\u007f \u20ac"
})"),
          { 9007199254740993, 1, juce::String::fromUTF8 ("\t\\ \x01\x7f \xe2\x82\xac") } },
        { "a bell, in the framework's own escape", crlfLines (R"({
  "lastAttempt": 1765800000000,
  "lastSuccess": 0,
  "manifest": "{\"m\": \"a\ab \\a\"}"
})"),
          { 1765800000000, 0, "{\"m\": \"a\x07" "b \\a\"}" } },
    };

    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile ("key.json");
    // The 9007199254740993 case is 2 to the 53rd plus one, the first integer a double cannot hold,
    // so reading it exactly shows times do not pass through a double.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeCacheBytes (file, c.bytes);
        const auto content = tesk::updates::readCache (file);
        EXPECT_TRUE (sameCache (content, c.expected)) << content.lastAttempt << " " << content.lastSuccess << " " << content.manifest;

        // Written again, the same bytes come out, but for the bell, now in JSON's own escape.
        tesk::updates::writeCache (file, content);
        auto rewritten = c.bytes;
        if (const auto bell = rewritten.find ("a\\ab"); bell != std::string::npos)
            rewritten.replace (bell + 1, 2, "\\u0007");
        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written));
        // Compared byte for byte, line ends and escapes included, so a file read and written again
        // comes out identical.
        EXPECT_EQ (std::string (static_cast<const char*> (written.getData()), written.getSize()), rewritten);
    }
}

TEST (UpdateCache, AnyTextReadsBackAsWrittenInStrictJson)
{
    // Builds every control character from 1 to 31. Code 0 is left out because it ends a
    // juce::String.
    juce::String controls;
    for (juce::juce_wchar c = 1; c < 32; ++c)
        controls += juce::String::charToString (c);
    // The first manifest pairs raw multi-byte characters with a surrogate escape written as plain
    // text, which must stay text rather than be decoded. The second holds all control characters
    // plus DEL. The third holds backslash sequences that merely look like escapes, so the writer
    // has to double each backslash.
    const juce::String manifests[] = {
        juce::String::fromUTF8 ("{\"message\": \"\xf0\x9f\x8e\xb9 \\ud834\\udd1e \xe2\x82\xac \xc3\xa9\"}"),
        controls + "\x7f",
        "\\a \\\\a \\u0007 \"\\\"",
    };

    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile ("key.json");
    for (const auto& manifest : manifests)
    {
        tesk::updates::writeCache (file, { 1765800000000, 1765790000000, manifest });
        EXPECT_EQ (tesk::updates::readCache (file).manifest, manifest);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // The check runs on the file's raw bytes and their size, not on a decoded string.
        EXPECT_TRUE (tesk::updates::parseStrictJson ({ static_cast<const char*> (bytes.getData()), bytes.getSize() }).has_value())
            << "what the writer writes is strict JSON: " << bytes.toString();
    }
}
