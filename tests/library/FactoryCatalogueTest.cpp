/*
 * Rebuilds the expected category and tag text for all 448 factory classification rows from compact
 * index-range lists, then compares it with tesk::factoryClassifications. Rows 0-417 get their
 * category's opening word, then each listed tag whose range holds the row, in listing order, then
 * Sync, then Unison where listed. Rows 418-447 take fixed four-tag strings. Further tests check
 * the category order and counts, and that every tag comes from a fixed vocabulary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "library/FactoryCatalogue.h"

namespace
{
using tesk::factoryClassifications;

/** "8, 11-12, 14" -> 8, 11, 12, 14 */
std::vector<int> indices (const std::string& list)
{
    // Each comma-separated part is a single number or a first-last range. stoi skips leading
    // spaces, so " 11-12" parses. A reversed range adds nothing, and a part that is not a number
    // makes stoi throw.
    std::vector<int> result;
    std::stringstream in (list);
    std::string part;
    while (std::getline (in, part, ','))
    {
        const auto dash = part.find ('-');
        const int first = std::stoi (part.substr (0, dash));
        const int last = dash == std::string::npos ? first : std::stoi (part.substr (dash + 1));
        for (int i = first; i <= last; ++i)
            result.push_back (i);
    }
    return result;
}

std::vector<std::string> split (const std::string& tags)
{
    std::vector<std::string> words;
    size_t start = 0;
    // Splits on "; " only. The text after the last separator is always pushed, so an empty string
    // gives one empty word and a trailing separator gives an empty last word.
    for (size_t at; (at = tags.find ("; ", start)) != std::string::npos; start = at + 2)
        words.push_back (tags.substr (start, at - start));
    words.push_back (tags.substr (start));
    return words;
}

// One browser category. word is the tag that must open its rows' tags, count is how many rows it
// holds, and rows is an index list for indices(). Bass / Plucked and Plucks share the opening word
// Plucked.
struct CategoryRows
{
    const char* category;
    const char* word;
    int count;
    const char* rows;
};

// The browser's categories in order, with the word that opens their tags and the factory indices they hold.
const CategoryRows categoryRows[] {
    { "Bass / Heavy", "Heavy", 72, "8, 11-12, 14, 71-72, 76-77, 116-118, 120-123, 138-144, 146-160, 162-166, 168-173, 308-311, 313, 361-363, 392-395, 399, 401-402, 409, 415-416, 418-423" },
    { "Bass / Sub & 808", "Sub", 32, "0, 6, 13, 66-67, 80, 86-107, 359, 412-414" },
    { "Bass / Reese", "Reese", 18, "68, 108-111, 350-358, 403, 405, 424-425" },
    { "Bass / Growl & Vowel", "Growl", 25, "16, 20, 69-70, 124-137, 312, 374, 396-398, 426-427" },
    { "Bass / Motion", "Motion", 43, "5, 7, 10, 17-19, 21-24, 75, 84-85, 112-115, 119, 174-177, 303-307, 364, 368-372, 375, 400, 404, 406-408, 417, 428-430" },
    { "Bass / Plucked", "Plucked", 24, "9, 15, 25, 73, 161, 178-191, 302, 360, 410-411, 431" },
    { "Leads", "Lead", 29, "1-3, 26-35, 260-263, 326-329, 331, 376-379, 432-434" },
    { "Plucks", "Plucked", 29, "36, 38-40, 42-45, 276-285, 314-319, 380-382, 435-436" },
    { "Keys", "Keys", 36, "37, 41, 46-53, 65, 145, 167, 264-275, 320-325, 330, 365, 383, 437-438" },
    { "Pads", "Pad", 39, "54-61, 286-301, 332-337, 366, 384-387, 439-442" },
    { "Sequences", "Sequence", 55, "78-79, 81, 83, 223-259, 338-343, 373, 388-391, 443-445" },
    { "Atmospheres & Textures", "Texture", 39, "74, 192-204, 206-222, 344-349, 367, 446" },
    { "FX", "Percussive", 3, "82, 205, 447" },
    { "Experimental", "Experimental", 4, "4, 62-64" },
};

