// Damaged manifests and cache files, a few thousand of each from a fixed seed: none may crash (the
// sanitizer tree stops on any overflow or bad access), and whatever is accepted must still follow the rules.

#include "UpdateFixtures.h"

#include "updates/BoundedJson.h"
#include "updates/Manifest.h"
#include "updates/OfficialUrl.h"

#include <fstream>
#include <random>

using namespace update_fixtures;
using tesk::updates::Snapshot;

namespace
{
// Applies 1 to 4 edits to a copy, each one of seven kinds: flip a bit, truncate, erase up to 8
// bytes, insert one character from a fixed set, insert a run of 1 to 24 equal digits, duplicate up
// to 63 following bytes in place, or overwrite a byte. Every choice comes from the shared
// generator, so a fixed seed gives the same damage every run.
std::string mutate (std::string bytes, std::mt19937& random)
{
    // Returns an index in [0, size - 1], or 0 for size 0, where size - 1 would wrap; inserts pass
    // size + 1 so the end is also a position, e.g. size 5 gives 0 to 5.
    const auto pick = [&] (size_t size) { return size == 0 ? 0 : std::uniform_int_distribution<size_t> (0, size - 1) (random); };
    const int edits = 1 + (int) (random() % 4);
    for (int e = 0; e < edits; ++e)
    {
        switch (random() % 7)
        {
            // The emptiness guard matters because pick (0) returns 0, which is no valid index into
            // an empty string.
            case 0: if (! bytes.empty()) bytes[pick (bytes.size())] ^= (char) (1 << (random() % 8)); break;
            // Resizing to pick (size) only shortens, to any length from 0 to size - 1.
            case 1: if (! bytes.empty()) bytes.resize (pick (bytes.size())); break;
            // erase clamps its count to what remains, so a count past the end removes the tail.
            case 2: if (! bytes.empty()) bytes.erase (pick (bytes.size()), 1 + random() % 8); break;
            case 3: bytes.insert (pick (bytes.size() + 1), 1, "{}[]\",:\\'0-e.\x01\xff"[random() % 16]); break;
            case 4: bytes.insert (pick (bytes.size() + 1), std::string (1 + random() % 24, (char) ('0' + random() % 10))); break;
            // substr clamps at the end of the string, and on an empty string at 0 inserts nothing.
            case 5: { const auto at = pick (bytes.size()); bytes.insert (at, bytes.substr (at, random() % 64)); break; }
            default: if (! bytes.empty()) bytes[pick (bytes.size())] = (char) (random() % 256); break;
        }
    }
    return bytes;
}

juce::String sample()
{
    const auto second = juce::String::fromUTF8 ("{\"version\": \"2.0.0-beta.3\", \"channel\": \"beta\", \"platform\": \"macos\", "
        "\"updateUrl\": \"https://updates.example.com/b\", \"releaseNotesUrl\": \"https://updates.example.com/n\", "
        "\"message\": \"Beta \\u00e9 \\ud83c\\udfb9 \xf0\x9d\x84\x9e \\\"quoted\\\" [x]\", \"mandatory\": false, \"securityUpdate\": true, "
        "\"minimumSupportedVersion\": \"1.0.0\", \"extra\": [1, -2.5e3, {\"deep\": [null, true]}]}");
    return manifestOffering ("1.5.0").replace ("}]}", "}, " + second + "]}");
}
} // namespace

TEST (DamagedInput, ManifestsNeverCrashAndWhatPassesFollowsTheRules)
{
    const auto config = configFor ("mutation");
    const auto original = sample().toStdString();
    // The undamaged sample must offer an update, or the checks on accepted mutations would test
    // nothing.
    ASSERT_EQ (tesk::updates::evaluate (juce::String::fromUTF8 (original.data(), (int) original.size()), config).state,
               Snapshot::updateAvailable);

    std::mt19937 random (20261215);
    int accepted = 0;
    // Capturing stderr lets the end of the test catch JUCE assertion messages printed while
    // evaluating.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4000; ++i)
    {
        const auto bytes = mutate (original, random);
        // As fetched (decoded first, as the transport does) and as bytes handed on unchecked: the evaluation
        // must hold either way, and take only what is UTF-8 text.
        const auto text = tesk::updates::decodeUtf8 (bytes.data(), bytes.size());
        // Built straight from the raw bytes over their full length, without the UTF-8 check
        // decodeUtf8 performs.
        const auto unchecked = juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
        const auto s = tesk::updates::evaluate (text ? *text : unchecked, config);
        if (! text && bytes.find ('\0') == std::string::npos) // a zero byte would end the text early
        {
            // Invalid UTF-8 handed on unchecked must still be refused by evaluate itself.
            ASSERT_EQ (s.state, Snapshot::failed) << "bytes that are not UTF-8 were taken: " << bytes;
        }

        // Only the states from upToDate to failed exist; anything outside that range means a
        // corrupt result.
        ASSERT_TRUE (s.state >= Snapshot::upToDate && s.state <= Snapshot::failed) << bytes;
        if (s.state == Snapshot::failed)
            continue;
        ++accepted;
        if (s.state == Snapshot::updateAvailable)
        {
            ASSERT_TRUE (tesk::updates::officialUrl (s.release.updateUrl, config.allowedHosts)) << bytes;
            ASSERT_TRUE (tesk::updates::officialUrl (s.release.releaseNotesUrl, config.allowedHosts)) << bytes;
            // An accepted message must stay within 240 characters however long the damaged one
            // was.
            ASSERT_LE (s.release.message.length(), 240);
        }
    }
    const auto log = testing::internal::GetCapturedStderr();
    EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << log;
    EXPECT_GT (accepted, 0) << "no mutation kept a valid manifest: the mutations test nothing but refusals";
}

TEST (DamagedInput, CacheFilesNeverCrashAndAreNeverRewrittenByReading)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile ("cache.json");
    // The mutation base is the file as written to disk, so damage reaches the cache's own format
    // and not only the manifest.
    tesk::updates::writeCache (file, { 1765800000000, 1765790000000, sample() });
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    const std::string original ((const char*) written.getData(), written.getSize());
    // The round trip must give back the sample unchanged before damaged files are read.
    ASSERT_EQ (tesk::updates::readCache (file).manifest, sample());

    std::mt19937 random (1512);
    int read = 0;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 1500; ++i)
    {
        const auto bytes = mutate (original, random);
        {
            // trunc replaces the whole file; closing the stream at the end of the scope flushes it
            // before readCache opens it.
            std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
            out.write (bytes.data(), (std::streamsize) bytes.size()); // no bytes: an empty file
        }
        const auto content = tesk::updates::readCache (file);
        // An empty manifest is taken to mean the cache was refused; anything else was read.
        if (content.manifest.isNotEmpty())
        {
            ++read;
            // A manifest read back must stay within largestCacheBytes and be valid UTF-8, however
            // the file was damaged.
            ASSERT_LE (content.manifest.getNumBytesAsUTF8(), tesk::updates::largestCacheBytes);
            ASSERT_TRUE (juce::CharPointer_UTF8::isValidString (content.manifest.toRawUTF8(), (int) content.manifest.getNumBytesAsUTF8()));
        }
        // Reading never repairs or rewrites: the file is exactly as damaged as it was.
        juce::MemoryBlock after;
        ASSERT_TRUE (file.existsAsFile());
        file.loadFileAsData (after);
        ASSERT_EQ (std::string ((const char*) after.getData(), after.getSize()), bytes);
    }
    const auto log = testing::internal::GetCapturedStderr();
    EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << log;
    EXPECT_GT (read, 0) << "no mutation kept a readable cache: the mutations test nothing but refusals";
}
