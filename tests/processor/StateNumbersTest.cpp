/*
 * Checks the text-to-number helpers that state loading relies on, fed either a property of a
 * one-element tree or a bare string. numeric accepts only a whole, finite number and leaves its
 * output alone otherwise. leadingInteger and leadingNumber read whatever number starts the text.
 * integerProperty and numberProperty fall back to a default when the property is absent.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

#include "processor/StateNumbers.h"

namespace
{
// Wraps text as property k of a bare element, the form in which numeric and the property readers
// receive it.
juce::ValueTree withText (const juce::String& text)
{
    juce::ValueTree element ("E");
    element.setProperty ("k", text, nullptr);
    return element;
}
} // namespace

TEST (StateNumeric, AcceptsOnlyWholeFiniteNumbers)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double value;
    } cases[] {
        { "0.5", true, 0.5 },      { " \t0.5", true, 0.5 },    { "0.5 ", false, 0.5 }, { "", false, 0.0 },
        { "1e3", true, 1000.0 },   { "0x10", true, 16.0 },     { "-2.25", true, -2.25 }, { "+7", true, 7.0 },
        { "inf", false, 0.0 },     { "nan", false, 0.0 },      { "1e999", false, 0.0 }, { "abc", false, 0.0 },
        { "0,5", false, 0.0 },     { "1.5x", false, 1.5 },
    };
    // Leading blanks and hex pass, but trailing blanks, inf, nan, a decimal comma and the
    // overflowing 1e999 are refused; out is compared only when the case is accepted.
    for (const auto& c : cases)
    {
        double out = -123.0;
        EXPECT_EQ (tesk::numeric (withText (c.text), "k", out), c.accepted) << '"' << c.text << '"';
        if (c.accepted)
        {
            EXPECT_EQ (out, c.value) << c.text;
        }
    }
}

TEST (StateNumeric, MissingPropertyLeavesOutUntouched)
{
    double out = 42.0;
    EXPECT_FALSE (tesk::numeric (juce::ValueTree ("E"), "k", out));
    EXPECT_EQ (out, 42.0);
}

// A plus sign gives 0 and 7.9 gives 7, but 2147483648 and 4294967297 (2^32 + 1, which a 32-bit
// wrap would turn into 1) give nullopt instead of a wrapped value.
TEST (StateNumbers, LeadingIntegerReadsLikeTheTreeButNeverWraps)
{
    struct Case
    {
        const char* text;
        std::optional<int> value;
    } cases[] {
        { "11", 11 },        { "  11abc", 11 },          { "7.9", 7 },           { "", 0 },
        { "abc", 0 },        { "-5", -5 },               { "+5", 0 },            { "2147483647", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() },  { "2147483648", std::nullopt },
        { "4294967297", std::nullopt },                  { "99999999999999999999999", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tesk::leadingInteger (c.text), c.value) << '"' << c.text << '"';
}

TEST (StateNumbers, LeadingNumberReadsTheNumberAtTheStart)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] {
        { "100", 100.0 },  { " 100.5xyz", 100.5 }, { "1e2", 100.0 },   { "1e", 1.0 },  { "-.5", -0.5 },
        { "abc", 0.0 },    { "", 0.0 },            { "0x64", 0.0 },    { "2.5e-1", 0.25 },
    };
    // Unlike numeric, hex such as 0x64 reads as 0 here, and the bare exponent in 1e is dropped,
    // giving 1.
    for (const auto& c : cases)
        EXPECT_EQ (tesk::leadingNumber (c.text), c.value) << '"' << c.text << '"';

    // Non-finite results are returned rather than refused.
    EXPECT_TRUE (std::isnan (tesk::leadingNumber ("nan")));
    EXPECT_EQ (tesk::leadingNumber ("-inf"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ (tesk::leadingNumber ("1e99999999999999"), std::numeric_limits<double>::infinity());
}

TEST (StateNumbers, PropertiesTakeTheirDefaultWhenAbsent)
{
    const juce::ValueTree empty ("E");
    EXPECT_EQ (tesk::integerProperty (empty, "k", -1), -1);
    EXPECT_EQ (tesk::numberProperty (empty, "k", 8.0), 8.0);
    EXPECT_EQ (tesk::integerProperty (withText ("3"), "k", -1), 3);
    EXPECT_EQ (tesk::numberProperty (withText ("2.5"), "k", 8.0), 2.5);
}