// Tags of rows 0-417 after the category word, in the order they are written.
const std::pair<const char*, const char*> listedTags[] {
    { "Vowel", "20, 45, 52, 70, 112, 124-137, 373, 396-397, 403, 414" },
    { "Bell", "65, 320-325, 365" },
    { "808", "67, 92-107" },
    { "Drone", "74, 207-222" },
    { "Noise", "76, 192-206" },
    { "Glide", "80, 174-177" },
    { "Digital", "169-173" },
    { "Pitch", "223-226" },
    { "Gate", "227-242" },
    { "Morph", "243-249, 302-307, 330" },
    { "Odd Rhythm", "250-259" },
    { "Reese", "359" },
    { "Talking", "16, 70, 374, 398" },
    { "FM", "4, 12, 63, 71, 138-150, 306, 310, 312, 315, 320, 323, 328, 334, 341, 344, 348, 374, 382, 393, 399, 401, 410" },
    { "Ring", "4, 12, 34, 40, 63, 65, 72, 154-158, 160-168, 319, 322, 335, 346, 349, 399-400, 402, 416" },
    { "Fold", "2, 5, 8, 13, 17, 19-20, 22, 30, 43, 53, 77, 79-80, 82, 85, 87-101, 103, 105-106, 116-121, 123-125, 130-132, 151-156, 158-159, 169-173, 175-204, 206, 223-224, 226-229, 231-246, 248-251, 253-259, 276-285, 305, 308-311, 313, 317, 328, 337, 339, 347-348, 369, 372, 379, 381, 388-389, 391-392, 395-396, 401, 403, 406-409, 411-412, 416" },
};
// Rows below 418 that get Unison appended after Sync.
const char* const unisonRows = "215, 333, 350-358, 366, 371, 384-385, 387, 405";

// The showcase rows carry four tags of their own.
const char* const showcaseTags[30] {
    "Heavy; Metallic; FM; Distorted", "Heavy; Sync; Distorted; Delay", "Heavy; Filtered; Distorted; Mono",
    "Heavy; Metallic; Distorted; Motion", "Heavy; Wide; Chorus; Filtered", "Heavy; Percussive; Distorted; Mono",
    "Reese; Motion; Phaser; Filtered", "Reese; Dark; Chorus; Wide", "Growl; Vowel; Filtered; Distorted",
    "Vowel; Growl; Motion; Distorted", "Motion; Rhythmic; Flanger; Filtered", "Motion; Phaser; Glide; Mono",
    "Motion; Rhythmic; Distorted; Filtered", "Plucked; Percussive; Filtered; Delay", "Lead; Sync; Delay; Filtered",
    "Lead; Metallic; Flanger; FM", "Lead; Bright; Delay; Filtered", "Plucked; Filtered; Reverb; Bright",
    "Plucked; Fold; Delay; Distorted", "Keys; FM; Chorus; Reverb", "Keys; Phaser; Filtered; Sync",
    "Pad; Evolving; Chorus; Reverb", "Pad; Dark; Phaser; Delay", "Pad; Evolving; Filtered; Reverb",
    "Pad; Atmospheric; Delay; Reverb", "Sequence; Rhythmic; Filtered; Delay", "Sequence; Pitch; Delay; Filtered",
    "Sequence; Odd Rhythm; Flanger; Delay", "Atmospheric; Evolving; Phaser; Reverb", "Percussive; Noise; Filtered; Reverb",
};

struct ExpectedRow
{
    std::string category;
    std::string tags;
};

std::vector<ExpectedRow> expectedRows()
{
    std::vector<ExpectedRow> rows (448);
    // A row named in two category lists would take the later one here. A row in none gets
    // "(none)", so the comparison fails for it.
    std::map<int, const CategoryRows*> owner;
    for (const auto& c : categoryRows)
        for (int i : indices (c.rows))
            owner[i] = &c;

    std::set<int> unison;
    for (int i : indices (unisonRows))
        unison.insert (i);
    std::vector<std::set<int>> tagged;
    for (const auto& t : listedTags)
    {
        const auto list = indices (t.second);
        tagged.emplace_back (list.begin(), list.end());
    }

    for (int n = 0; n < 448; ++n)
    {
        rows[(size_t) n].category = owner.count (n) ? owner[n]->category : "(none)";
        // Rows 418 to 447 are the 30 showcase rows. Their tags come whole from showcaseTags and
        // skip the built text below.
        if (n >= 418)
        {
            rows[(size_t) n].tags = showcaseTags[n - 418];
            continue;
        }
        // Example: row 359 is in Bass / Sub & 808 and in the Reese list, so it builds "Sub; Reese;
        // Sync". Row 215 adds Drone from its list and Unison at the end: "Texture; Drone; Sync;
        // Unison".
        std::string tags = owner.count (n) ? owner[n]->word : "(none)";
        for (size_t t = 0; t < tagged.size(); ++t)
            if (tagged[t].count (n))
                tags += std::string ("; ") + listedTags[t].first;
        // Every non-showcase row gets Sync, placed after all its listed tags.
        tags += "; Sync";
        if (unison.count (n))
            tags += "; Unison";
        rows[(size_t) n].tags = tags;
    }
    return rows;
}
} // namespace

