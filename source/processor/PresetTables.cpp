/*
 * Maps a table number to a wavetable bank. Known ranges return the factory bank, a built additive
 * bank, a workshop table by offset or a heavy bass table, and any other number returns a built
 * bank of silent frames.
 */
#include "PresetTables.h"

#include "library/HeavyBassTable.h"
#include "library/WorkshopTable.h"
#include "processor/AdditiveTables.h"

namespace tesk
{
// Keeps the workshop number range and the table count in step, so number minus the first workshop
// number always indexes an existing table.
static_assert (lastWorkshopPresetTable - firstWorkshopPresetTable + 1 == numWorkshopTables);

std::shared_ptr<Bank> presetTable (int number)
{
    if (number == basicTable)
        return Bank::factory();

    if (number >= firstAdditiveTable && number <= lastAdditiveTable)
    {
        auto bank = additiveFrames (number);
        bank->build (true);
        return bank;
    }

    if (number >= firstWorkshopPresetTable && number <= lastWorkshopPresetTable)
        return workshopTable (number - firstWorkshopPresetTable);

    if (number >= firstHeavyBassTable && number <= lastHeavyBassTable)
        return heavyBassTable (number);

    // An unknown number plays silence rather than failing the whole load.
    auto bank = makeEmptyBank();
    bank->frames = silentTableFrames;
    bank->build (true);
    return bank;
}
} // namespace tesk
