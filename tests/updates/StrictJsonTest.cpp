/*
 * Checks that parseStrictJson accepts one standard JSON text and nothing else. Surrounding
 * whitespace and a leading byte-order mark are allowed; trailing content, comments, single quotes,
 * loose number forms, bad escapes, lone surrogates, invalid UTF-8 and zero characters are refused.
 * The second test checks the juce::var it returns: integer and double kinds, void members, decoded
 * escapes, arrays, and member order when a name repeats.
 */
#include "updates/StrictJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using tesk::updates::parseStrictJson;

namespace
{
// Builds depth opening brackets followed by as many closing ones, e.g. 3 gives "[[[]]]"; the table
// uses 16 (accepted) and 17 (refused) to pin the nesting limit between them.
std::string strictJsonNested (int depth) { return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']'); }
} // namespace

TEST (StrictJson, AcceptsExactlyOneJsonText)
{
    // Numbers beyond the 64-bit range are accepted, as are fractions with many digits and an
    // exponent far below range. An exponent far above range is refused, as are 01, +1, .5 and 1.
    // forms.
    const struct { std::string bytes; bool parses; } cases[] = {
        { "{\"a\": 1}", true },
        { "  {\"a\": 1}  \r\n", true },
        { "null", true },
        { "\"text\"", true },
        { "-0", true },
        { "{\"a\": \"it's\"}", true },
        { "{\"a\": 123456789012345678}", true },
        { "{\"a\": 1234567890123456789}", true },
        { "{\"a\": -18446744073709551617}", true },
        { "{\"a\": 12345678901234567890.5}", true },
        { "{\"a\": 0.12345678901234567890123}", true },
        { "{\"a\": 1e-2147483649}", true },
        { "{\"a\": \"\\ud83c\\udfb9 \\u00e9 \\/\\b\\f\\n\\r\\t\\\"\\\\\"}", true },
        { "{\"a\": \"\xf0\x9f\x8e\xb9 \x7f\"}", true },
        { "\xef\xbb\xbf{}", true }, // a byte-order mark, which the standard lets a reader ignore
        { strictJsonNested (16), true },
        { "", false },
        { "   ", false },
        { strictJsonNested (17), false },
        { "{\"a\": 1} x", false },
        { "{\"a\": 1}{}", false },
        { "{\"a\": 1},", false },
        { "{\"a\": 1,}", false },
        { "[1,]", false },
        { "{\"a\": 'x'}", false },
        { "{'a': 1}", false },
        { "{a: 1}", false },
        { "{\"a\": }", false },
        { "{\"a\" 1}", false },
        { "[1 2]", false },
        { "{\"a\": 1e999999999}", false },
        { "{\"a\": 1E+99999999999}", false },
        { "[01]", false },
        { "[-,,]", false },
        { "[-~999999999999999999]", false },
        { "[+1]", false },
        { "[.5]", false },
        { "[1.]", false },
        { "[NaN]", false },
        { "[Infinity]", false },
        { "[True]", false },
        { "// note\n{}", false },
        { "{} /* note */", false },
        { "\"a\\qb\"", false },
        { "\"a\x01" "b\"", false },
        { "\"a\nb\"", false },
        { "\"\\ud800\"", false },
        { "\"\\ud800\\u0041\"", false },
        { "\"\\udc00\"", false },
        { "\"\xed\xa0\x80\"", false },
        { "\"\xff\"", false },
        { "\"caf\xc3\"", false },
        { "\"\xc0\xaf\"", false },
        { "\"\xf4\x90\x80\x80\"", false },
        { "\xc3\xa9", false },
        { "\xef\xbb{}", false },
        // What the var cannot hold whole.
        { std::string ("{}\0{}", 5), false }, // the library would stop reading at the zero byte
        { std::string ("\"a\0b\"", 5), false },
        { "\"a\\u0000b\"", false },
        { "{\"a\\u0000b\": 1}", false },
        { "{\"\": 1}", false },
    };
    // Streaming the bytes on failure names the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ (parseStrictJson (c.bytes).has_value(), c.parses) << c.bytes;
}

TEST (StrictJson, GivesTheVarTheReadersExpect)
{
    // One object with a member of each kind the readers use; "z" is written twice, before and
    // after "a".
    const auto parsed = parseStrictJson ("{\"small\": -7, \"large\": 123456789012345678, \"lowest\": -9223372036854775808,"
                                         " \"unsigned\": 18446744073709551615, \"fraction\": 2.5, \"whole\": 1.0, \"yes\": true,"
                                         " \"nothing\": null, \"text\": \"caf\\u00e9 \\ud83c\\udfb9\","
                                         " \"list\": [1, \"x\", {}], \"z\": 1, \"a\": 2, \"z\": 3}");
    ASSERT_TRUE (parsed.has_value());
    const auto& v = *parsed;

    // Integers as the framework's own reader gives them; the rest are doubles, never a wrapped integer.
    EXPECT_TRUE (v["small"].isInt());
    EXPECT_EQ ((int) v["small"], -7);
    // 123456789012345678 does not fit an int, so it is the 64-bit kind rather than a truncated
    // int.
    EXPECT_TRUE (v["large"].isInt64());
    EXPECT_EQ ((juce::int64) v["large"], 123456789012345678LL);
    // The most negative 64-bit value must come through exactly, not as a double or an overflowed
    // negation.
    EXPECT_EQ ((juce::int64) v["lowest"], std::numeric_limits<juce::int64>::min());
    // 18446744073709551615 exceeds the signed 64-bit range, so it must become a double instead of
    // wrapping to a negative integer.
    EXPECT_TRUE (v["unsigned"].isDouble());
    EXPECT_DOUBLE_EQ ((double) v["unsigned"], 18446744073709551615.0);
    EXPECT_TRUE (v["fraction"].isDouble());
    // 1.0 stays a double even though its value is whole: a decimal point or exponent decides the
    // kind, not the value.
    EXPECT_TRUE (v["whole"].isDouble());
    EXPECT_TRUE (v["yes"].isBool() && (bool) v["yes"]);
    EXPECT_TRUE (v["nothing"].isVoid());
    // A null member reads as void just like a missing one, so hasProperty is what shows it was
    // kept.
    EXPECT_TRUE (v.hasProperty ("nothing"));

    // Surrogate pairs decode to the character they stand for.
    EXPECT_EQ (v["text"].toString(), juce::String::fromUTF8 ("caf\xc3\xa9 \xf0\x9f\x8e\xb9"));
    // The surrogate pair counts as one character: c, a, f, the accented e, the space and the pair
    // make 6.
    EXPECT_EQ (v["text"].toString().length(), 6);

    ASSERT_TRUE (v["list"].isArray());
    EXPECT_EQ (v["list"].size(), 3);
    EXPECT_EQ (v["list"][1].toString(), "x");
    // The empty object inside the list becomes a DynamicObject, not a void.
    EXPECT_NE (v["list"][2].getDynamicObject(), nullptr);

    // Members in written order; a repeated name keeps its place and takes the last value.
    const auto& members = v.getDynamicObject()->getProperties();
    juce::StringArray names;
    for (const auto& member : members)
        names.add (member.name.toString());
    // "z" appears once, at the place of its first occurrence, ahead of "a".
    EXPECT_EQ (names.joinIntoString (" "), "small large lowest unsigned fraction whole yes nothing text list z a");
    // The later duplicate's value 3 replaces the first value 1.
    EXPECT_EQ ((int) v["z"], 3);
}
