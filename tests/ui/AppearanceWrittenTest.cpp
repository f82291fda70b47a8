// Every appearance file the product wrote still reads the same: the writer's three bytes for every pair,
// and a few files kept byte for byte.

#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"
#include "ui/Appearance.h"

TEST (AppearanceWritten, EveryPairTheWriterWritesReadsBackAsItself)
{
    const auto folder = tesk::test::uniqueTemporaryFolder ("vintrel-appearance-written");
    const auto file = folder.getChildFile ("ui-theme.txt");
    for (int theme = 0; theme < ui::numThemes; ++theme)
        for (int accent = 0; accent < ui::numAccents; ++accent)
        {
            ASSERT_TRUE (ui::writeAppearance (theme, accent, file));
            EXPECT_EQ (ui::readAppearance (file), ((std::uint64_t) accent << 32) | (std::uint32_t) theme) << theme << " " << accent;
        }

    for (const auto& [bytes, theme, accent] : { std::tuple { "6 2", 6, 2 }, { "0 0", 0, 0 }, { "7 5", 7, 5 }, { "3 1", 3, 1 } })
    {
        ASSERT_TRUE (file.replaceWithData (bytes, 3));
        EXPECT_EQ (ui::readAppearance (file), ((std::uint64_t) accent << 32) | (std::uint32_t) theme) << bytes;
    }
    folder.deleteRecursively();
}
