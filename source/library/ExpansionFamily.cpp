/*
 * Turns each expansion record into a factory patch and appends the patches in record order,
 * pairing record i with gain i from `expansionGainsDb`.
 */
#include "ExpansionRecords.h"
#include "FactoryGainTables.h"

namespace tesk
{
namespace
{
constexpr Param firstLaterParam = 94; // unison onwards: zero in these records until the library's reset

FactoryPatch expansionPatch (const ExpansionRecord& record, float gainDb)
{
    FactoryPatch patch {};
    // Only parameters below 94 get defaults; the rest stay at zero from the value-initialised
    // patch.
    for (int i = 0; i < firstLaterParam; ++i)
        patch.values[(size_t) i] = specs[(size_t) i].defaultValue;
    for (const auto& setting : record.settings)
        if (setting.id != nullptr)
            setValue (patch, setting.id, setting.value);
    // Applied after the record's settings, so the table gain wins over any gain a record lists.
    setValue (patch, "gain", gainDb);

    patch.category = record.category;
    patch.name = record.name;
    patch.description = record.description;
    patch.waveA = record.waveA;
    patch.waveB = record.waveB;
    patch.lfo1Preset = 0;
    patch.lfo2Preset = 0;
    patch.lfo3Preset = 0;
    patch.hasCustomLfo = true; // the drawn shapes always replace the presets
    patch.lfoShapes = record.lfoShapes;
    patch.hasSequence = true;
    patch.sequence = record.sequence;
    return patch;
}
} // namespace

void appendExpansion (FactoryList& library)
{
    // Indexes `expansionGainsDb` by the record position, so it needs at least as many entries as
    // there are records.
    for (size_t i = 0; i < expansionRecords.size(); ++i)
        library.push_back (expansionPatch (expansionRecords[i], expansionGainsDb[i]));
}
} // namespace tesk
