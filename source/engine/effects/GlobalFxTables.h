#pragma once

// Constant data of the global effects: the parameters they read and the fixed times of their lines.
//
// Threads: constant data, safe anywhere.

#include "processor/ParameterTable.h"

#include <array>

namespace tesk
{
namespace fxParam
{
inline constexpr Param distOn = 303;
inline constexpr Param distMode = 304;
inline constexpr Param distDrive = 305;
inline constexpr Param distTone = 306;
inline constexpr Param distMix = 307;
inline constexpr Param modFxOn = 308;
inline constexpr Param modFxMode = 309;
inline constexpr Param modFxRate = 310;
inline constexpr Param modFxClock = 311;
inline constexpr Param modFxDepth = 312;
inline constexpr Param modFxFeedback = 313;
inline constexpr Param modFxStereo = 314;
inline constexpr Param modFxMix = 315;
inline constexpr Param delayOn = 316;
inline constexpr Param delayClock = 317;
inline constexpr Param delayTime = 318;
inline constexpr Param delayFeedback = 319;
inline constexpr Param delayPing = 320;
inline constexpr Param delayLow = 321;
inline constexpr Param delayHigh = 322;
inline constexpr Param delayMix = 323;
inline constexpr Param verbOn = 324;
inline constexpr Param verbSize = 325;
inline constexpr Param verbDecay = 326;
inline constexpr Param verbPre = 327;
inline constexpr Param verbDamp = 328;
inline constexpr Param verbWidth = 329;
inline constexpr Param verbMix = 330;

/** The effects' settings form one contiguous block of the parameter table. */
inline constexpr Param first = distOn;
inline constexpr Param last = verbMix;
} // namespace fxParam

/** Length in seconds of each kind of line; the sample count is trunc(seconds x rate) + 4. */
inline constexpr double modLineSeconds = 0.06;     // chorus and flanger, longest read 27 ms
inline constexpr double echoLineSeconds = 8.0;     // longest echo 8 s
inline constexpr double preDelayLineSeconds = 0.21; // longest pre-delay 200 ms
inline constexpr double reverbLineSeconds = 0.22;  // longest feedback read 0.0799 s x 2
inline constexpr double diffuserLineSeconds = 0.02; // longest diffuser 14.4 ms

/** Base times of the reverb's eight feedback lines, before the size scale. */
inline constexpr std::array<double, 8> reverbLineBaseSeconds { 0.0297, 0.0371, 0.0411, 0.0437,
                                                               0.0531, 0.0617, 0.0713, 0.0799 };

/** Input diffuser times: 0-3 the left chain, 4-7 the right chain, independent of size. */
inline constexpr std::array<double, 8> diffuserSeconds { 0.0047, 0.0073, 0.0113, 0.0137,
                                                         0.0054, 0.008, 0.012, 0.0144 };
} // namespace tesk
