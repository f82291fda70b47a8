#pragma once

// The header line of a wave view: on the left what is shown (the frame and frame count of an oscillator, or
// which drawing), on the right how (raw or warped, the LFO's playback mode, or that a drawing is going on).
//
// Threads: a pure function; message thread in practice (it makes strings).

#include <juce_core/juce_core.h>

struct WaveViewHeaderState
{
    int kind = 0;              // as WaveView::kind
    int frames = 1;            // frames of the shown bank (oscillator views)
    float scan = 0.0f;         // the oscillator's scan value, 0-1
    bool breakpointMode = false;
    bool drawing = false;
    bool warped = true;
    float lfoMode = 0.0f;      // the LFO's playback mode parameter (LFO views)
};

struct WaveViewHeaders
{
    juce::String left;
    juce::String right;
};

WaveViewHeaders waveViewHeaders (const WaveViewHeaderState&);
