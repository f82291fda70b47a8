#pragma once

// Switches the whole process to a German locale (decimal comma) for the life of the object, as a host may do;
// builds the locale with localedef into a cache folder when the system lacks it. `active` is false when
// neither works (the test should then say so and skip). Back to "C" at the end.

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace tesk::test
{
class ScopedCommaLocale
{
public:
    ScopedCommaLocale()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vintrel-test-locales");
        if (std::setlocale (LC_ALL, "de_DE.UTF-8") == nullptr)
        {
            if (! folder.getChildFile ("de_DE.UTF-8").isDirectory())
                buildInto (folder);
            setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
            active = std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr;
        }
        else
            active = true;
    }
    ~ScopedCommaLocale() { std::setlocale (LC_ALL, "C"); }

    bool active = false;

private:
    // Test programs run side by side: each builds into a folder of its own and renames it into place, so
    // no program ever reads a locale another is still writing. A rename that finds one there already loses.
    static void buildInto (const juce::File& folder)
    {
        folder.createDirectory();
        const auto mine = folder.getChildFile ("building-" + juce::Uuid().toString());
        juce::ChildProcess make;
        if (make.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8", mine.getFullPathName() }))
            make.waitForProcessToFinish (60000);
        if (std::rename (mine.getFullPathName().toRawUTF8(), folder.getChildFile ("de_DE.UTF-8").getFullPathName().toRawUTF8()) != 0)
            mine.deleteRecursively();
    }
};
} // namespace tesk::test
