#pragma once

// A round modulation source jack on the canvas. It only reports mouse events to its owner, who decides what
// they mean: code 0 press (left button), 1 drag, 2 release, 3 secondary click.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CableJack : public juce::Component, public juce::SettableTooltipClient
{
public:
    CableJack() = default;
    ~CableJack() override;

    std::function<void (const juce::MouseEvent&, int code)> onMouse;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableJack)
};
