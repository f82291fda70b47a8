#include "UpdateFixtures.h"

#include "updates/LinkOpener.h"
#include "updates/OfficialUrl.h"

#include <cstdlib>

using namespace update_fixtures;

namespace
{
// Puts a folder first on PATH for one test and restores the old value after it.
struct PathPrefix
{
    std::string old = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
    explicit PathPrefix (const juce::File& folder)
    {
        setenv ("PATH", (folder.getFullPathName().toStdString() + ":" + old).c_str(), 1);
    }
    ~PathPrefix() { setenv ("PATH", old.c_str(), 1); }
};

juce::String waitForFile (const juce::File& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (! file.existsAsFile() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    return file.loadFileAsString();
}
} // namespace

TEST (LinkOpener, HandsATrustedLinkToXdgOpenAsOneUnchangedArgument)
{
    TemporaryFolder temporary;
    const auto record = temporary.folder.getChildFile ("arguments");
    const auto standIn = temporary.folder.getChildFile ("xdg-open");
    // Writes its argument count and each argument on a line, then renames the file into place whole.
    ASSERT_TRUE (standIn.replaceWithText ("#!/bin/sh\n"
                                          "out='" + record.getFullPathName() + "'\n"
                                          "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
                                          "mv \"$out.part\" \"$out\"\n", false, false, "\n"));
    ASSERT_TRUE (standIn.setExecutePermission (true));
    const PathPrefix path (temporary.folder);

    // A shell would run the substitutions and split the quotes; the link must arrive exactly as written.
    const juce::String url ("https://updates.example.com/get/$(touch${IFS}x)`id`\"q\";a|b&c'd'");
    ASSERT_TRUE (tesk::updates::officialUrl (url, "updates.example.com"));

    auto process = tesk::updates::openInBrowser (url);
    ASSERT_NE (process, nullptr);
    EXPECT_EQ (waitForFile (record), "1\n" + url + "\n");
    EXPECT_TRUE (process->waitForProcessToFinish (5000));
}
