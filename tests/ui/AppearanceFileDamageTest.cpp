// The appearance file as a hand editor, a damaged disk or a hostile user may leave it: only what the writer
// writes (single digits and plain blanks) is taken; anything else, and anything that is not a small regular
// file, gives the default appearance at once and leaves the file as it was.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "support/OutsideFiles.h"
#include "support/TemporaryFolder.h"
#include "support/TextDamage.h"
#include "ui/Appearance.h"

namespace
{
std::pair<int, int> pairOf (std::uint64_t packed)
{
    return { (int) (packed & 0xffffffffu), (int) (packed >> 32) };
}

struct AppearanceFolder
{
    juce::File root = tesk::test::uniqueTemporaryFolder ("vintrel-appearance-damage");
    AppearanceFolder() { root.createDirectory(); }
    ~AppearanceFolder() { root.deleteRecursively(); }

    juce::File holding (const std::string& bytes) const
    {
        const auto file = root.getChildFile ("ui-theme.txt");
        EXPECT_TRUE (tesk::test::writeExactly (file, bytes.data(), bytes.size()));
        return file;
    }
};

/** The pair a file holds by the writer's own form: an optional byte-order mark, then one or two single
    digits among plain blanks and nothing else; none when the bytes are anything else. */
std::optional<std::pair<int, int>> writersForm (std::string bytes)
{
    if (bytes.rfind ("\xef\xbb\xbf", 0) == 0)
        bytes.erase (0, 3);
    std::vector<int> digits;
    std::string token;
    for (size_t i = 0; i <= bytes.size(); ++i)
    {
        const char c = i < bytes.size() ? bytes[i] : ' ';
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            if (token.size() > 1 || (token.size() == 1 && ! std::isdigit ((unsigned char) token[0])))
                return std::nullopt;
            if (token.size() == 1)
                digits.push_back (token[0] - '0');
            token.clear();
        }
        else
        {
            token += c;
        }
    }
    if (digits.empty() || digits.size() > 2)
        return std::nullopt;
    return std::pair { digits[0], digits.size() == 2 ? digits[1] : 0 };
}
} // namespace

TEST (AppearanceFileDamage, OnlyDigitsAndPlainBlanksAreTaken)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int theme, accent;
    } cases[] {
        { "the writer's form", "6 2", 6, 2 },
        { "a zero byte between a digit and a letter", std::string ("1\0x", 3), 0, 0 },
        { "a zero byte after the pair", std::string ("3 4\0", 4), 0, 0 },
        { "an overlong space between the digits", "3\xc0\xa0" "4", 0, 0 },
        { "a no-break space between the digits", "3\xc2\xa0" "4", 0, 0 },
        { "a vertical tab between the digits", "3\v4", 0, 0 },
        { "a form feed before the pair", "\f3 4", 0, 0 },
        { "a byte that is no text", "3 4\xff", 0, 0 },
        { "a UTF-16 file", std::string ("\xff\xfe" "3\0 \0" "4\0", 8), 0, 0 },
        { "a UTF-8 byte-order mark, as an editor may add", "\xef\xbb\xbf" "3 4", 3, 4 },
        { "blanks up to 256 bytes", "3 4" + std::string (253, ' '), 3, 4 },
        { "blanks past 256 bytes", "3 4" + std::string (254, ' '), 0, 0 },
    };
    AppearanceFolder folder;
    for (const auto& c : cases)
        EXPECT_EQ (pairOf (ui::readAppearance (folder.holding (c.bytes))), std::make_pair (c.theme, c.accent)) << c.what;
}

TEST (AppearanceFileDamage, WhatIsNoSmallRegularFileGivesTheDefaultAtOnceAndStaysAsItWas)
{
    AppearanceFolder folder;
    const auto file = folder.root.getChildFile ("ui-theme.txt");
    for (const auto& c : tesk::test::everyOddity)
    {
        tesk::test::makeOddity (c.oddity, file, (juce::int64) ui::largestAppearanceFile);
        const tesk::test::FolderPicture before (folder.root);
        std::uint64_t packed = 1;
        EXPECT_LT (tesk::test::secondsFor ([&] { packed = ui::readAppearance (file); }), 1.0) << c.what;
        EXPECT_EQ (packed, 0u) << c.what;
        const tesk::test::FolderPicture after (folder.root);
        EXPECT_TRUE (after == before) << c.what << ": " << after.differenceFrom (before);
        ASSERT_TRUE (file.isDirectory() ? file.deleteRecursively() : file.deleteFile()) << c.what;
    }
}

// Thousands of damaged files: each read gives the pair the writer's form holds, or the default when the
// bytes are not in that form, and leaves the file as it was.
TEST (AppearanceFileDamage, DamagedFilesGiveTheirPairOnlyInTheWritersForm)
{
    const std::string seeds[] { "6 2", "3\r\n4", " \t3 4\r\n\t ", "\xef\xbb\xbf" "7 5", "1" };
    tesk::test::TextDamage damage (3101, tesk::test::charactersOf ("0123456789 \t\r\n\v\f\0\xc0\xa0\xc2\xef\xbb\xbf\xff-+x,"));

    AppearanceFolder folder;
    int taken = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const auto bytes = damage.apply (seeds[damage.pick (std::size (seeds))]);
        const auto file = folder.holding (bytes);
        const auto pair = pairOf (ui::readAppearance (file));
        const auto form = writersForm (bytes);
        const bool inRange = form && form->first < ui::numThemes && form->second < ui::numAccents;
        ASSERT_EQ (pair, inRange ? *form : std::make_pair (0, 0)) << "case " << i << ": " << bytes;
        taken += inRange && pair != std::make_pair (0, 0);

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        ASSERT_EQ (std::string (static_cast<const char*> (after.getData()), after.getSize()), bytes) << "case " << i;
    }
    EXPECT_GT (taken, 100) << "some damage keeps the form: the accepting path runs too";
}
