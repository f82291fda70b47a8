#include "UpdateFixtures.h"

using namespace update_fixtures;

TEST (UpdateCache, WritesThreeMembersInOrderAsCrlfTextAndReadsThemBack)
{
    TemporaryFolder temporary;
    const auto file = temporary.folder.getChildFile ("Nested").getChildFile ("key.json"); // the folder is made
    const auto manifest = juce::String::fromUTF8 ("{\"m\": \"caf\xc3\xa9 \\\"x\\\"\r\n\"}");
    tesk::updates::writeCache (file, { 1765800000123, 1765790000456, manifest });

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (text.startsWith ("{\r\n")) << "no byte-order mark, multi-line form";
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CRLF";
    const int attempt = text.indexOf ("\"lastAttempt\": 1765800000123");
    const int success = text.indexOf ("\"lastSuccess\": 1765790000456");
    const int content = text.indexOf ("\"manifest\": ");
    EXPECT_TRUE (attempt > 0 && attempt < success && success < content) << text;

    const auto back = tesk::updates::readCache (file);
    EXPECT_EQ (back.lastAttempt, 1765800000123);
    EXPECT_EQ (back.lastSuccess, 1765790000456);
    EXPECT_EQ (back.manifest, manifest);

    const auto missing = tesk::updates::readCache (temporary.folder.getChildFile ("none.json"));
    EXPECT_EQ (missing.lastAttempt, 0);
    EXPECT_TRUE (missing.manifest.isEmpty());
}
