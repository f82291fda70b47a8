// Measures how loud the factory sounds are, and sets the open output gains of the factory library so that
// every sound lands at one library-wide loudness.
//
// usage:
//   vintrel-loudness [-j threads] [index | first-last ...]
//       plays each factory sound (all 448 when none is named) with a phrase suited to its category and
//       prints its sample peak and integrated loudness, then the spread of the loudness over those sounds
//   vintrel-loudness --fit [-j threads] [--target lufs] [--write path/to/FactoryGainTables.cpp]
//       sets every open gain so its sound reads the target, clamped to the range its table allows, measures
//       again and corrects twice, prints what it did and, given --write, writes the gain tables

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoudnessFit.h"
#include "LoudnessRender.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryLibrary.h"

namespace
{
using namespace tesk::loudness;

const char* nameOf (int factoryIndex)
{
    static const char* const builtIn[] { "(built-in 0)", "(built-in 1)", "(built-in 2)",
                                         "(built-in 3)", "(built-in 4)", "(built-in 5)" };
    return factoryIndex < tesk::firstLibraryFactoryIndex
             ? builtIn[factoryIndex]
             : tesk::factoryLibrary()[(size_t) (factoryIndex - tesk::firstLibraryFactoryIndex)].name;
}

bool parseIndices (const std::string& text, std::vector<int>& indices)
{
    const auto dash = text.find ('-', 1);
    char* end = nullptr;
    const long first = std::strtol (text.c_str(), &end, 10);
    long last = first;
    if (dash != std::string::npos)
        last = std::strtol (text.c_str() + dash + 1, &end, 10);
    if (end == nullptr || *end != '\0' || first < 0 || last >= tesk::numFactorySounds || first > last)
        return false;
    for (long i = first; i <= last; ++i)
        indices.push_back ((int) i);
    return true;
}

int list (const std::vector<int>& indices, int threads)
{
    std::vector<Job> jobs;
    for (int index : indices)
        jobs.push_back ({ index, {}, false });
    const auto readings = measure (jobs, threads);

    std::printf ("%5s  %-28s %-32s %-26s %9s %9s\n", "index", "category", "name", "phrase", "peak dB", "LUFS");
    std::vector<double> loudness;
    for (size_t j = 0; j < jobs.size(); ++j)
    {
        const int index = jobs[j].factoryIndex;
        const char* category = tesk::factoryClassifications[(size_t) index].category;
        const auto& r = readings[j];
        std::printf ("%5d  %-28s %-32s %-26s %9.2f %9.2f%s\n", index, category, nameOf (index), phraseFor (category).name,
                     r.peakDb, r.lufs, r.finite ? "" : "  NOT FINITE");
        loudness.push_back (r.lufs);
    }
    const auto s = spread (loudness);
    std::printf ("\n%zu sounds: median %.2f LUFS, 5th percentile %.2f, 95th percentile %.2f, from %.2f to %.2f\n",
                 loudness.size(), s.median, s.p5, s.p95, s.lowest, s.highest);
    return std::all_of (readings.begin(), readings.end(), [] (const Reading& r) { return r.finite; }) ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    int threads = (int) std::max (1u, std::thread::hardware_concurrency());
    bool fit = false;
    std::optional<double> target;
    std::string writePath;
    std::vector<int> indices;
    for (int a = 1; a < argc; ++a)
    {
        const std::string arg = argv[a];
        const bool hasValue = a + 1 < argc;
        if (arg == "-j" && hasValue)
            threads = std::max (1, std::atoi (argv[++a]));
        else if (arg == "--fit")
            fit = true;
        else if (arg == "--target" && hasValue)
            target = std::atof (argv[++a]);
        else if (arg == "--write" && hasValue)
            writePath = argv[++a];
        else if (! parseIndices (arg, indices))
        {
            std::fprintf (stderr, "usage: vintrel-loudness [-j threads] [index | first-last ...]\n"
                                  "       vintrel-loudness --fit [-j threads] [--target lufs] [--write FactoryGainTables.cpp]\n");
            return 2;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    int result = 0;
    if (fit)
    {
        result = fitOpenGains (target.value_or (libraryTargetLufs), threads, writePath);
    }
    else
    {
        if (indices.empty())
            for (int i = 0; i < tesk::numFactorySounds; ++i)
                indices.push_back (i);
        result = list (indices, threads);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::fprintf (stderr, "took %.1f s on %d threads\n", took.count(), threads);
    return result;
}
