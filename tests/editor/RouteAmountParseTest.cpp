/*
 * Runs RouteAmountPanel::parse over a table of typed strings, once under the process locale and
 * once under a decimal-comma locale. Accepted text is a percentage from -100 to 100, divided by
 * 100. For example, ".5" gives 0.005 and "1e2" gives 1.0. A refusal leaves the output untouched.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "editor/RouteAmountPanel.h"
#include "support/ScopedCommaLocale.h"

namespace
{
struct Typed
{
    const char* text;
    bool accepted;
    float amount;
};

// clang-format off
const Typed typedAmounts[] {
    { "50", true, 0.5f }, { "50%", true, 0.5f }, { "+50", true, 0.5f }, { " 50 % ", true, 0.5f },
    { "50.5", true, 0.505f }, { "-100", true, -1.0f }, { "100", true, 1.0f }, { "1e2", true, 1.0f }, { ".5", true, 0.005f },
    { "100.01", false, 0 }, { "-101", false, 0 }, { "1e3", false, 0 }, { "", false, 0 }, { "%", false, 0 },
    { "5%%", false, 0 }, { "1,5", false, 0 }, { "5 0", false, 0 }, { "--5", false, 0 }, { "5-", false, 0 },
    { "e5", false, 0 }, { "abc", false, 0 }, { "1e400", false, 0 }, { "0x10", false, 0 }, { "inf", false, 0 },
};
// clang-format on

void expectParsedAsTyped()
{
    for (const auto& c : typedAmounts)
    {
        SCOPED_TRACE (c.text);
        // 7.0 is outside the accepted range, so finding it afterwards proves that parse did not
        // write on refusal.
        float amount = 7.0f; // untouched by a refusal
        EXPECT_EQ (RouteAmountPanel::parse (c.text, amount), c.accepted);
        EXPECT_FLOAT_EQ (amount, c.accepted ? c.amount : 7.0f);
    }
}
} // namespace

TEST (RouteAmountParse, AcceptsPercentagesAndRefusesEverythingElse)
{
    expectParsedAsTyped();
}

// A host that switched the process to a decimal-comma locale must not make "50.5" unreadable.
TEST (RouteAmountParse, ReadsTheSameUnderADecimalCommaLocale)
{
    tesk::test::ScopedCommaLocale locale;
    // The test skips instead of failing on machines that cannot switch to a comma locale.
    if (! locale.active)
        GTEST_SKIP() << "no decimal-comma locale can be made on this machine";
    // Confirms that the C library really uses a comma now, so the table run below actually tests
    // the locale.
    ASSERT_STREQ (std::localeconv()->decimal_point, ",");
    expectParsedAsTyped();
}
