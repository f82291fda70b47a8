#pragma once

// How the browser sorts the factory sounds: one category and one to four tags per factory index, and the
// order in which the categories are listed.
//
// Threads: constant data, read from any thread. Nothing here allocates or changes after static
// initialisation, so the audio thread could read it too (it has no reason to).

#include <array>

namespace tesk
{
inline constexpr int numFactorySounds = 448;
inline constexpr int numFactoryCategories = 14;

struct FactoryClassification
{
    const char* category; // one of factoryCategoryOrder
    const char* tags;     // one to four tag words joined by "; "
};

/** Row n classifies factory index n (0-447): indices 0-5 are the built-in sounds, n >= 6 library entry n - 6. */
extern const std::array<FactoryClassification, numFactorySounds> factoryClassifications;

/** The categories in the order the browser lists them. */
extern const std::array<const char*, numFactoryCategories> factoryCategoryOrder;
} // namespace tesk
