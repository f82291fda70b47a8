#pragma once

// The program's parameter knob: a rotary slider with a typed-value box, a live modulation ring (drawn by
// ui::Look), a dot for MIDI assignment and MIDI learning, a secondary-click callback for the control menu,
// and its tooltip shown at once when it takes keyboard focus from the Tab key.
//
// Threads: message thread only. The owner (editor poll) writes the public fields and repaints.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "ui/ThemeSlider.h"

namespace ui
{
class Dial : public ThemeSlider
{
public:
    Dial();
    ~Dial() override;

    /** Shown while the dial has keyboard focus from the Tab key; empty otherwise. */
    std::unique_ptr<juce::TooltipWindow> tip;
    /** Modulated value minus set value, in parameter units; ui::Look draws it above 0.0001 in magnitude. */
    float modulationOffset = 0.0f;
    /** Secondary-click handler (the control menu). Without one a secondary click does nothing at all. */
    std::function<void()> onPopupClick;
    /** The parameter has a MIDI controller; it waits for MIDI learn (wins over mapped). */
    bool mapped = false;
    bool learning = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dial)
};
} // namespace ui
