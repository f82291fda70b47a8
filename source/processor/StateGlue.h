#pragma once

// The processor's state calls, written once against the processor's member names so that the processor's
// own overrides are one line each:
//   getStateInformation (d)          -> tesk::writeProcessorState (*this, d)
//   restoreState (data, size, full)  -> tesk::restoreProcessorState (*this, data, size, full)
//
// Threads: message thread only, like the state calls themselves. The published banks and shapes are read
// through atomic loads and the contours through their sequence counters, so the audio thread is never
// blocked; a restore reaches the audio thread only through the publishing operations and atomics.

#include "processor/StateReader.h"
#include "processor/StateWriter.h"

namespace tesk
{
/** A stable copy of a published contour block (fields sequence, enabled, count, points[65][3]): retries
    while a writer is inside. */
template <typename Block>
Breakpoints readContourBlock (const Block& block)
{
    for (;;)
    {
        const auto sequence = block.sequence.load();
        if ((sequence & 1u) != 0)
            continue;

        Breakpoints contour;
        contour.enabled = block.enabled.load() != 0.0f;
        contour.count = (int) block.count.load();
        for (int i = 0; i < Breakpoints::maxPoints; ++i)
            contour.points[(size_t) i] = { block.points[i][0].load(), block.points[i][1].load(), block.points[i][2].load() };

        if (block.sequence.load() == sequence)
            return contour;
    }
}

/** Everything of the processor's sound and instance that lives outside its parameter tree. */
template <typename Processor>
SoundDescription describeSound (const Processor& p)
{
    SoundDescription sound;
    sound.settings = { p.uiScale.load(), p.maxPolyphony.load(), p.pitchBendRange.load() };
    for (size_t i = 0; i < sound.midiMap.size(); ++i)
        sound.midiMap[i] = p.midiMap[i].load();
    for (size_t k = 0; k < sound.contours.size(); ++k)
        sound.contours[k] = readContourBlock (p.publishedBreakpoints[k]);
    for (size_t k = 0; k < sound.banks.size(); ++k)
        sound.banks[k] = p.banks[k].load();
    for (size_t k = 0; k < sound.shapes.size(); ++k)
        if (const auto shape = p.shapes[k].load())
            sound.shapes[k] = *shape;
    return sound;
}

/** The full state of the processor into destData. */
template <typename Processor>
void writeProcessorState (Processor& p, juce::MemoryBlock& destData)
{
    writeState (p.parameters.copyState(), describeSound (p), destData);
}

/** Reads a block and, only when all of it is valid, installs it: contours, parameters, (fullState only)
    settings, MIDI map and cancelled learn, banks, shapes, and last the raised preset generation. Returns
    whether it was installed; a refused block changes nothing. */
template <typename Processor>
bool restoreProcessorState (Processor& p, const void* data, int sizeInBytes, bool fullState)
{
    auto reading = readState (data, sizeInBytes);
    if (! reading.state)
        return false;
    auto& loaded = *reading.state;

    for (int k = 0; k < numStateContours; ++k)
        p.publishBreakpoints (k, loaded.contours[(size_t) k]);
    p.parameters.replaceState (loaded.tree);
    if (fullState)
    {
        p.uiScale.store (loaded.settings.uiScale);
        p.maxPolyphony.store (loaded.settings.maxPolyphony);
        p.pitchBendRange.store (loaded.settings.pitchBendRange);
        p.midiLearnTarget.store (-1);
        for (size_t i = 0; i < loaded.midiMap.size(); ++i)
            p.midiMap[i].store (loaded.midiMap[i]);
    }
    for (int k = 0; k < numStateBanks; ++k)
        p.publishBank (k, loaded.banks[(size_t) k]);
    for (int k = 0; k < numStateShapes; ++k)
        p.publishShape (loaded.shapes[(size_t) k], k);
    p.presetGeneration.fetch_add (1);
    return true;
}
} // namespace tesk
