#include "ui/Palette.h"

#include <cstdint>

namespace ui
{
namespace
{
// Constant-initialised ARGB words, so a palette can be composed during any other file's static
// initialisation without depending on the order in which files are initialised.
constexpr std::uint32_t themeTable[numThemes][6] {
    // background  panel       surface     outline     text        dimText
    { 0xff0c1015, 0xff11171e, 0xff171e27, 0xff293440, 0xffe9edf2, 0xff8795a6 }, // Original dark
    { 0xfffafafa, 0xffeeeeee, 0xffffffff, 0xffb8b8b8, 0xff202020, 0xff606060 }, // White
    { 0xffbdbdbd, 0xffadadad, 0xffd2d2d2, 0xff858585, 0xff151515, 0xff414141 }, // Grey
    { 0xff292c32, 0xff22252a, 0xff353941, 0xff555c68, 0xfff0f1f4, 0xffb0b6c0 }, // Graphite
    { 0xff111a30, 0xff0c1427, 0xff1b2943, 0xff405777, 0xffedf3ff, 0xffa8b9d2 }, // Midnight
    { 0xff10282d, 0xff0a2025, 0xff1a363d, 0xff3d646a, 0xffeaf8f6, 0xffa1c4c7 }, // Ocean
    { 0xff261c2e, 0xff1e1626, 0xff382940, 0xff65516f, 0xfff8edf9, 0xffc4aacb }, // Plum
    { 0xffeee5d5, 0xffe2d7c3, 0xfffff7e8, 0xffb5a48a, 0xff29241e, 0xff665a4b }, // Sand
};

// Bright variants, used on dark themes.
constexpr std::uint32_t darkAccentTable[numAccents][4] {
    { 0xffffb16c, 0xff7dcef5, 0xffb9a0f5, 0xffa3dfb7 }, // Spectrum
    { 0xff54e4ef, 0xffff80da, 0xffffc45c, 0xffadf578 }, // Neon
    { 0xff61dcce, 0xff8bc5ff, 0xffb5b2ff, 0xff92e7ba }, // Ocean
    { 0xffffb275, 0xffff91a8, 0xffd1a6ff, 0xfff3d985 }, // Sunset
    { 0xffdba0ff, 0xffff9ac9, 0xffa6bcff, 0xff8fe2d4 }, // Orchid
    { 0xffeeeeee, 0xffd2d2d2, 0xffbababa, 0xffa6a6a6 }, // Monochrome
};

// Deep variants, used on light themes.
constexpr std::uint32_t lightAccentTable[numAccents][4] {
    { 0xff914600, 0xff005a94, 0xff63359a, 0xff176440 }, // Spectrum
    { 0xff00616c, 0xff922465, 0xff805000, 0xff3b6300 }, // Neon
    { 0xff00635b, 0xff18558b, 0xff514593, 0xff21643e }, // Ocean
    { 0xff924100, 0xff982c49, 0xff6c3894, 0xff725700 }, // Sunset
    { 0xff77388d, 0xff92285e, 0xff364f98, 0xff006458 }, // Orchid
    { 0xff353535, 0xff454545, 0xff505050, 0xff585858 }, // Monochrome
};
} // namespace

juce::Colour Palette::role (int index) const noexcept
{
    switch (index)
    {
        case 0: return background;
        case 1: return panel;
        case 2: return surface;
        case 3: return outline;
        case 4: return text;
        case 5: return dimText;
        case 6: return accent1;
        case 7: return accent2;
        case 8: return accent3;
        case 9: return accent4;
        default: return {};
    }
}

bool isLightTheme (int theme) noexcept
{
    return theme == 1 || theme == 2 || theme == 7;
}

Palette paletteFor (int theme, int accent) noexcept
{
    theme = juce::jlimit (0, numThemes - 1, theme);
    accent = juce::jlimit (0, numAccents - 1, accent);

    const auto& neutral = themeTable[theme];
    const auto& accents = isLightTheme (theme) ? lightAccentTable[accent] : darkAccentTable[accent];

    return { juce::Colour (neutral[0]), juce::Colour (neutral[1]), juce::Colour (neutral[2]),
             juce::Colour (neutral[3]), juce::Colour (neutral[4]), juce::Colour (neutral[5]),
             juce::Colour (accents[0]), juce::Colour (accents[1]), juce::Colour (accents[2]),
             juce::Colour (accents[3]) };
}
} // namespace ui
