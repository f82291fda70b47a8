#pragma once

// The save panel: a veil over the whole canvas with a card where the musician names a new variation of the
// current sound (name, category, notes), then saves it into the user presets, exports it as a patch file,
// or cancels. It holds no sound logic: the editor wires the buttons and reads the fields.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class UserSavePanel : public juce::Component
{
public:
    UserSavePanel();
    ~UserSavePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Escape closes the panel (through onClose); every other key is left to others. */
    bool keyPressed (const juce::KeyPress&) override;

    juce::TextEditor userPresetName;
    juce::TextEditor userPresetCategory;
    juce::TextEditor userPresetNotes;
    juce::Label userSaveError;
    juce::TextButton saveUserVariation { "Save variation" };
    juce::TextButton exportUserPreset { "Export .tesk..." };
    juce::TextButton cancelUserSave { "Cancel" };
    std::function<void()> onClose;

private:
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserSavePanel)
};
