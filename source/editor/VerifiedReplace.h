#pragma once

// Replaces a file whole through a hidden temporary file beside it, which is written, flushed, read back and
// compared before a rename puts it in the target's place: the target holds either its old bytes or all the
// new ones, and a failure leaves no temporary file behind.
//
// Threads: message thread (the user preset store, the favourites file, patch files). Blocks on file I/O;
// never on the audio thread.

#include <juce_core/juce_core.h>

namespace tesk
{
/** True when the target now holds exactly these bytes (none at all makes an empty file). False when the
    temporary file could not be written or read back whole, or the rename failed; the target is then as it
    was. The temporary file is a dot-file named after the target, with the target's extension. */
bool replaceFileVerified (const juce::File& target, const void* data, size_t numBytes);
} // namespace tesk