TEST (FactoryCatalogue, EveryRowMatchesTheCategoryAndTagLists)
{
    const auto expected = expectedRows();
    for (size_t n = 0; n < expected.size(); ++n)
    {
        // Compares text, so the row's category must spell its name exactly as categoryRows does.
        EXPECT_EQ (factoryClassifications[n].category, expected[n].category) << "row " << n;
        EXPECT_EQ (factoryClassifications[n].tags, expected[n].tags) << "row " << n;
    }

    // The lists themselves, pinned by rows whose text is known whole.
    const std::pair<int, const char*> known[] {
        { 0, "Sub; Sync" }, { 4, "Experimental; FM; Ring; Sync" }, { 70, "Growl; Vowel; Talking; Sync" },
        { 215, "Texture; Drone; Sync; Unison" }, { 350, "Reese; Sync; Unison" }, { 359, "Sub; Reese; Sync" },
        { 447, "Percussive; Noise; Filtered; Reverb" },
    };
    // These rows pin the text independently of expectedRows. An error shared by the range lists
    // and the catalogue still shows here.
    for (const auto& [row, tags] : known)
        EXPECT_STREQ (factoryClassifications[(size_t) row].tags, tags) << row;
    EXPECT_STREQ (factoryClassifications[0].category, "Bass / Sub & 808");
    EXPECT_STREQ (factoryClassifications[447].category, "FX");
}

TEST (FactoryCatalogue, CategoriesAreTheFourteenInBrowserOrderWithTheirCounts)
{
    // factoryCategoryOrder must list the fourteen categories in the same order as categoryRows.
    ASSERT_EQ (tesk::factoryCategoryOrder.size(), std::size (categoryRows));
    std::map<std::string, int> counts;
    for (const auto& row : factoryClassifications)
        ++counts[row.category];

    int total = 0;
    for (size_t c = 0; c < std::size (categoryRows); ++c)
    {
        EXPECT_STREQ (tesk::factoryCategoryOrder[c], categoryRows[c].category);
        EXPECT_EQ (counts[categoryRows[c].category], categoryRows[c].count) << categoryRows[c].category;
        // Also fails if a category's listed count were zero while no row named it.
        EXPECT_GE (counts[categoryRows[c].category], 1);
        total += categoryRows[c].count;
    }
    EXPECT_EQ (total, 448);
    // Every row's category is counted, so any name outside the fourteen raises the map's size.
    EXPECT_EQ (counts.size(), 14u) << "a row names a category outside the fourteen";
}

TEST (FactoryCatalogue, TagsAreOneToFourVocabularyWordsOpenedByTheCategoryWord)
{
    const std::set<std::string> vocabulary {
        "808", "Atmospheric", "Bell", "Bright", "Chorus", "Dark", "Delay", "Digital", "Distorted", "Drone",
        "Evolving", "Experimental", "FM", "Filtered", "Flanger", "Fold", "Gate", "Glide", "Growl", "Heavy",
        "Keys", "Lead", "Metallic", "Mono", "Morph", "Motion", "Noise", "Odd Rhythm", "Pad", "Percussive",
        "Phaser", "Pitch", "Plucked", "Reese", "Reverb", "Rhythmic", "Ring", "Sequence", "Sub", "Sync",
        "Talking", "Texture", "Unison", "Vowel", "Wide",
    };
    // Guards against a repeated literal shrinking the set below the intended 45 words.
    ASSERT_EQ (vocabulary.size(), 45u);

    std::map<std::string, std::string> wordOf;
    for (const auto& c : categoryRows)
        wordOf[c.category] = c.word;

    std::vector<int> syncRows, otherOpeners;
    for (int n = 0; n < 448; ++n)
    {
        const auto& row = factoryClassifications[(size_t) n];
        const auto words = split (row.tags);
        // Rows 0-417 carry at least their category word and Sync. Showcase rows must carry exactly
        // four tags, given the upper bound below.
        EXPECT_GE (words.size(), n < 418 ? 2u : 4u) << n;
        EXPECT_LE (words.size(), 4u) << n;
        EXPECT_EQ (std::set<std::string> (words.begin(), words.end()).size(), words.size()) << "repeated tag in row " << n;
        for (const auto& w : words)
            EXPECT_TRUE (vocabulary.count (w)) << "row " << n << ": '" << w << "'";
        if (std::find (words.begin(), words.end(), "Sync") != words.end())
            syncRows.push_back (n);
        // Compares the first tag with the word of the row's category, looked up through the
        // category name.
        if (words.front() != wordOf[row.category])
            otherOpeners.push_back (n);
    }
    // 421 is the 418 built rows, which all get Sync, plus showcase rows 419, 432 and 438, whose
    // strings contain Sync.
    EXPECT_EQ (syncRows.size(), 421u);
    EXPECT_EQ (std::vector<int> (syncRows.end() - 3, syncRows.end()), (std::vector<int> { 419, 432, 438 }));
    // Only two showcase rows open with a word other than their category's. Row 427 opens with
    // Vowel in Bass / Growl & Vowel, and row 446 opens with Atmospheric in the category whose word
    // is Texture.
    EXPECT_EQ (otherOpeners, (std::vector<int> { 427, 446 }));
}
