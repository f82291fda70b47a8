#include "BuiltInSounds.h"

#include <cstddef>

namespace tesk
{
namespace
{
struct Change
{
    const char* id;
    float value;
};

struct BuiltInSound
{
    Change changes[10];
    int count;
};

// What each sound changes from the defaults. Sound 5 routes LFO 1 (route 1's default source) to A's
// wavefold, the modulation envelope (route 2's default source) to phase modulation, and LFO 1 to A's scan.
constexpr BuiltInSound builtInSounds[numBuiltInSounds] {
    { {}, 0 },
    { { { "aBend", 0.65f }, { "aAsym", 0.55f }, { "aPD", 0.6f } }, 3 },
    { { { "aSync", 3.35f }, { "aFold", 2.2f }, { "aPD", 0.3f } }, 3 },
    { { { "bBend", 0.45f }, { "bTune", 12.0f }, { "pm", 1.35f } }, 3 },
    { { { "aAsym", 0.4f }, { "bTune", 12.0f }, { "fm", 2.8f }, { "ring", 0.55f } }, 4 },
    { { { "aSync", 2.0f }, { "aFold", 1.4f }, { "pm", 0.4f }, { "dst1", 4.0f }, { "depth1", 0.18f },
        { "dst2", 12.0f }, { "depth2", 0.65f }, { "src3", 1.0f }, { "dst3", 0.0f }, { "depth3", 0.25f } },
      10 },
};
} // namespace

std::array<float, numParams> builtInSoundValues (int index) noexcept
{
    auto values = defaultParameterValues();
    if (index < 0 || index >= numBuiltInSounds)
        return values;

    const auto& sound = builtInSounds[index];
    for (int c = 0; c < sound.count; ++c)
    {
        // Every id above is in the parameter table; the tests hold that.
        const Param param = paramIndex (sound.changes[c].id);
        if (param >= 0)
            values[(std::size_t) param] = sound.changes[c].value;
    }
    return values;
}
} // namespace tesk
