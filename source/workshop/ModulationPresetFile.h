#pragma once

// Modulation preset files on disk: the per-user folder, the verified write under the folder's
// inter-process lock (a name is never overwritten, no file is half-written) and the guarded read that
// hands only plain, small XML to the framework's parser.
//
// Threads: message thread. Both operations touch the file system and may wait up to a second for the lock.

#include <juce_data_structures/juce_data_structures.h>

namespace tesk
{
inline constexpr juce::int64 largestModulationPreset = 65536;

namespace presetMessages
{
inline constexpr const char* changed = "The sound changed while the dialog was open. Open Save or Load again.";
inline constexpr const char* busy = "The preset folder is busy. Please try again.";
inline constexpr const char* exists = "That name already exists. Choose another name; no file was overwritten.";
inline constexpr const char* notEncoded = "Could not encode the preset.";
inline constexpr const char* notSaved = "Could not save the preset.";
inline constexpr const char* tooLarge = "Preset is too large.";
inline constexpr const char* invalid = "Invalid or incompatible modulation preset. The sound was not changed.";
} // namespace presetMessages

/** "Vintrel/Modulation Presets" under the user's documents folder (not created here). */
juce::File modulationPresetFolder();

/** The inter-process lock that serialises saves into a folder. */
juce::String modulationLockName (const juce::File& folder);

/** Writes the tree as a new file: empty when saved, else the message. The tree must pass the reader's own
    check for its type, so no file is saved that could not be loaded back. */
juce::String saveModulationFile (const juce::File& file, const juce::ValueTree& tree);

struct ModulationFileRead
{
    juce::ValueTree tree;   // valid only when message is empty
    juce::String message;
};

/** Reads a preset file into a tree: a regular file (a pipe or a device is never opened) of at most
    largestModulationPreset bytes, plain XML in strict UTF-8 only. The tree is not yet checked against a
    source (ModulationPreset::decode does that). */
ModulationFileRead readModulationFile (const juce::File& file);
} // namespace tesk
