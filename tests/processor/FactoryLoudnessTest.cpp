// The measured output gains hold their sounds at the library's loudness, played as the loudness tool plays
// them. A design that changes without the tool being run again, a gain edited by hand or a table entry
// that lands on the wrong sound shows here.

#include <gtest/gtest.h>

#include <memory>

#include "../../tools/LoudnessFit.h"
#include "../../tools/LoudnessMeasure.h"
#include "../../tools/LoudnessPhrase.h"
#include "library/FactoryCatalogue.h"
#include "processor/Processor.h"

namespace
{
struct Played
{
    double lufs, peakDb;
};

Played play (int factoryIndex)
{
    auto p = std::make_unique<TeskProcessor>();
    p->prepareToPlay (tesk::loudness::renderSampleRate, tesk::loudness::renderBlockSize);
    p->factory (factoryIndex);
    const auto& phrase = tesk::loudness::phraseFor (tesk::factoryClassifications[(size_t) factoryIndex].category);
    const auto out = tesk::loudness::playPhrase (*p, phrase);
    return { tesk::loudness::integratedLufs (out.getArrayOfReadPointers(), 2, out.getNumSamples(), tesk::loudness::renderSampleRate),
             tesk::loudness::samplePeakDb (out.getArrayOfReadPointers(), 2, out.getNumSamples()) };
}
} // namespace

TEST (FactoryLoudness, MeasuredGainsHoldTheirSoundsAtTheLibraryLoudness)
{
    struct Case
    {
        int factoryIndex;
        const char* what;
    };
    // One sound from each gain table, across the phrases: bass line, held chord, struck chords, notes,
    // held note, melody. The sanitizer build plays the first only: its renders are slow.
    const Case cases[] {
        { 9, "initial trim, bass line" },
#if ! defined(__SANITIZE_ADDRESS__)
        { 287, "expansion gain, held chord" },
        { 46, "initial trim, struck chords" },
        { 63, "initial trim, experimental notes" },
        { 338, "workshop gain, held note" },
        { 276, "curated gain, melody" },
        { 353, "curated gain on a unison sound, bass line" },
#endif
    };
    for (const auto& c : cases)
    {
        const auto played = play (c.factoryIndex);
        // The tool writes gains to 0.0001 dB and renders exactly as here; the margin covers nothing but
        // float rounding, while a gain that is off by a tenth of a decibel fails.
        EXPECT_NEAR (played.lufs, tesk::loudness::libraryTargetLufs, 0.02) << c.factoryIndex << " " << c.what;
        EXPECT_LT (played.peakDb, -1.0) << c.factoryIndex << " " << c.what << ": headroom at the library's loudness";
    }
}
