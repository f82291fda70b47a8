#pragma once

// Turns an audio file into a wavetable bank for one oscillator: the file's first channel is cut into 1-16
// whole frames of a chosen length and each frame is resampled to the bank's 1024 samples. The result is
// either a built bank or the sentence to show the user; a refused import changes nothing anywhere. Every file
// is read whole first (a regular file of at most 64 MiB; a pipe or a device is never opened) and the
// framework's readers see only those bytes. WAV and AIFF bytes are checked before the framework reads them
// (chunk layout) and it sees only their format and sound chunks; what any reader reports is checked before
// a sample is read.
//
// Threads: message thread. Opens and reads the file and allocates; never on the audio thread.

#include <cstddef>
#include <memory>

#include <juce_core/juce_core.h>

#include "engine/blocks/Bank.h"

namespace juce
{
class AudioFormatReader;
}

namespace tesk
{
inline constexpr int minImportFrameSize = 32;
inline constexpr int maxImportFrameSize = 8192;

/** The largest file read: sixteen frames of 8,192 samples in 64 channels of 32 bits are 32 MiB, which leaves
    room for metadata. */
inline constexpr std::size_t largestSoundFile = 64 * 1024 * 1024;

struct ImportedWave
{
    std::shared_ptr<Bank> bank; // built and ready to publish; null when refused
    juce::String error;         // empty exactly when bank is set
};

/** Reads `file` through the framework's basic audio formats and cuts it into frames of `frameSize`
    samples, for oscillator `slot` (0-5). Refuses an oscillator outside A-F before touching the file. */
ImportedWave importWaveBank (int slot, const juce::File& file, int frameSize);

/** The same from an open reader: checks the length against the frame size, reads channel 0, cuts. */
ImportedWave importWaveBank (juce::AudioFormatReader& reader, int frameSize);
} // namespace tesk
