#pragma once

// Switches the whole process to a German locale (decimal comma) for the life of the object, as a host may do;
// builds the locale with localedef into a cache folder when the system lacks it. `active` is false when
// neither works (the test should then say so and skip). Back to "C" at the end.

#include <juce_core/juce_core.h>

#include <clocale>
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
            {
                folder.createDirectory();
                juce::ChildProcess make;
                if (make.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8", folder.getChildFile ("de_DE.UTF-8").getFullPathName() }))
                    make.waitForProcessToFinish (60000);
            }
            setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
            active = std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr;
        }
        else
            active = true;
    }
    ~ScopedCommaLocale() { std::setlocale (LC_ALL, "C"); }

    bool active = false;
};
} // namespace tesk::test
