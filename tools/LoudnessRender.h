#pragma once

// Plays factory sounds through the plug-in processor, each with the phrase that suits its category, and
// measures what comes out. Many sounds render at once, one processor per worker thread.
//
// Threads: a tool, not the plug-in. measure() may be called from one thread at a time; it starts its own
// workers, which create, load and destroy their processors one at a time (the framework objects of a
// processor are set up under one lock) and render concurrently, each on its own processor.

#include <optional>
#include <vector>

#include "LoudnessPhrase.h"

namespace tesk::loudness
{
/** One sound to play. */
struct Job
{
    int factoryIndex = 0;

    /** Plays the sound with this output gain (dB) in place of its stored one. */
    std::optional<float> gainDb;

    /** Plays the design its family built at this index rather than the library's final one; they differ
        only where the curation pass replaced a design. */
    bool familyDesign = false;
};

struct Reading
{
    double lufs = 0.0;   // integrated, gated loudness of the whole render
    double peakDb = 0.0; // sample peak, dB relative to full scale
    bool finite = true;  // every output sample was a finite number
};

/** Measures every job on `threads` workers; the readings come back in job order. */
std::vector<Reading> measure (const std::vector<Job>& jobs, int threads);
} // namespace tesk::loudness
