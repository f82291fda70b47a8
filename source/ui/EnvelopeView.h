#pragma once

// One envelope (the amplitude envelope, modulation envelope 1 or envelope 2) drawn from its live settings:
// attack, decay, sustain and release with their curves as a filled contour, the sustain drawn as if it
// lasted 0.4 s, and for the two modulation envelopes a bar with the envelope's current level.
//
// A passive display: no input, no timer. The owner repaints it (the editor's poll) and switches which
// modulation envelope it shows by setting firstParameter.
//
// Threads: message thread only; painting reads the parameter values and levels, which are atomics.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/Appearance.h"

class TeskProcessor;

class EnvelopeView : public juce::Component,
                     public ui::ThemeClient
{
public:
    /** Attack parameters of the three envelopes; decay, sustain and release follow each. */
    static constexpr int amplitudeEnvelope = 22;
    static constexpr int modulationEnvelope1 = 26;
    static constexpr int modulationEnvelope2 = 85;

    EnvelopeView (TeskProcessor&, int firstParameter, juce::Colour accent);
    ~EnvelopeView() override;

    void paint (juce::Graphics&) override;

    /** Keeps the accent on the same palette role after an appearance change. */
    void themeChanged (int oldKey) override;

    TeskProcessor& processor;
    int firstParameter;
    juce::Colour accent;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeView)
};
