#include "FactoryFamilies.h"

// Stand-ins for the families whose designs are not written yet. Each appends exactly as many entries as
// the finished family will, so every later family already sits at its final position; the entries are
// blank patches under unique names. The finished builders replace this file.

namespace tesk
{
namespace
{
// clang-format off
constexpr std::array<const char*, numRevoicedBass> revoicedNames {
    "Pending Revoiced 001", "Pending Revoiced 002", "Pending Revoiced 003", "Pending Revoiced 004", "Pending Revoiced 005", "Pending Revoiced 006",
    "Pending Revoiced 007", "Pending Revoiced 008", "Pending Revoiced 009", "Pending Revoiced 010", "Pending Revoiced 011", "Pending Revoiced 012",
    "Pending Revoiced 013", "Pending Revoiced 014", "Pending Revoiced 015", "Pending Revoiced 016", "Pending Revoiced 017", "Pending Revoiced 018",
    "Pending Revoiced 019", "Pending Revoiced 020",
};
constexpr std::array<const char*, numExpansion> expansionNames {
    "Pending Expansion 001", "Pending Expansion 002", "Pending Expansion 003", "Pending Expansion 004", "Pending Expansion 005", "Pending Expansion 006",
    "Pending Expansion 007", "Pending Expansion 008", "Pending Expansion 009", "Pending Expansion 010", "Pending Expansion 011", "Pending Expansion 012",
    "Pending Expansion 013", "Pending Expansion 014", "Pending Expansion 015", "Pending Expansion 016", "Pending Expansion 017", "Pending Expansion 018",
    "Pending Expansion 019", "Pending Expansion 020", "Pending Expansion 021", "Pending Expansion 022", "Pending Expansion 023", "Pending Expansion 024",
    "Pending Expansion 025", "Pending Expansion 026", "Pending Expansion 027", "Pending Expansion 028", "Pending Expansion 029", "Pending Expansion 030",
    "Pending Expansion 031", "Pending Expansion 032", "Pending Expansion 033", "Pending Expansion 034", "Pending Expansion 035", "Pending Expansion 036",
    "Pending Expansion 037", "Pending Expansion 038", "Pending Expansion 039", "Pending Expansion 040", "Pending Expansion 041", "Pending Expansion 042",
    "Pending Expansion 043", "Pending Expansion 044", "Pending Expansion 045", "Pending Expansion 046", "Pending Expansion 047", "Pending Expansion 048",
    "Pending Expansion 049", "Pending Expansion 050", "Pending Expansion 051", "Pending Expansion 052", "Pending Expansion 053", "Pending Expansion 054",
    "Pending Expansion 055", "Pending Expansion 056", "Pending Expansion 057", "Pending Expansion 058", "Pending Expansion 059", "Pending Expansion 060",
    "Pending Expansion 061", "Pending Expansion 062", "Pending Expansion 063", "Pending Expansion 064", "Pending Expansion 065", "Pending Expansion 066",
    "Pending Expansion 067", "Pending Expansion 068", "Pending Expansion 069", "Pending Expansion 070", "Pending Expansion 071", "Pending Expansion 072",
    "Pending Expansion 073", "Pending Expansion 074", "Pending Expansion 075", "Pending Expansion 076", "Pending Expansion 077", "Pending Expansion 078",
    "Pending Expansion 079", "Pending Expansion 080", "Pending Expansion 081", "Pending Expansion 082", "Pending Expansion 083", "Pending Expansion 084",
    "Pending Expansion 085", "Pending Expansion 086", "Pending Expansion 087", "Pending Expansion 088", "Pending Expansion 089", "Pending Expansion 090",
    "Pending Expansion 091", "Pending Expansion 092", "Pending Expansion 093", "Pending Expansion 094", "Pending Expansion 095", "Pending Expansion 096",
    "Pending Expansion 097", "Pending Expansion 098", "Pending Expansion 099", "Pending Expansion 100", "Pending Expansion 101", "Pending Expansion 102",
    "Pending Expansion 103", "Pending Expansion 104", "Pending Expansion 105", "Pending Expansion 106", "Pending Expansion 107", "Pending Expansion 108",
    "Pending Expansion 109", "Pending Expansion 110", "Pending Expansion 111", "Pending Expansion 112", "Pending Expansion 113", "Pending Expansion 114",
    "Pending Expansion 115", "Pending Expansion 116", "Pending Expansion 117", "Pending Expansion 118", "Pending Expansion 119", "Pending Expansion 120",
    "Pending Expansion 121", "Pending Expansion 122", "Pending Expansion 123", "Pending Expansion 124", "Pending Expansion 125", "Pending Expansion 126",
    "Pending Expansion 127", "Pending Expansion 128", "Pending Expansion 129", "Pending Expansion 130", "Pending Expansion 131", "Pending Expansion 132",
    "Pending Expansion 133", "Pending Expansion 134", "Pending Expansion 135", "Pending Expansion 136", "Pending Expansion 137", "Pending Expansion 138",
    "Pending Expansion 139", "Pending Expansion 140", "Pending Expansion 141", "Pending Expansion 142", "Pending Expansion 143", "Pending Expansion 144",
    "Pending Expansion 145", "Pending Expansion 146", "Pending Expansion 147", "Pending Expansion 148", "Pending Expansion 149", "Pending Expansion 150",
    "Pending Expansion 151", "Pending Expansion 152", "Pending Expansion 153", "Pending Expansion 154", "Pending Expansion 155", "Pending Expansion 156",
    "Pending Expansion 157", "Pending Expansion 158", "Pending Expansion 159", "Pending Expansion 160", "Pending Expansion 161", "Pending Expansion 162",
    "Pending Expansion 163", "Pending Expansion 164", "Pending Expansion 165", "Pending Expansion 166", "Pending Expansion 167", "Pending Expansion 168",
    "Pending Expansion 169", "Pending Expansion 170", "Pending Expansion 171", "Pending Expansion 172", "Pending Expansion 173", "Pending Expansion 174",
    "Pending Expansion 175", "Pending Expansion 176", "Pending Expansion 177", "Pending Expansion 178", "Pending Expansion 179", "Pending Expansion 180",
    "Pending Expansion 181", "Pending Expansion 182", "Pending Expansion 183", "Pending Expansion 184", "Pending Expansion 185", "Pending Expansion 186",
    "Pending Expansion 187", "Pending Expansion 188", "Pending Expansion 189", "Pending Expansion 190", "Pending Expansion 191", "Pending Expansion 192",
    "Pending Expansion 193", "Pending Expansion 194", "Pending Expansion 195", "Pending Expansion 196", "Pending Expansion 197", "Pending Expansion 198",
    "Pending Expansion 199", "Pending Expansion 200", "Pending Expansion 201", "Pending Expansion 202", "Pending Expansion 203", "Pending Expansion 204",
    "Pending Expansion 205", "Pending Expansion 206", "Pending Expansion 207", "Pending Expansion 208", "Pending Expansion 209", "Pending Expansion 210",
    "Pending Expansion 211", "Pending Expansion 212", "Pending Expansion 213", "Pending Expansion 214", "Pending Expansion 215", "Pending Expansion 216",
};
constexpr std::array<const char*, numMotionRecipes> motionNames {
    "Pending Motion 001", "Pending Motion 002", "Pending Motion 003", "Pending Motion 004", "Pending Motion 005", "Pending Motion 006",
    "Pending Motion 007", "Pending Motion 008", "Pending Motion 009", "Pending Motion 010", "Pending Motion 011", "Pending Motion 012",
    "Pending Motion 013", "Pending Motion 014", "Pending Motion 015", "Pending Motion 016", "Pending Motion 017", "Pending Motion 018",
    "Pending Motion 019", "Pending Motion 020", "Pending Motion 021", "Pending Motion 022", "Pending Motion 023", "Pending Motion 024",
};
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

const std::array<float, numRevoicedBass> revoicedGainsDb {};

void appendRevoicedBass (FactoryList& library)
{
    appendBlank (library, revoicedNames);
}

void appendExpansion (FactoryList& library)
{
    // The expansion records predate the upper parameters and hold zeros there, like these stand-ins; the
    // library's reset step gives them their defaults.
    const auto first = library.size();
    appendBlank (library, expansionNames);
    for (auto i = first; i < library.size(); ++i)
        for (int p = 94; p < numParams; ++p)
            library[i].values[(size_t) p] = 0.0f;
}

void refreshMotionVoices (FactoryList& library)
{
    appendBlank (library, motionNames);
}

void curateFactoryLibrary (FactoryList&)
{
}

void appendFilterFxShowcase (FactoryList& library)
{
    appendBlank (library, showcaseNames);
}
} // namespace tesk
