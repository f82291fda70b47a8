/*
 * Checks Version::parse, which splits a text into core and prerelease identifiers and drops build
 * metadata. It also checks Version::compare, whose sign must follow semantic-version precedence,
 * including numeric identifiers of any length.
 */
#include "updates/Version.h"

#include <gtest/gtest.h>

using tesk::updates::Version;

TEST (Version, ParsesCoreAndPrereleaseAndDropsBuildMetadata)
{
    const auto v = Version::parse ("1.2.3-alpha.1+build.5");
    ASSERT_TRUE (v.has_value());
    EXPECT_EQ (v->core, juce::StringArray ({ "1", "2", "3" }));
    EXPECT_EQ (v->prerelease, juce::StringArray ({ "alpha", "1" }));

    // The hyphen comes after '+', so it belongs to the build metadata and leaves the prerelease
    // empty.
    const auto hyphenInBuild = Version::parse ("10.0.7+exp-sha.5114f85");
    ASSERT_TRUE (hyphenInBuild.has_value());
    EXPECT_EQ (hyphenInBuild->core, juce::StringArray ({ "10", "0", "7" }));
    EXPECT_TRUE (hyphenInBuild->prerelease.isEmpty());
}

TEST (Version, AcceptsAndRefusesTexts)
{
    // "1.0.0-" plus 122 letters makes 128 characters, which is accepted; one more is refused.
    const auto longest = "1.0.0-" + juce::String::repeatedString ("a", 122);
    ASSERT_EQ (longest.length(), 128);

    // Leading zeros are refused in core and prerelease numbers but allowed in build metadata, as
    // "1.2.3+build.01" shows. Empty identifiers, surrounding whitespace and non-ASCII are refused.
    const struct { juce::String text; bool parses; } cases[] = {
        { "1.2.3", true },          { "0.0.0", true },       { "1.2.3-0", true },
        { "1.2.3-x-y.z--", true },  { longest, true },       { longest + "a", false },
        { "1.2.3-01", false },      { "01.2.3", false },     { "1.02.3", false },
        { "1.2.3-", false },        { "1.2.3-a..b", false }, { "1.2", false },
        { "1.2.3.4", false },       { "v1.2.3", false },     { " 1.2.3", false },
        { "1.2.3\n", false },       { "", false },           { "1.2.3+", false },
        { juce::String::fromUTF8 ("1.2.3-\xc3\xa9"), false }, { "1.2.3+build.01", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Version::parse (juce::String::fromUTF8 (c.text.toRawUTF8())).has_value(), c.parses) << c.text;
}

TEST (Version, FollowsTheStandardPrecedence)
{
    const char* ascending[] = { "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                                "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.0.1", "1.9.0", "1.10.0", "2.0.0",
                                "10.0.0", "100.0.0-1", "100.0.0-a", "100.0.0-b", "100.0.0-ba" };
    const int count = (int) std::size (ascending);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            const auto a = Version::parse (ascending[i]);
            const auto b = Version::parse (ascending[j]);
            ASSERT_TRUE (a && b);
            const int order = a->compare (*b);
            // Only the sign of compare counts. Every pair, each version with itself included, must
            // match the index order.
            EXPECT_EQ ((order > 0) - (order < 0), (i > j) - (i < j)) << ascending[i] << " vs " << ascending[j];
        }

    // Build metadata never counts; uppercase sorts before lowercase by code point.
    EXPECT_EQ (Version::parse ("1.2.3+a")->compare (*Version::parse ("1.2.3+b")), 0);
    // 'Z' is 0x5A and 'a' is 0x61, so the uppercase identifier is lower.
    EXPECT_LT (Version::parse ("1.0.0-Z")->compare (*Version::parse ("1.0.0-a")), 0);
    // Longer digit strings are larger whatever their text says.
    EXPECT_GT (Version::parse ("1.0.0-100")->compare (*Version::parse ("1.0.0-99")), 0);
    // The left has 20 digits and exceeds a 64-bit unsigned integer, while the right has 19 and
    // fits, so the result cannot come from converting both to one.
    EXPECT_GT (Version::parse ("99999999999999999999.0.0")->compare (*Version::parse ("9999999999999999999.0.0")), 0);
}
