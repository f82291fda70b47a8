#pragma once

// The transparent layer over the whole canvas on which the routes are drawn as wires. It is click-through
// except where its owner's hit test finds a wire or a badge; painting, hit testing and mouse handling are
// all the owner's (codes: 0 press, 1 drag, 2 release, 3 double click that is not a secondary click).
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CableLayer : public juce::Component, public juce::SettableTooltipClient
{
public:
    CableLayer() = default;
    ~CableLayer() override;

    std::function<void (juce::Graphics&)> onPaint;
    /** A route slot at a point of the layer, or -1. */
    std::function<int (juce::Point<float>)> onHitTest;
    std::function<void (const juce::MouseEvent&, int code)> onMouse;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableLayer)
};
