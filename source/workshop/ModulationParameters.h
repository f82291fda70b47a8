#pragma once

// Which host parameters make up each modulation source the workshop edits, in the order that the workshop's
// history and the modulation preset files rely on, and the bases of the envelope parameter groups.
//
// Threads: constant data and pure functions; any thread (the lists allocate, so never the audio thread).

#include <vector>

#include "processor/ParameterTable.h"

namespace tesk
{
/** The seven sources of the workshop: LFO 1-3, the sequencer, modulation envelopes 1 and 2, the amplitude
    envelope. */
inline constexpr int numWorkshopSources = 7;
inline constexpr int sequencerSource = 3;
inline constexpr int amplitudeSource = 6;

/** A source number clamped into 0-6. */
int clampWorkshopSource (int source) noexcept;

bool isLfoSource (int source) noexcept;
bool isEnvelopeSource (int source) noexcept;

/** The route source value (1-14) that names this workshop source in a route slot; 0 for the amplitude
    envelope, which drives no route. */
int routeSourceOf (int source) noexcept;

/** Attack of the envelope's attack, decay, sustain, release group; the amplitude envelope's for sources
    other than 4 and 5. */
Param envelopeBaseOf (int source) noexcept;

/** Attack curve of the envelope's three curves; the amplitude envelope's for sources other than 4 and 5. */
Param curveBaseOf (int source) noexcept;

/** Loop switch of modulation envelope 1 or 2 (start and end follow it); -1 for every other source. */
Param loopBaseOf (int source) noexcept;

/** The parameters a modulation preset of this source stores, in the order of its settings. Sources 0-6;
    callers clamp first. */
std::vector<int> modulationParameters (int source);

/** The parameters the workshop edits for this source: the preset list plus the shared legato switch of
    its kind. Sources 0-6; callers clamp first. */
std::vector<int> workshopEditParameters (int source);

/** Shared legato switches: one for all LFOs, one for all envelopes. */
inline constexpr Param lfoLegatoParam = 78;
inline constexpr Param envelopeLegatoParam = 77;

/** Sequencer parameters. */
inline constexpr Param seqStepsParam = 89;
inline constexpr Param seqGateParam (int step) noexcept { return 177 + step; }
inline constexpr Param seqChanceParam (int step) noexcept { return 209 + step; }
inline constexpr Param seqTieParam (int step) noexcept { return 241 + step; }

/** LFO n's (0-2) clock, playback and start-phase parameters. */
inline constexpr Param lfoClockParam (int lfo) noexcept { return 46 + lfo; }
inline constexpr Param lfoModeParam (int lfo) noexcept { return 79 + lfo; }
inline constexpr Param lfoPhaseParam (int lfo) noexcept { return 82 + lfo; }
} // namespace tesk
