#include <gtest/gtest.h>

#include <set>

#include "editor/PresetNames.h"
#include "editor/PresetTags.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryLibrary.h"

namespace
{
int tagId (const char* tag)
{
    for (size_t i = 0; i < tesk::presetTags.size(); ++i)
        if (juce::String (tesk::presetTags[i]) == tag)
            return (int) i + 1;
    return -1;
}
} // namespace

// Broad tags match any of their words as a whole token; exact tags their own name; the one phrase is found
// anywhere in the joined text, even across the joins of category, name and notes.
TEST (PresetTags, MatchesTokensWordsAndPhrases)
{
    struct Case
    {
        const char* category;
        const char* name;
        const char* notes;
        const char* tag;
        bool matches;
    };
    const Case cases[] {
        { "Bass / Heavy", "Slab", "", "Bass", true },           // by category
        { "Leads", "Thin", "808; Sub", "Bass", true },          // by a word of the broad tag
        { "Leads", "Old Reese", "", "Bass", true },
        { "Leads", "Bassoon", "", "Bass", false },              // a token, not a substring
        { "Leads", "x", "Sub-bass", "Bass", true },             // split at the hyphen
        { "Leads", "x", "\"bass\"", "Bass", false },            // quotes stay on the token
        { "Pads", "x", "", "Pad", true },
        { "Atmospheres & Textures", "x", "", "Texture", true },
        { "Sequences", "x", "", "Rhythmic", true },
        { "Keys", "x", "Bells", "Keys", true },
        { "Leads", "x", "FM; Metallic", "FM", true },
        { "Leads", "x", "fm", "FM", true },                     // lower-cased before comparing
        { "Leads", "FMish", "", "FM", false },
        { "Leads", "x", "Odd Rhythm; Gate", "Odd Rhythm", true },
        { "Leads", "odd", "rhythm", "Odd Rhythm", true },       // across the join of name and notes
        { "Sequences / Odd", "Rhythm Box", "", "Odd Rhythm", true }, // across category and name
        { "Leads", "Odd", "Rhythms", "Odd Rhythm", true },      // a phrase is a substring
        { "Leads", "Odd-Rhythm", "", "Odd Rhythm", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + " | " + c.name + " | " + c.notes + " ? " + c.tag);
        ASSERT_GT (tagId (c.tag), 0);
        EXPECT_EQ (tesk::matchesPresetTag (c.category, c.name, c.notes, tagId (c.tag)), c.matches);
    }
    for (const int id : { -3, 0, 1 })
        EXPECT_TRUE (tesk::matchesPresetTag ("Leads", "x", "", id)) << id;
    for (const int id : { 49, 50, 1000 })
        EXPECT_FALSE (tesk::matchesPresetTag ("Bass / Heavy", "bass", "bass", id)) << id;
}

// Favourites and the browser find a factory row by its name: two rows of one name would share a star and
// the second could never be found again.
TEST (PresetTags, FactoryKeysAreUniqueAndTheBuiltInNamesAreSet)
{
    std::set<juce::String> names;
    for (const char* name : tesk::builtInSoundNames)
        names.insert (name);
    for (const auto& patch : tesk::factoryLibrary())
    {
        EXPECT_FALSE (juce::String (patch.name).startsWith ("user:")) << patch.name;
        EXPECT_TRUE (names.insert (patch.name).second) << "repeated: " << patch.name;
    }
    EXPECT_EQ (names.size(), (size_t) tesk::numFactorySounds);
    EXPECT_EQ (juce::String (tesk::builtInSoundNames[0]), "Init sine");
    EXPECT_EQ (juce::String (tesk::legacyFactoryNames[70 - tesk::firstLegacyFactoryIndex]), "Alien Conveyor");
    EXPECT_EQ (tesk::presetTags.front(), juce::String ("All tags"));
    EXPECT_EQ (tesk::presetTags.back(), juce::String ("Reverb"));
}
