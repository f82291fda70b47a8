/*
 * Defines the workshop's text tables: source names, the option lists of its choice rows, the snap
 * and curve-mode choices and twelve starter names. All are namespace-scope constants built at
 * static initialisation. stepCounts is the only one built by a helper, giving "1" to "32".
 * starterNamesOf hands out three consecutive starter names chosen by a source's kind.
 */
#include "workshop/WorkshopTexts.h"

namespace tesk
{
namespace
{
// Gives "1" through last in order, and an empty list when last is below 1.
juce::StringArray numbersOneTo (int last)
{
    juce::StringArray texts;
    for (int n = 1; n <= last; ++n)
        texts.add (juce::String (n));
    return texts;
}
} // namespace

const juce::StringArray workshopSourceNames { "LFO 1", "LFO 2", "LFO 3", "Sequencer",
                                              "Mod envelope 1", "Mod envelope 2", "Amp envelope" };

const juce::StringArray lfoClocks { "Free Hz", "2 bars", "1 bar", "1/2", "1/4",
                                    "1/8 dotted", "1/8", "1/8 triplet", "1/16", "1/32" };
const juce::StringArray clocks { "2 bars / step", "1 bar / step", "1/2 / step", "1/4 / step", "1/8 dotted",
                                 "1/8 / step", "1/8 triplet", "1/16 / step", "1/32 / step" };
const juce::StringArray lfoPlaybacks { "Note retrigger", "Free running", "Transport", "One shot" };
const juce::StringArray lfoLegatos { "Keep phase", "Restart phase" };
const juce::StringArray stepCounts = numbersOneTo (32);
const juce::StringArray seqDirections { "Forward", "Reverse", "Ping-pong", "Random" };
const juce::StringArray seqStarts { "Note retrigger", "Transport" };
const juce::StringArray seqPitches { "Continuous", "Semitones", "Minor scale" };
const juce::StringArray stepTies { "Off", "Tie" };
const juce::StringArray envelopeLegatos { "Hold envelope", "Restart envelope" };
const juce::StringArray envelopeLoops { "Off", "While held" };

const juce::StringArray snapChoices { "Snap off", "1/4 cycle", "1/8 cycle", "1/16 cycle", "1/32 cycle" };
const juce::StringArray curveModes { "Curve", "Step / hold" };

const std::array<const char*, 12> starterNames { "Gentle motion / Soft", "Stepped pulse / Pluck",
                                                 "Curved rise / Loop",   "Gentle triangle",
                                                 "Stepped pulse",        "Curved rise",
                                                 "Eight-step wave",      "Alternating pulse",
                                                 "Rising staircase",     "Soft contour",
                                                 "Short pluck",          "Looping swell" };

juce::StringArray starterNamesOf (int source)
{
    // Sources up to 2 start at name 3, source 3 starts at name 6, and any other source starts at
    // name 9. For example, source 5 gets "Soft contour", "Short pluck" and "Looping swell". This
    // function never returns names 0 to 2.
    const int first = source <= 2 ? 3 : source == 3 ? 6 : 9;
    return { starterNames[(size_t) first], starterNames[(size_t) first + 1], starterNames[(size_t) first + 2] };
}
} // namespace tesk
