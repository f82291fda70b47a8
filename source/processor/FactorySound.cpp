#include "FactorySound.h"

#include <cstddef>

#include "library/FactoryLibrary.h"
#include "processor/BuiltInSounds.h"
#include "processor/PresetLfo.h"
#include "processor/PresetTables.h"

namespace tesk
{
namespace
{
// Library sounds from this index on that leave LFO 2 or 3 unset get a drawing picked from the index.
constexpr int firstDerivedDrawingIndex = 66;
// Library sounds from this index on that store no sequence play the shared pattern, shifted by the index.
constexpr int firstPatternSequenceIndex = 78;
constexpr int derivedLfo3Drawing = 3;

static_assert (numBuiltInSounds == firstLibraryFactoryIndex);

FactorySound builtInSound (int index)
{
    FactorySound sound;
    sound.values = builtInSoundValues (index);
    for (int slot = 0; slot < 6; ++slot)
        sound.banks.push_back ({ slot, basicTable });
    sound.lfoShapes.fill (presetLfo (0));
    sound.sequence.fill (0.0f);
    return sound;
}

FactorySound librarySound (int index, const FactoryPatch& patch)
{
    FactorySound sound;
    sound.values = patch.values;

    for (int j = 0; j < 4; ++j)
        if (patch.extraWaves[(std::size_t) j] != basicTable)
            sound.banks.push_back ({ 2 + j, patch.extraWaves[(std::size_t) j] });
    sound.banks.push_back ({ 0, patch.waveA });
    sound.banks.push_back ({ 1, patch.waveB });

    const bool derived = index >= firstDerivedDrawingIndex;
    const int lfo2 = patch.lfo2Preset >= 0 ? patch.lfo2Preset : (derived ? (index & 3) + 1 : 0);
    const int lfo3 = patch.lfo3Preset >= 0 ? patch.lfo3Preset : (derived ? derivedLfo3Drawing : 0);
    sound.lfoShapes = { presetLfo (patch.lfo1Preset), presetLfo (lfo2), presetLfo (lfo3) };
    if (patch.hasCustomLfo)
        sound.lfoShapes = patch.lfoShapes;

    if (patch.hasSequence)
        sound.sequence = patch.sequence;
    else if (index >= firstPatternSequenceIndex)
        for (std::size_t k = 0; k < sound.sequence.size(); ++k)
            sound.sequence[k] = factorySequencePattern[((std::size_t) (index - firstPatternSequenceIndex) + k) % factorySequencePattern.size()];
    else
        sound.sequence.fill (0.0f);

    // A stored contour the engine could not follow is dropped; the LFO keeps the default one.
    for (std::size_t j = 0; j < 3; ++j)
        if (const auto& stored = patch.lfoBreakpoints[j]; stored != nullptr && stored->valid())
            sound.contours[j] = *stored;

    return sound;
}
} // namespace

std::optional<FactorySound> factorySound (int factoryIndex, const std::vector<FactoryPatch>& library)
{
    if (factoryIndex < 0)
        return std::nullopt;
    if (factoryIndex < numBuiltInSounds)
        return builtInSound (factoryIndex);

    const auto entry = (std::size_t) (factoryIndex - firstLibraryFactoryIndex);
    if (entry >= library.size())
        return std::nullopt;
    return librarySound (factoryIndex, library[entry]);
}

std::optional<FactorySound> factorySound (int factoryIndex)
{
    if (factoryIndex < 0)
        return std::nullopt;
    return factorySound (factoryIndex, factoryLibrary());
}
} // namespace tesk
