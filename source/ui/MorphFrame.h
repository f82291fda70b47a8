#pragma once

// The in-between frames of a morph: one 1024-sample frame at a position t between two others, in one of four
// styles (a sample crossfade or three spectral blends), optionally matched in level to the endpoints.
// Morph insertion in the wave view and the morph panel build their frames with it.
//
// Threads: pure functions and constant data; safe on any thread. morphFrame allocates (its transforms) and
// is meant for the message thread, never the audio thread.

#include <array>

namespace tesk
{
using MorphWave = std::array<float, 1024>;

inline constexpr int numMorphStyles = 4;

/** The styles in style order; a combo box uses style + 1 as item id. */
inline constexpr std::array<const char*, numMorphStyles> morphStyleNames {
    "Linear blend", "Spectral blend", "Harmonic sweep", "Spectral switch"
};

/** The frame at t between a (t = 0) and b (t = 1). Style 0 crossfades samples; 1 blends each harmonic's
    magnitude and phase; 2 does the same while stretching the spectrum up to four times at t = 0.5; 3 hands
    each harmonic over from a to b in its own short window, low harmonics first. Any other style blends like
    style 1. Spectral results carry no DC and no Nyquist component and never exceed unity peak; matchLevel
    scales the result towards the RMS interpolated between the endpoints (at most 8 times, never above unity
    peak). At t <= 0 (or a t that is not a number) a comes back unchanged, at t >= 1 b does. */
MorphWave morphFrame (const MorphWave& a, const MorphWave& b, float t, int style, bool matchLevel);
} // namespace tesk
