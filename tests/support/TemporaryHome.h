#pragma once

// Points HOME at a fresh temporary folder for as long as the object lives, so tests that reach the per-user
// data folder (appearance, favourites, user presets) never touch the developer's own files.

#include <juce_core/juce_core.h>

#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace tesk::test
{
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous)
            ::setenv ("HOME", previous->c_str(), 1);
        else
            ::unsetenv ("HOME");
        folder.deleteRecursively();
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const juce::File folder { uniqueTemporaryFolder ("vintrel-home") };

private:
    std::optional<std::string> previous;
};
} // namespace tesk::test
