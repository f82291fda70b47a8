/*
 * Composes the per-user data folder path beneath the user's application-data location; nothing is
 * created on disk.
 */
#include "processor/UserDataFolder.h"

namespace tesk
{
juce::File vintrelUserDataFolder()
{
    // The same three child folders are appended on every system, whatever this special location
    // resolves to.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Teskworks")
        .getChildFile ("Vintrel");
}
} // namespace tesk
