/*
 * Checks the tables that map a modulation source number from 0 to 6 to parameter indices into
 * tesk::specs. These are the list a preset check reads, the list the workshop edits, and each
 * source's route, envelope and curve bases. The tests also cover the clamping of source numbers
 * and the option texts of the workshop's choice rows.
 */
#include <gtest/gtest.h>

#include "processor/ParameterTable.h"
#include "workshop/ModulationParameters.h"
#include "workshop/WorkshopTexts.h"

TEST (ModulationParameters, ListLengthsPerSource)
{
    struct Case
    {
        int source;
        size_t preset, edit;
    };
    // Each case gives the source and the lengths of its preset and edit lists; only source 3 has
    // lists of equal length.
    for (const auto c : { Case { 0, 4, 5 }, Case { 1, 4, 5 }, Case { 2, 4, 5 }, Case { 3, 103, 103 },
                          Case { 4, 10, 11 }, Case { 5, 10, 11 }, Case { 6, 7, 8 } })
    {
        SCOPED_TRACE (c.source);
        EXPECT_EQ (tesk::modulationParameters (c.source).size(), c.preset);
        EXPECT_EQ (tesk::workshopEditParameters (c.source).size(), c.edit);
    }
}

TEST (ModulationParameters, ListsHoldEachSourcesParametersInOrder)
{
    EXPECT_EQ (tesk::modulationParameters (1), (std::vector<int> { 44, 47, 80, 83 }));
    // The edit list of source 2 ends with 78, the parameter lfoLegatos covers below. Source 6 ends
    // with 77, the envelopeLegatos parameter.
    EXPECT_EQ (tesk::workshopEditParameters (2), (std::vector<int> { 45, 48, 81, 84, 78 }));
    EXPECT_EQ (tesk::workshopEditParameters (6), (std::vector<int> { 22, 23, 24, 25, 279, 280, 281, 77 }));
    // Here 77 stands before 282 to 284, the first of which is the envelopeLoops parameter.
    EXPECT_EQ (tesk::workshopEditParameters (4), (std::vector<int> { 26, 27, 28, 29, 273, 274, 275, 77, 282, 283, 284 }));
    EXPECT_EQ (tesk::modulationParameters (5), (std::vector<int> { 85, 86, 87, 88, 276, 277, 278, 285, 286, 287 }));

    const auto sequence = tesk::modulationParameters (3);
    EXPECT_EQ (std::vector<int> (sequence.begin(), sequence.begin() + 8),
               (std::vector<int> { 89, 90, 91, 92, 93, 175, 176, 177 }));
    // After the eight listed entries the rest run up by one from 177 to 272, 95 more, giving the
    // 103 entries counted above.
    EXPECT_EQ (sequence.back(), 272);
    for (size_t i = 8; i < sequence.size(); ++i)
        EXPECT_EQ (sequence[i], sequence[i - 1] + 1) << i; // gates, chances and ties in index order
    EXPECT_EQ (tesk::workshopEditParameters (3), sequence);

    // The preset check reads loop start and end at positions 8 and 9.
    for (const int source : { 4, 5 })
    {
        const auto list = tesk::modulationParameters (source);
        // Source 4 gives env1 and source 5 gives env2, from source minus 3.
        EXPECT_EQ (tesk::specs[(size_t) list[8]].id, juce::String ("env") + juce::String (source - 3) + "LoopStart");
        EXPECT_EQ (tesk::specs[(size_t) list[9]].id, juce::String ("env") + juce::String (source - 3) + "LoopEnd");
    }
}

TEST (ModulationParameters, SourceNumbersAndBases)
{
    // Source numbers are clamped into 0 to 6.
    EXPECT_EQ (tesk::clampWorkshopSource (9), 6);
    EXPECT_EQ (tesk::clampWorkshopSource (-2), 0);
    struct Case
    {
        int source, route, envelope, curve;
    };
    // Sources 0 to 3 and 6 share envelope base 22 and curve base 279; only 4 and 5 have their own.
    for (const auto c : { Case { 0, 1, 22, 279 }, Case { 1, 5, 22, 279 }, Case { 2, 6, 22, 279 }, Case { 3, 13, 22, 279 },
                          Case { 4, 2, 26, 273 }, Case { 5, 14, 85, 276 }, Case { 6, 0, 22, 279 } })
    {
        SCOPED_TRACE (c.source);
        EXPECT_EQ (tesk::routeSourceOf (c.source), c.route);
        EXPECT_EQ (tesk::envelopeBaseOf (c.source), c.envelope);
        EXPECT_EQ (tesk::curveBaseOf (c.source), c.curve);
    }
}

// Each choice row offers one text per whole value of its parameter, the first standing for the minimum.
TEST (WorkshopTexts, OptionListsCoverTheirParametersRanges)
{
    struct Case
    {
        const juce::StringArray& texts;
        int param;
        const char* first;
    };
    const Case cases[] = { { tesk::lfoClocks, 46, "Free Hz" },       { tesk::clocks, 90, "2 bars / step" },
                           { tesk::lfoPlaybacks, 79, "Note retrigger" }, { tesk::lfoLegatos, 78, "Keep phase" },
                           { tesk::stepCounts, 89, "1" },            { tesk::seqDirections, 175, "Forward" },
                           { tesk::seqStarts, 93, "Note retrigger" }, { tesk::seqPitches, 92, "Continuous" },
                           { tesk::stepTies, 241, "Off" },           { tesk::envelopeLegatos, 77, "Hold envelope" },
                           { tesk::envelopeLoops, 282, "Off" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (tesk::specs[(size_t) c.param].id);
        const auto& spec = tesk::specs[(size_t) c.param];
        EXPECT_TRUE (tesk::discreteParam (c.param));
        // One text per whole value, so the count is max minus min plus one.
        EXPECT_EQ (c.texts.size(), (int) (spec.max - spec.min) + 1);
        EXPECT_EQ (c.texts[0], c.first);
    }
    EXPECT_EQ (tesk::specs[89].min, 1.0f);
    // With a minimum of 1, value 32 sits at index 31: the index is the value minus the minimum.
    EXPECT_EQ (tesk::stepCounts[31], "32");
    EXPECT_EQ (tesk::starterNamesOf (5), (juce::StringArray { "Soft contour", "Short pluck", "Looping swell" }));
    EXPECT_EQ (tesk::starterNamesOf (3)[0], "Eight-step wave");
}
