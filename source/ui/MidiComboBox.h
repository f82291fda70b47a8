#pragma once

// The choice-box counterpart of ui::Dial: the same MIDI dot and secondary-click callback.
//
// Threads: message thread only. The owner (editor poll) writes the public fields and repaints.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
class MidiComboBox : public juce::ComboBox
{
public:
    MidiComboBox();
    ~MidiComboBox() override;

    /** Secondary-click handler (the control menu). Without one a secondary click does nothing at all. */
    std::function<void()> onPopupClick;
    bool mapped = false;
    bool learning = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiComboBox)
};
} // namespace ui
