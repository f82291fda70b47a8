#pragma once

// A name for a folder of a test's own under the temporary directory. Test programs run side by side in
// separate processes: a name picked as "the first that does not exist yet" can be picked by two of them at
// once, and the first to finish then removes the other's files mid-test.

#include <juce_core/juce_core.h>

namespace tesk::test
{
/** A path under the temporary directory that no other test will pick; nothing is created. */
inline juce::File uniqueTemporaryFolder (const juce::String& prefix)
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-" + juce::Uuid().toString());
}
} // namespace tesk::test
