#pragma once

// The live spectrum of the plug-in's output: small in the bottom bar (compact) and, once clicked, over the
// whole editor with a dimmed backdrop, a labelled grid and a peak readout (expanded).
//
// While the view exists the processor's spectrum tap is on: the audio thread copies every output block into
// the tap's queue and gathers the peaks the output meter shows. The view is the queue's only reader; the
// editor makes exactly one.
//
// Threads: message thread only. The timer's refresh drains the queue into the model, which allocates
// nothing; painting reads the model and the processor's sample rate.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/SpectrumModel.h"

#include <functional>

class TeskProcessor;

class SpectrumView : public juce::Component,
                     public juce::SettableTooltipClient,
                     private juce::Timer
{
public:
    /** The card of the expanded view, in the full-canvas bounds it is given then. */
    static inline const juce::Rectangle<int> expandedCard { 250, 140, 1080, 680 };
    static inline const juce::Rectangle<int> expandedPlot { 310, 235, 985, 490 };

    explicit SpectrumView (TeskProcessor&);
    ~SpectrumView() override;

    bool isExpanded() const noexcept { return expanded; }
    void expand();
    void collapse();

    /** The analysis the view paints; its refresh is the timer's work. */
    tesk::SpectrumModel model;

    /** Runs after every switch between compact and expanded; the editor re-runs its layout there, giving the
        view the whole canvas while expanded. */
    std::function<void()> onExpandedChanged;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    void timerCallback() override;
    void paintCompact (juce::Graphics&);
    void paintExpanded (juce::Graphics&);
    void paintCurve (juce::Graphics&, juce::Rectangle<float> plot, float lineWidth);

    TeskProcessor& processor;
    bool expanded = false;
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
