/*
 * Picks a parameter's help sentence by testing index rules in a fixed order. The order is:
 * filters, the effects table, the generic effect suffix, oscillator slots, route depths, envelope
 * stages, then smaller ranges and a table of single parameters. The first rule that matches
 * decides, so an earlier rule shadows a later one wherever their indices overlap. Anything
 * unmatched, or any index outside 0 to numParams - 1, gives empty text.
 */
#include "ui/ParameterHelp.h"

#include "processor/ParameterTable.h"
#include "ui/ParameterHelpTexts.h"

#include <algorithm>

namespace tesk
{
namespace
{
// Linear search that returns the first matching entry's text. No match gives nullptr, which lets
// the caller fall through to its next rule.
template <typename Table>
const char* lookUp (const Table& table, int param)
{
    const auto it = std::find_if (table.begin(), table.end(), [param] (const auto& e) { return e.param == param; });
    return it != table.end() ? it->text : nullptr;
}

bool within (int param, int first, int last) noexcept
{
    return param >= first && param <= last;
}
} // namespace

bool depthParam (int param) noexcept
{
    // A route slot whose source parameter is 31, for example, would make 33 a depth parameter.
    return std::any_of (slotParams.begin(), slotParams.end(), [param] (int source) { return source + 2 == param; });
}

juce::String parameterHelp (int param)
{
    if (! within (param, 0, numParams - 1))
        return {};

    // Both filters share seven sentences by index mod 7. For example, 297 gives (297 - 288) % 7 =
    // 2, the cutoff sentence, just as 290 does.
    if (within (param, 288, 301))
        return helptexts::filter[(size_t) ((param - 288) % 7)];

    if (const auto* text = lookUp (helptexts::effects, param))
        return text;

    // This rule comes after the effects table, so the nine parameters with their own sentence keep
    // it. Every other index here gets its spec name plus the shared suffix.
    if (within (param, 303, 330))
        return juce::String (specs[(size_t) param].name) + helptexts::effectSuffix;

    if (within (param, 0, 15))
        return helptexts::oscillator[(size_t) (param % 8)];
    // Oscillators C to F use nine parameters each. Offset 8 (such as 105) gets no oscillator
    // sentence, while 106 gives offset 0, the scan sentence.
    if (within (param, 97, 132) && (param - 97) % 9 < 8)
        return helptexts::oscillator[(size_t) ((param - 97) % 9)];

    if (depthParam (param))
        return helptexts::depth;

    if (within (param, 22, 29) || within (param, 85, 88))
    {
        // 22 to 29 map by mod 4 and 85 to 88 map directly. For example, 27 gives decay with the
        // modulation prefix and 87 gives sustain.
        const auto stage = param < 85 ? (param - 22) % 4 : param - 85;
        return juce::String (param <= 25 ? helptexts::amplitudePrefix : helptexts::modulationPrefix)
               + helptexts::stage[(size_t) stage];
    }

    if (within (param, 82, 84))
        return helptexts::startPhase;
    if (within (param, 177, 208))
        return helptexts::stepGate;
    if (within (param, 209, 240))
        return helptexts::stepProbability;
    if (within (param, 273, 281))
        return helptexts::curve;

    // The table is searched only for indices from 17 to 176, after every range rule above has
    // failed.
    if (within (param, 17, 176))
        if (const auto* text = lookUp (helptexts::other, param))
            return text;

    if (param == 283 || param == 286)
        return helptexts::loopStart;
    if (param == 284 || param == 287)
        return helptexts::loopEnd;

    return {};
}
} // namespace tesk
