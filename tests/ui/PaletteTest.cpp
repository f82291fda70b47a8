#include <gtest/gtest.h>

#include "ui/Appearance.h"

#include <set>

TEST (Palette, EveryPaletteHoldsTenDistinctOpaqueColours)
{
    // remap takes the first role that matches: two equal roles would send one of them to the wrong role.
    for (int key = 0; key < 48; ++key)
    {
        const auto p = ui::paletteFor (key % 8, key / 8);
        std::set<juce::uint32> seen;
        for (int role = 0; role < ui::Palette::numRoles; ++role)
        {
            EXPECT_TRUE (p.role (role).isOpaque()) << "key " << key << " role " << role;
            seen.insert (p.role (role).getARGB());
        }
        EXPECT_EQ (seen.size(), 10u) << "key " << key;
    }
}

TEST (Palette, LightThemesTakeTheDeepAccentsAndDarkOnesTheBright)
{
    struct Case
    {
        int theme, accent;
        juce::uint32 background, accent1, accent4;
    };
    const Case cases[] {
        { 0, 0, 0xff0c1015, 0xffffb16c, 0xffa3dfb7 }, // the start-up palette
        { 1, 0, 0xfffafafa, 0xff914600, 0xff176440 },
        { 2, 5, 0xffbdbdbd, 0xff353535, 0xff585858 }, // Monochrome on Grey: dark greys
        { 4, 5, 0xff111a30, 0xffeeeeee, 0xffa6a6a6 }, // Monochrome on Midnight: light greys
        { 7, 3, 0xffeee5d5, 0xff924100, 0xff725700 },
        { 6, 4, 0xff261c2e, 0xffdba0ff, 0xff8fe2d4 },
        { 9, -3, 0xffeee5d5, 0xff914600, 0xff176440 }, // clamped to Sand, Spectrum
        { -2, 17, 0xff0c1015, 0xffeeeeee, 0xffa6a6a6 }, // clamped to Original dark, Monochrome
    };
    for (const auto& c : cases)
    {
        const auto p = ui::paletteFor (c.theme, c.accent);
        EXPECT_EQ (p.background.getARGB(), c.background) << c.theme << "/" << c.accent;
        EXPECT_EQ (p.accent1.getARGB(), c.accent1) << c.theme << "/" << c.accent;
        EXPECT_EQ (p.accent4.getARGB(), c.accent4) << c.theme << "/" << c.accent;
    }
}

TEST (Palette, NamesFollowTheIds)
{
    EXPECT_STREQ (ui::themeNames[0], "Original dark");
    EXPECT_STREQ (ui::themeNames[7], "Sand");
    EXPECT_STREQ (ui::accentNames[5], "Monochrome");
}
