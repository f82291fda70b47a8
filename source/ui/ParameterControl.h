#pragma once

// One continuous sound parameter in the editor: a ui::Dial bound to the host parameter, a caption, the
// parameter's help as tooltip and accessibility description, reset by double-click or alt-click, and value
// text with units that can be typed back.
//
// Threads: message thread only. Host-side parameter changes reach the dial through the framework's
// attachment, asynchronously on the message thread. Destroyed before the processor it binds to.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "ui/Appearance.h"
#include "ui/Dial.h"

class TeskProcessor;

class ParameterControl : public juce::Component, public juce::SettableTooltipClient, public ui::ThemeClient
{
public:
    ParameterControl (TeskProcessor& processor, int param, const juce::String& label, juce::Colour accent,
                      bool horizontal);
    ~ParameterControl() override;

    ui::Dial dial;
    juce::String label;
    juce::Colour accent;
    bool horizontal = false;
    // Declared after the dial, so it is destroyed first: the host parameter is let go before the dial.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void themeChanged (int oldKey) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterControl)
};
