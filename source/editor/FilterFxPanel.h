#pragma once

// The filter and effects page: the two voice filters and the global chain (distortion, modulation effect,
// delay, reverb) on cards, with a one-click modulation shortcut ("Connect") and a way back to the
// oscillators. It owns no sound logic: the controls are the editor's own parameter controls, which the
// editor moves into it and places by controlBounds, so they keep their bindings.
//
// Threads: message thread only. Connect goes through the processor's routing operation.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "ui/Card.h"

class TeskProcessor;

class FilterFxPanel : public juce::Component
{
public:
    static constexpr int firstParameter = 288;
    static constexpr int lastParameter = 330;

    explicit FilterFxPanel (TeskProcessor&);
    ~FilterFxPanel() override;

    /** Where the control of filter or effect parameter 288-330 goes, in panel coordinates. Choice boxes and
        dials stack separately within each effect card, so a box between two dial parameters does not leave
        a gap among the dials. */
    static juce::Rectangle<int> controlBounds (int parameter);

    /** Routes the chosen source to the chosen target and reports the route, or that none is free. */
    void connect();

    /** The panel's own lines of text (title, card headings, notes), in panel coordinates. */
    static std::vector<ui::CardLine> lines();

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::TextButton oscillators { "Oscillators" };
    juce::TextButton fxModConnect { "Connect" };
    juce::ComboBox fxModSource, fxModTarget;
    juce::Label fxModStatus;
    std::function<void()> onClose;

private:
    TeskProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFxPanel)
};
