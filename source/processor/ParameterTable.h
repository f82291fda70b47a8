#pragma once

// The constant table of every host-visible sound parameter. Row index == parameter index everywhere in
// memory; the ids are the keys of every saved state and must never change.
//
// Threads: pure constant data and pure functions; safe from any thread, including the audio thread.
// No JUCE include: the engine and the factory library depend on this file.

#include <array>
#include <optional>

namespace tesk
{
using Param = int;

struct ParamSpec
{
    const char* id;
    const char* name;
    float min;
    float max;
    float defaultValue;
};

inline constexpr int numParams = 343;

extern const std::array<ParamSpec, numParams> specs;

/** Parameters whose range is skewed so that `centre` sits at normalised 0.5. */
struct SkewCentre
{
    Param param;
    float centre;
};
extern const std::array<SkewCentre, 15> skewCentres;

/** The centre value of a skewed parameter; nothing for a linear one. */
std::optional<float> skewCentreOf (int param) noexcept;

/** True for parameters that take whole values only (interval 1 in the host's range). */
bool discreteParam (int param) noexcept;

/** True for the twelve route source parameters. */
bool sourceParam (int param) noexcept;

/** Source parameter of route slots 1-12; destination and depth follow it. */
inline constexpr std::array<Param, 12> slotParams { 31, 34, 37, 40, 51, 54, 57, 60, 63, 66, 69, 72 };

/** Rate parameters of LFO 1-3. */
inline constexpr std::array<Param, 3> rateParams { 30, 44, 45 };

/** First (scan) parameter of oscillators A to F. */
inline constexpr std::array<Param, 6> oscillatorFirstParams { 0, 8, 97, 106, 115, 124 };

/** Everything a route can modulate, in destination order (see routeTarget). */
extern const std::array<Param, 80> modulationTargets;

/** Per-slot parameters that live outside the source/destination/depth triple. */
inline constexpr Param slotExtDestination (int slot) noexcept { return 132 + slot; }    // slot 1-12
inline constexpr Param slotDepthDestination (int slot) noexcept { return 150 + slot; }  // slot 1-12
inline constexpr Param slotMute (int slot) noexcept { return 162 + slot; }              // slot 1-12
inline constexpr Param slotFxDestination (int slot) noexcept { return 330 + slot; }     // slot 1-12

/** The parameter a route modulates, resolved from its four destination values (each truncated toward
    zero): a filter-FX destination wins, then the interaction destination, then C-F, else the A/B one. */
Param routeTarget (float destination, float extDestination, float depthDestination, float fxDestination) noexcept;

/** The same resolution, reading the four destination values of route slot 1-12 from a value array. */
Param routeTarget (const std::array<float, numParams>& values, int slot) noexcept;

/** Every parameter at its default, in index order. */
std::array<float, numParams> defaultParameterValues() noexcept;

/** Index of the parameter with this id, or -1. */
Param paramIndex (const char* id) noexcept;
} // namespace tesk
