/*
 * Fits the open output gains of the four gain tables by measurement. openGains collects every
 * table entry that is not on a fixed list, with its allowed range, the offset added to it when
 * played, and whether the finished library plays it. fitOpenGains measures the library, then
 * alternates correct and measure, with readings[i] always belonging to gains[i]. It prints each
 * gain and the loudness spread before and after, and tablesSource can write the results back as
 * source, keeping fixed entries unchanged.
 */
#include "LoudnessFit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "LoudnessFamilyDesigns.h"
#include "LoudnessRender.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryFamilies.h"
#include "library/FactoryGainTables.h"
#include "library/FactoryLibrary.h"

namespace tesk::loudness
{
namespace
{
// Index of the gain within a patch's values; LoudnessFamilyDesigns.cpp uses the same index, and
// the trims and offsets only add up if both agree.
constexpr Param gainParam = 43;
constexpr int firstExpansionIndex = 86;
// Table slot i is factory index firstWorkshopIndex + i, just as expansion slot i is
// firstExpansionIndex + i.
constexpr int firstWorkshopIndex = 302;
constexpr int corrections = 2; // after the first setting: effects after the gain bend the slope a little

// Gains that are part of a sound's design and never move; everything else in the four tables is open.
constexpr int fixedTrims[] { 6, 21, 50, 65 };
constexpr int fixedExpansionGains[] { 86, 227 };
constexpr int fixedWorkshopGains[] { 304, 343, 345 };
// Listed by factory index, not by slot in curatedGainsDb.
constexpr int fixedCuratedGains[] { 7,   8,   15,  16,  20,  24,  25,  26,  28,  34,  41,  47,  58,  87,  91,
                                    112, 119, 128, 145, 160, 161, 165, 167, 182, 205, 215, 218, 225, 252, 302,
                                    329, 330, 333, 359, 360, 365, 366, 367, 371, 373, 375, 376, 377, 385 };

// What each table allows. The curated gains stay strictly between the two that mark their extremes (91 and
// 160, both fixed), and all 196 stay distinct.
constexpr double trimLowDb = 1.3101, trimHighDb = 16.1261;
constexpr double workshopLowDb = -15.6, workshopHighDb = -7.07;
constexpr double curatedLowestDb = -18.715578, curatedHighestDb = -1.95111;
// Example: onStep turns -12.34567 into -12.3457.
constexpr double step = 0.0001; // every measured gain is written to this step: far below what anyone hears

// Chooses the range an open gain may take, the column it is written into and the label it is
// printed with.
enum class Table
{
    initialTrim,
    expansion,
    workshop,
    curated
};

// One adjustable table entry. The played gain is valueDb + offsetDb, and lowDb and highDb bound
// valueDb alone.
struct OpenGain
{
    Table table;
    size_t slot;       // position in its table
    int factoryIndex;
    double lowDb, highDb;
    float offsetDb;    // the sound's output gain is the entry plus this
    bool heard;        // the finished library plays this entry (no curated gain overrides it)
    bool familyDesign; // measured on its family's design, which the curation pass replaced
    float valueDb;
    // Set by each correct call, so it describes only the last correction; clamped gains are left
    // out of the per-pass distance from the target.
    bool clamped = false;
};

template <size_t n>
bool listed (const int (&fixed)[n], int factoryIndex)
{
    // A linear search, because the fixed lists are short.
    return std::find (fixed, fixed + n, factoryIndex) != fixed + n;
}

bool hasCuratedGain (int factoryIndex)
{
    constexpr float probe = 1000.0f; // no curated gain is positive
    // An index counts as having a curated gain when curatedFactoryGain gives back something other
    // than the probe.
    return curatedFactoryGain (factoryIndex, probe) != probe;
}

float untrimmedGain (int factoryIndex)
{
    // Valid only for the initial patches; the subtraction assumes factoryIndex starts at
    // firstLibraryFactoryIndex.
    return initialPatches()[(size_t) (factoryIndex - firstLibraryFactoryIndex)].values[gainParam];
}

/** The range a curated gain may take. For an initial patch it also keeps what the library adds to the
    design's own gain within the span the initial trims allow. */
std::pair<double, double> curatedRange (int factoryIndex)
{
    // The nearest steps strictly inside the extremes.
    double low = (std::floor (curatedLowestDb / step) + 1.0) * step;
    // Worked: -18.715578 / 0.0001 = -187155.78, floored to -187156, plus 1 gives low = -18.7155;
    // -1.95111 / 0.0001 = -19511.1, ceiled to -19511, minus 1 gives high = -1.9512.
    double high = (std::ceil (curatedHighestDb / step) - 1.0) * step;
    if (factoryIndex < firstLibraryFactoryIndex + numInitialPatches)
    {
        low = std::max (low, untrimmedGain (factoryIndex) + trimLowDb);
        // Example: with a design gain of -20 dB, the range narrows from [-18.7155, -1.9512] to
        // [-18.6899, -3.8739].
        high = std::min (high, untrimmedGain (factoryIndex) + trimHighDb);
    }
    return { low, high };
}

std::vector<OpenGain> openGains()
{
    std::vector<OpenGain> gains;
    const auto add = [&gains] (Table table, size_t slot, int index, double low, double high, float offset, float value)
    {
        // A curated entry is always heard. Any other entry is heard only when its index has no
        // curated gain, and only an unheard entry can be marked as measured on its family's
        // design.
        const bool heard = table == Table::curated || ! hasCuratedGain (index);
        gains.push_back ({ table, slot, index, low, high, offset, heard, ! heard && replacedByCuration (index), value });
    };
    for (size_t i = 0; i < initialGainTrimsDb.size(); ++i)
    {
        const int index = firstLibraryFactoryIndex + (int) i;
        if (! listed (fixedTrims, index))
            add (Table::initialTrim, i, index, trimLowDb, trimHighDb, untrimmedGain (index), initialGainTrimsDb[i]);
    }
    for (size_t i = 0; i < expansionGainsDb.size(); ++i)
    {
        const int index = firstExpansionIndex + (int) i;
        if (! listed (fixedExpansionGains, index))
            add (Table::expansion, i, index, specs[gainParam].min, specs[gainParam].max, 0.0f, expansionGainsDb[i]);
    }
    for (size_t i = 0; i < workshopGainsDb.size(); ++i)
    {
        const int index = firstWorkshopIndex + (int) i;
        if (! listed (fixedWorkshopGains, index))
            add (Table::workshop, i, index, workshopLowDb, workshopHighDb, 0.0f, workshopGainsDb[i]);
    }
    for (size_t i = 0; i < curatedGainsDb.size(); ++i)
    {
        const int index = curatedGainsDb[i].factoryIndex;
        if (! listed (fixedCuratedGains, index))
        {
            const auto [low, high] = curatedRange (index);
            add (Table::curated, i, index, low, high, 0.0f, curatedGainsDb[i].gainDb);
        }
    }
    // The order is trims, expansion, workshop, then curated. keepCuratedGainsDistinct relies on
    // it, since earlier curated entries keep their values and later ones move.
    return gains;
}

float onStep (double db) { return (float) (std::round (db / step) * step); }

/** Moves each open curated gain that meets another curated gain by whole steps towards the middle of its
    range until it is distinct; in ascending index order, so the outcome is the same on every run. */
void keepCuratedGainsDistinct (std::vector<OpenGain>& gains)
{
    // Seeded with the fixed curated gains, so an open gain steps away from those as well as from
    // earlier open ones.
    std::set<float> taken;
    for (const auto& fixed : curatedGainsDb)
        if (listed (fixedCuratedGains, fixed.factoryIndex))
            taken.insert (fixed.gainDb);
    for (auto& g : gains)
    {
        if (g.table != Table::curated)
            continue;
        // The direction is chosen once, from the starting value. Example: in the range [-18.7155,
        // -1.9512] the midpoint is -10.33335, so a gain at -12 moves up in steps of 0.0001.
        const double towardsMiddle = g.valueDb < 0.5 * (g.lowDb + g.highDb) ? step : -step;
        while (taken.count (g.valueDb) != 0)
            g.valueDb = onStep (g.valueDb + towardsMiddle);
        taken.insert (g.valueDb);
    }
}

// One job per open gain, in the same order, so measure's readings line up with gains; familyDesign
// is passed along with the played gain.
std::vector<Job> jobsFor (const std::vector<OpenGain>& gains)
{
    std::vector<Job> jobs;
    for (const auto& g : gains)
        jobs.push_back ({ g.factoryIndex, g.valueDb + g.offsetDb, g.familyDesign });
    return jobs;
}

/** Sets every open gain from its last reading so the sound lands on the target. */
void correct (std::vector<OpenGain>& gains, const std::vector<Reading>& readings, double targetLufs)
{
    for (size_t i = 0; i < gains.size(); ++i)
    {
        auto& g = gains[i];
        if (! std::isfinite (readings[i].lufs))
            continue; // silent in its phrase: nothing to measure, the gain stays
        // Assumes loudness moves dB for dB with the gain. Example: a gain at -8 that reads -23.5
        // LUFS against a -22.5 target wants -7.0; in the workshop range that is above -7.07, so it
        // is set to -7.07 and marked clamped.
        const double wanted = g.valueDb + (targetLufs - readings[i].lufs);
        g.clamped = wanted < g.lowDb || wanted > g.highDb;
        g.valueDb = onStep (std::clamp (wanted, g.lowDb, g.highDb)); // every limit lies on a step
    }
    // This runs after clamping, so a curated gain may end a few steps away from the value it was
    // clamped to.
    keepCuratedGainsDistinct (gains);
}

//======================================================================================================
// Writing the tables

std::string literal (float value)
{
    char text[64];
    // Without a precision, to_chars gives the shortest fixed notation that reads back as the same
    // float.
    const auto end = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed).ptr;
    std::string s (text, end);
    // Whole numbers get ".0" because "-20f" is not a valid C++ literal, while "-20.0f" is.
    if (s.find ('.') == std::string::npos)
        s += ".0";
    return s + "f";
}

const char* tableName (Table t)
{
    switch (t)
    {
        case Table::initialTrim: return "initial trims";
        case Table::expansion: return "expansion gains";
        case Table::workshop: return "workshop gains";
        case Table::curated: return "curated gains";
    }
    return "";
}

// Returns nullptr when the slot holds a fixed entry, and the writer then keeps the table's current
// value.
const OpenGain* find (const std::vector<OpenGain>& gains, Table table, size_t slot)
{
    for (const auto& g : gains)
        if (g.table == table && g.slot == slot)
            return &g;
    return nullptr;
}

std::string note (const OpenGain* g)
{
    if (g == nullptr)
        return "";
    // Each written line's comment carries this text. It is empty for fixed entries and tells why
    // an unheard entry still got a measured value.
    std::string text = g->clamped ? " (measured, clamped)" : " (measured)";
    if (! g->heard)
        text += g->familyDesign ? "; curation replaced the design" : "; the library plays its curated gain";
    return text;
}

const char* familyName (int factoryIndex)
{
    // Names come from the family designs, so each row names the sound its gain was measured on,
    // which can differ from the finished library's name where curation replaced the design.
    return familyDesigns()[(size_t) (factoryIndex - firstLibraryFactoryIndex)].name;
}

// Writes one row per slot: the fitted value when the slot is open, otherwise the table's own
// value, followed by the factory index, the family name and the note.
template <size_t n>
void writeColumn (std::ostream& out, const char* declaration, const std::array<float, n>& values, Table table,
                  int firstIndex, const std::vector<OpenGain>& gains)
{
    out << declaration << " {\n";
    for (size_t i = 0; i < n; ++i)
    {
        const auto* g = find (gains, table, i);
        const int index = firstIndex + (int) i;
        out << "    " << literal (g != nullptr ? g->valueDb : values[i]) << ", // " << index << " " << familyName (index)
            << note (g) << "\n";
    }
    out << "};\n";
}

std::string tablesSource (const std::vector<OpenGain>& gains, double targetLufs)
{
    std::ostringstream out;
    char target[32];
    std::snprintf (target, sizeof (target), "%.1f", targetLufs);
    out << "#include \"FactoryGainTables.h\"\n\n"
           "// Written by the loudness tool (vintrel-loudness --fit, tools/LoudnessFit.cpp); change a sound, then run\n"
           "// the tool again rather than editing these numbers. Entries marked \"measured\" are set so that their\n"
           "// sound reads "
        << target
        << " LUFS in its category's phrase, clamped to the range the table allows; the rest are\n"
           "// fixed by their sounds' designs. A trim, expansion or workshop entry that the library overrides with\n"
           "// a curated gain is still measured on its own family's design.\n\n"
           "namespace tesk\n{\n";

    out << "// clang-format off\n";
    writeColumn (out, "const std::array<float, numInitialPatches> initialGainTrimsDb", initialGainTrimsDb,
                 Table::initialTrim, firstLibraryFactoryIndex, gains);
    out << "\n// Added to the blank patch's -20 dB once the revoiced bass family is appended.\n";
    // Empty, so find returns nullptr for every revoiced slot and each one is copied unchanged; the
    // Table passed with it then has no effect.
    const std::vector<OpenGain> allFixed; // the revoiced gains are all part of their designs
    writeColumn (out, "const std::array<float, numRevoicedBass> revoicedGainsDb", revoicedGainsDb, Table::initialTrim,
                 firstLibraryFactoryIndex + numInitialPatches, allFixed);
    out << "\n";
    writeColumn (out, "const std::array<float, numWorkshop> workshopGainsDb", workshopGainsDb, Table::workshop,
                 firstWorkshopIndex, gains);
    out << "\n";
    writeColumn (out, "const std::array<float, numExpansion> expansionGainsDb", expansionGainsDb, Table::expansion,
                 firstExpansionIndex, gains);
    out << "\n";

    // Eight to a line, the interactions sounds apart from the motion recipes.
    out << "const std::array<float, numInteractions + numMotionRecipes> motionVoiceGainsDb {\n";
    // The motion gains follow the workshop and unison sounds. Nothing here is open, so the values
    // are copied as they stand.
    const int firstMotionIndex = firstWorkshopIndex + numWorkshop + numUnison;
    for (size_t i = 0; i < motionVoiceGainsDb.size();)
    {
        // Up to eight values per line, and a line never runs past the last interactions value.
        // Example: with 12 interactions, the lines cover slots 0-7, 8-11, 12-19 and so on.
        const size_t end = std::min (i < (size_t) numInteractions ? (size_t) numInteractions : motionVoiceGainsDb.size(), i + 8);
        out << "   ";
        for (size_t k = i; k < end; ++k)
            out << " " << literal (motionVoiceGainsDb[k]) << ",";
        out << " // " << firstMotionIndex + (int) i << "-" << firstMotionIndex + (int) end - 1 << "\n";
        i = end;
    }
    out << "};\n\n";

    out << "// Output gains of the curation pass, by factory index.\n";
    out << "const std::array<CuratedGain, numCuratedGains> curatedGainsDb {{\n";
    for (size_t i = 0; i < curatedGainsDb.size(); ++i)
    {
        const auto* g = find (gains, Table::curated, i);
        const int index = curatedGainsDb[i].factoryIndex;
        // Names here come from the finished library, since a curated gain belongs to the design
        // that is actually played.
        out << "    { " << index << ", " << literal (g != nullptr ? g->valueDb : curatedGainsDb[i].gainDb) << " }, // "
            << factoryLibrary()[(size_t) (index - firstLibraryFactoryIndex)].name << note (g) << "\n";
    }
    out << "}};\n// clang-format on\n} // namespace tesk\n";
    return out.str();
}

//======================================================================================================

std::vector<double> loudnessOf (const std::vector<Reading>& readings)
{
    std::vector<double> values;
    for (const auto& r : readings)
        values.push_back (r.lufs);
    return values;
}

void printSpread (const char* what, const std::vector<double>& values)
{
    const auto s = spread (values);
    std::printf ("%-44s median %7.2f LUFS, 5th percentile %7.2f, 95th %7.2f, from %7.2f to %7.2f\n", what, s.median,
                 s.p5, s.p95, s.lowest, s.highest);
}

/** Loudness of every factory sound as the finished library (with the given open gains) plays it, when
    every heard open gain is played at its value. */
std::vector<Reading> measureLibrary (const std::vector<OpenGain>& gains, int threads)
{
    // Indexed so that jobs[index] is factory sound index. An empty gain leaves the library's own
    // gain in place.
    std::vector<Job> jobs;
    for (int index = 0; index < numFactorySounds; ++index)
        jobs.push_back ({ index, {}, false });
    for (const auto& g : gains)
        if (g.heard)
            jobs[(size_t) g.factoryIndex].gainDb = g.valueDb + g.offsetDb;
    return measure (jobs, threads);
}
} // namespace

