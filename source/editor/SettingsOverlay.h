#pragma once

// The settings page of one editor window: a veil over the whole canvas and one card with this instance's
// performance settings (polyphony, pitch-bend range), Panic, the learned MIDI assignments, the interface
// size, the appearance, a processing-load line, audio information, a system report for the clipboard and
// the update section. It edits the processor's own members (no host parameters) and the process-wide
// appearance. The editor makes it once, then only hides and shows it.
//
// The veil leaves one rectangle open (passThrough, the editor's Settings button): the overlay neither covers
// nor catches clicks there, so the button under it still closes it and shows "Update!".
//
// Threads: message thread only (constructor, destructor, the 4 Hz timer, control callbacks). It reads and
// writes processor atomics that the audio thread also reads; it never waits for the audio thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "updates/Manager.h"
#include "updates/UpdatePanel.h"

class TeskProcessor;

class SettingsOverlay : public juce::Component, private juce::Timer
{
public:
    static constexpr int refreshHz = 4;

    explicit SettingsOverlay (TeskProcessor& processor);
    ~SettingsOverlay() override;

    /** Re-reads every shown value from the processor and the appearance, sending no change notification. */
    void refresh();

    /** Painted lines that read the processor: the audio information and the assignment count. */
    juce::String audioInformation() const;
    juce::String assignmentCount() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    bool hitTest (int x, int y) override;

    std::function<void()> onClose;    // "Close" and Escape
    std::function<void (int)> onScale; // a chosen interface size in percent
    TeskProcessor& processor;

    juce::ComboBox settingsScale;
    juce::ComboBox settingsMappings;
    juce::ComboBox settingsPolyphony;
    juce::ComboBox settingsPitchBend;
    juce::ComboBox settingsTheme;
    juce::ComboBox settingsAccent;
    juce::TextButton settingsPanic { "Panic / stop notes" };
    juce::TextButton copySystemInfo { "Copy System Info" };
    juce::SharedResourcePointer<tesk::updates::Manager> updateManager;
    UpdatePanel updatePanel { updateManager.get() }; // after the manager hold it refers to
    juce::Label settingsAudioStatus;
    juce::TextButton closeSettings { "Close" };
    juce::TextButton removeMapping { "Remove selected" };
    juce::TextButton clearMappings { "Clear MIDI mappings" };
    juce::TextButton cancelLearning { "Cancel MIDI Learn" };
    juce::Label learnStatus;
    juce::StringArray mappingKeys; // "parameter:key" of each assignment, as the mapping box was built

    /** In the overlay's coordinates: left uncovered and passed through to what lies beneath. */
    juce::Rectangle<int> passThrough;

private:
    void timerCallback() override;
    void setUpBoxes();
    void setUpButtons();
    void addChildren();
    void refreshMappings();
    void removeAssignment (int parameter);
    void clearAssignments();
    void noteHostChange();

    int factoryPresets = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
