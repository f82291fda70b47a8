#include "FactoryFamilies.h"

// Stand-ins for the families whose designs are not written yet. Each appends exactly as many entries as
// the finished family will, so every later family already sits at its final position; the entries are
// blank patches under unique names. The finished builders replace this file.

namespace tesk
{
namespace
{
// clang-format off
constexpr std::array<const char*, numFilterFxShowcase> showcaseNames {
    "Pending Showcase 001", "Pending Showcase 002", "Pending Showcase 003", "Pending Showcase 004", "Pending Showcase 005", "Pending Showcase 006",
    "Pending Showcase 007", "Pending Showcase 008", "Pending Showcase 009", "Pending Showcase 010", "Pending Showcase 011", "Pending Showcase 012",
    "Pending Showcase 013", "Pending Showcase 014", "Pending Showcase 015", "Pending Showcase 016", "Pending Showcase 017", "Pending Showcase 018",
    "Pending Showcase 019", "Pending Showcase 020", "Pending Showcase 021", "Pending Showcase 022", "Pending Showcase 023", "Pending Showcase 024",
    "Pending Showcase 025", "Pending Showcase 026", "Pending Showcase 027", "Pending Showcase 028", "Pending Showcase 029", "Pending Showcase 030",
};
// clang-format on

template <size_t n>
void appendBlank (FactoryList& library, const std::array<const char*, n>& names)
{
    for (const char* name : names)
    {
        auto patch = blankPatch();
        patch.category = "Pending";
        patch.name = name;
        library.push_back (patch);
    }
}
} // namespace

void appendFilterFxShowcase (FactoryList& library)
{
    appendBlank (library, showcaseNames);
}
} // namespace tesk
