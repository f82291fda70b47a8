#pragma once

// The unison ("Reese") panel: a veil over the whole canvas with a card that gathers the unison voices,
// detune and spread. It owns no sound logic: the three controls are the editor's own parameter controls,
// which the editor moves into it, so they keep their bindings. "Done" and Escape ask the owner to close it.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ReesePanel : public juce::Component
{
public:
    ReesePanel();
    ~ReesePanel() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::TextButton closeReese { "Done" };
    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReesePanel)
};
