#pragma once

// One parameter row of the modulation workshop: a caption and either a horizontal dial or a choice box
// bound to a host parameter. The row only reports user changes (onBegin, onChange, onEnd); the workshop
// turns them into its edits. A drag, a typed value or one choice is one begin/end pair.
//
// Threads: message thread only. The parameter attachment delivers host changes on the message thread.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "ui/Dial.h"

class TeskProcessor;

class WorkshopControl final : public juce::Component
{
public:
    /** param is a parameter-table index; empty options make a dial row, otherwise a choice row whose
        item k (from 1) stands for the value k - 1 + the parameter's minimum. */
    WorkshopControl (TeskProcessor& processor, int param, const juce::String& caption, juce::StringArray options);
    /** Releases the attachment, then silences the editors, whose destruction can report a drag end. */
    ~WorkshopControl() override;

    void resized() override;

    int parameter() const noexcept { return param; }
    bool isChoice() const noexcept { return choiceRow; }

    juce::Label label;
    ui::Dial dial;
    juce::ComboBox choice;
    std::function<void()> onBegin;
    std::function<void()> onEnd;
    std::function<void (float)> onChange;
    bool updating = false;
    std::unique_ptr<juce::ParameterAttachment> attachment;

private:
    void showValue (float value);

    const int param;
    const float minimum;
    const bool choiceRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkshopControl)
};
