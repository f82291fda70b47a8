/*
 * Renders each job on its own fresh processor and turns the output into a Reading. measure hands
 * jobs to worker threads through a shared atomic counter. Each worker runs play, which builds and
 * loads a processor under setUpLock, renders the category's phrase outside the lock, then releases
 * and destroys it under the lock again before measuring. Loading goes through either the library's
 * factory call or applySound with the family's design.
 */
#include "LoudnessRender.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "LoudnessFamilyDesigns.h"
#include "LoudnessMeasure.h"
#include "library/FactoryCatalogue.h"
#include "processor/FactorySound.h"
#include "processor/PresetTables.h"
#include "processor/Processor.h"

namespace tesk::loudness
{
namespace
{
/** Everything the framework sets up for a processor (parameters, value tree, timers) happens under this
    lock, so that only rendering runs concurrently. */
std::mutex setUpLock;

/** What TeskProcessor::factory does, for a sound that is not the library's entry at its index. */
void applySound (TeskProcessor& processor, const FactorySound& sound)
{
    ++processor.presetGeneration;
    // Breakpoints are cleared before the sound loads, so a sound whose contour is invalid ends
    // with none rather than an earlier sound's.
    for (int lfo = 0; lfo < 3; ++lfo)
        processor.publishBreakpoints (lfo, Breakpoints {});
    // Slots from 2 up are reset to the basic table before the sound's own banks load, so a slot
    // the sound doesn't name keeps no earlier table.
    for (int slot = 2; slot < TeskProcessor::numBankSlots; ++slot)
        processor.publishBank (slot, presetTable (basicTable));
    for (int i = 0; i < numParams; ++i)
        if (auto* parameter = processor.parameters.getParameter (specs[(size_t) i].id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (sound.values[(size_t) i]));
    for (const auto& load : sound.banks)
        processor.publishBank (load.slot, presetTable (load.table));
    for (int lfo = 0; lfo < 3; ++lfo)
        processor.publishShape (sound.lfoShapes[(size_t) lfo], lfo);
    // The sequence shape goes to index 3, after the three LFO shapes.
    processor.publishShape (sound.sequence, 3);
    for (int lfo = 0; lfo < 3; ++lfo)
        if (sound.contours[(size_t) lfo].valid())
            processor.publishBreakpoints (lfo, sound.contours[(size_t) lfo]);
}

std::unique_ptr<TeskProcessor> loadedProcessor (const Job& job)
{
    const std::lock_guard<std::mutex> lock (setUpLock);
    auto processor = std::make_unique<TeskProcessor>();
    processor->prepareToPlay (renderSampleRate, renderBlockSize);
    if (job.familyDesign)
    {
        // With no family design at this index, the processor keeps the state it was prepared with.
        if (const auto sound = factorySound (job.factoryIndex, familyDesigns()))
            applySound (*processor, *sound);
    }
    else
    {
        processor->factory (job.factoryIndex);
    }
    // Set after the sound loads, so it overrides the sound's stored gain.
    if (job.gainDb)
    {
        auto* gain = processor->parameters.getParameter ("gain");
        gain->setValueNotifyingHost (gain->convertTo0to1 (*job.gainDb));
    }
    return processor;
}

Reading play (const Job& job)
{
    auto processor = loadedProcessor (job);
    const auto out = playPhrase (*processor, phraseFor (factoryClassifications[(size_t) job.factoryIndex].category));
    const int total = out.getNumSamples();

    {
        // Teardown takes the same lock as creation, so it never overlaps another worker's set-up.
        const std::lock_guard<std::mutex> lock (setUpLock);
        processor->releaseResources();
        processor.reset();
    }

    Reading reading;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < total; ++i)
            reading.finite = reading.finite && std::isfinite (out.getSample (c, i));
    reading.lufs = integratedLufs (out.getArrayOfReadPointers(), 2, total, renderSampleRate);
    reading.peakDb = samplePeakDb (out.getArrayOfReadPointers(), 2, total);
    return reading;
}
} // namespace

std::vector<Reading> measure (const std::vector<Job>& jobs, int threads)
{
    familyDesigns(); // built here, before any worker could wait for it while holding the set-up lock
    std::vector<Reading> readings (jobs.size());
    std::atomic<size_t> next { 0 };
    const auto work = [&]
    {
        // Each next++ is an atomic fetch-and-add, so every index goes to exactly one worker, which
        // writes only its own slot; the joins below finish all writes before returning.
        for (size_t j = next++; j < jobs.size(); j = next++)
            readings[j] = play (jobs[j]);
    };
    std::vector<std::thread> workers;
    // A threads value of zero or less still runs one worker.
    for (int t = 0; t < std::max (1, threads); ++t)
        workers.emplace_back (work);
    for (auto& w : workers)
        w.join();
    return readings;
}
} // namespace tesk::loudness
