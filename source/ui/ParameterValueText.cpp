#include "ui/ParameterValueText.h"

#include "ui/ParameterHelp.h"

#include <algorithm>
#include <array>

namespace ui
{
namespace
{
constexpr std::array<int, 36> percentParams {
    0, 7, 8, 15,                                  // scan and level of A and B
    97, 104, 106, 113, 115, 122, 124, 131,        // scan and level of C-F
    19, 20, 21,                                   // ring mix, sub sine, white noise
    24, 28, 87,                                   // sustain levels
    33, 36, 39, 42, 53, 56, 59, 62, 65, 68, 71, 74, // route depths
    49, 50,                                       // macros
    82, 83, 84,                                   // LFO start phases
    96,                                           // unison spread
};

constexpr std::array<int, 11> secondsParams {
    22, 23, 25, // amplitude attack, decay, release
    26, 27, 29, // modulation envelope 1
    85, 86, 88, // envelope 2
    76,         // glide
    91,         // sequence smoothing
};

template <size_t n>
bool listed (const std::array<int, n>& table, int param)
{
    return std::find (table.begin(), table.end(), param) != table.end();
}

bool percent (int param) { return listed (percentParams, param); }
bool seconds (int param) { return listed (secondsParams, param); }

bool oscillatorSlot (int param, int slot)
{
    return (param >= 0 && param <= 15 && param % 8 == slot) || (param >= 97 && param <= 132 && (param - 97) % 9 == slot);
}

juce::String fixed (double v, int decimals) { return juce::String (v, decimals); }
juce::String general (double v) { return juce::String (v, 0); } // six significant digits, no trailing zeros

// The effect parameters (288 on) take their units from this group; everything else falls through.
bool isHertz (int p) { return p == 290 || p == 297 || p == 306 || p == 310 || p == 321 || p == 322; }
bool isEffectDecibels (int p) { return p == 292 || p == 299 || p == 305; }
bool isEffectSeconds (int p) { return p == 318 || p == 326; }

bool showsPercent (int p)
{
    const auto effectPercent = p >= 288 && ! isHertz (p) && ! isEffectDecibels (p) && ! isEffectSeconds (p) && p != 327;
    return effectPercent || percent (p);
}
} // namespace

juce::String valueText (int p, double v)
{
    if (isHertz (p))
        return (v < 20.0 ? fixed (v, 2) : general (v)) + " Hz";
    if (isEffectDecibels (p))
        return fixed (v, 1) + " dB";
    if (isEffectSeconds (p))
        return fixed (v, 3) + " s";
    if (p == 327)
        return general (v) + " ms";
    if (p >= 288)
        return general (v * 100.0) + "%";
    if (p == 95)
        return fixed (v, 1) + " ct";
    if (percent (p))
        return fixed (v * 100.0, 1) + "%";
    if (seconds (p))
        return v < 1.0 ? general (v * 1000.0) + " ms" : fixed (v, 2) + " s";
    if (p == 43)
        return fixed (v, 1) + " dB";
    if (oscillatorSlot (p, 6))
        return fixed (v, 1) + " st";
    if (p == 30 || p == 44 || p == 45)
        return fixed (v, 2) + " Hz";
    if (oscillatorSlot (p, 3))
        return fixed (v, 2) + "x";
    return fixed (v, 2);
}

double valueFromText (int p, const juce::String& text)
{
    const auto x = text.getDoubleValue();
    if (showsPercent (p))
        return x / 100.0;
    if (seconds (p))
        return text.containsIgnoreCase ("ms") ? x / 1000.0 : x;
    return x;
}
} // namespace ui