Spread spread (std::vector<double> values)
{
    // An empty list returns all zeros instead of reading from an empty vector.
    if (values.empty())
        return {};
    std::sort (values.begin(), values.end());
    const auto at = [&values] (double fraction)
    {
        const double rank = fraction * (double) (values.size() - 1);
        const auto below = (size_t) std::floor (rank);
        const auto above = std::min (below + 1, values.size() - 1);
        // Linear between ranks. For sorted [1, 2, 3, 4, 5]: the median rank is 2, giving 3; the
        // 5th percentile rank is 0.2, giving 1.2; the 95th is rank 3.8, giving 4.8. With one
        // value, above is clamped to below.
        return values[below] + (values[above] - values[below]) * (rank - (double) below);
    };
    return { at (0.5), at (0.05), at (0.95), values.front(), values.back() };
}

int fitOpenGains (double targetLufs, int threads, const std::string& writePath)
{
    auto gains = openGains();
    std::printf ("%zu open gains (%zu heard in the finished library), target %.2f LUFS\n", gains.size(),
                 (size_t) std::count_if (gains.begin(), gains.end(), [] (const OpenGain& g) { return g.heard; }),
                 targetLufs);

    // Where the library stands before: the sounds with fixed gains set the scale the open ones join.
    const auto before = measureLibrary (gains, threads);
    std::vector<double> fixedSounds;
    std::set<int> heardOpen;
    for (const auto& g : gains)
        if (g.heard)
            heardOpen.insert (g.factoryIndex);
    for (int index = 0; index < numFactorySounds; ++index)
        if (heardOpen.count (index) == 0)
            fixedSounds.push_back (before[(size_t) index].lufs);
    printSpread ("before: all 448 sounds", loudnessOf (before));
    printSpread (("before: " + std::to_string (fixedSounds.size()) + " sounds with fixed gains").c_str(), fixedSounds);

    // The first reading uses the tables' current values.
    auto readings = measure (jobsFor (gains), threads);
    // The loop runs corrections + 1 times: pass 0 is the first setting, then come two corrections,
    // each working from the previous measurement.
    for (int pass = 0; pass <= corrections; ++pass)
    {
        correct (gains, readings, targetLufs);
        readings = measure (jobsFor (gains), threads);
        double worst = 0.0;
        for (size_t i = 0; i < gains.size(); ++i)
            if (! gains[i].clamped && std::isfinite (readings[i].lufs))
                worst = std::max (worst, std::abs (readings[i].lufs - targetLufs));
        std::printf ("pass %d: largest distance from the target among unclamped gains %.3f LU\n", pass + 1, worst);
    }

    std::printf ("\n%-16s %5s  %-32s %9s %9s %9s  %s\n", "table", "index", "sound", "gain dB", "peak dB", "LUFS", "");
    // Counted from the last pass only, because clamped and readings are both overwritten on each
    // pass.
    int clampedHeard = 0, clampedAll = 0, silent = 0;
    for (size_t i = 0; i < gains.size(); ++i)
    {
        const auto& g = gains[i];
        clampedAll += g.clamped ? 1 : 0;
        clampedHeard += g.clamped && g.heard ? 1 : 0;
        silent += std::isfinite (readings[i].lufs) ? 0 : 1;
        std::printf ("%-16s %5d  %-32s %9.4f %9.2f %9.2f  %s%s%s\n", tableName (g.table), g.factoryIndex,
                     familyName (g.factoryIndex), g.valueDb, readings[i].peakDb, readings[i].lufs,
                     g.clamped ? "clamped " : "", g.heard ? "" : "not heard ", g.familyDesign ? "family design" : "");
    }
    std::printf ("\nclamped: %d of %zu open gains (%d of them heard in the finished library); silent in their "
                 "phrase: %d\n",
                 clampedAll, gains.size(), clampedHeard, silent);

    const auto after = measureLibrary (gains, threads);
    printSpread ("after: all 448 sounds", loudnessOf (after));
    // Starts low so that any finite peak replaces it; a silent sound's peak is -inf and never
    // does.
    double loudestPeak = -1000.0;
    for (const auto& r : after)
        loudestPeak = std::max (loudestPeak, r.peakDb);
    std::printf ("highest sample peak after: %.2f dBFS\n", loudestPeak);

    if (! writePath.empty())
    {
        // Binary mode writes "\n" as it stands on every platform, and trunc replaces any earlier
        // file.
        std::ofstream file (writePath, std::ios::binary | std::ios::trunc);
        file << tablesSource (gains, targetLufs);
        // Checked after writing, so a file that failed to open is reported here as well.
        if (! file)
        {
            std::fprintf (stderr, "could not write %s\n", writePath.c_str());
            return 1;
        }
        std::printf ("wrote %s\n", writePath.c_str());
    }
    // Returns 0 whatever the clamped and silent counts are; only a failed write returns 1.
    return 0;
}
} // namespace tesk::loudness
