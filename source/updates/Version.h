#pragma once

// A release version in Semantic Versioning 2.0.0 form, build metadata dropped, and its precedence.
//
// Threads: pure value type and pure functions; any thread (the pattern is compiled once, thread-safely).

#include <juce_core/juce_core.h>

#include <optional>

namespace tesk::updates
{
struct Version
{
    juce::StringArray core;       // major, minor, patch: decimal, "0" or without a leading zero
    juce::StringArray prerelease; // possibly empty

    /** Empty when the text is not a version (or is 129 characters or longer). */
    static std::optional<Version> parse (const juce::String& text);

    /** Negative when this version has lower precedence than other, 0 when equal, positive when higher. */
    int compare (const Version& other) const;
};
} // namespace tesk::updates
