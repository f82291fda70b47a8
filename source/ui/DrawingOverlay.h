#pragma once

// The expanded wave editor: one WaveView shown large over the whole design canvas, with undo and redo, a
// box of built-in shapes and, for an oscillator's view, frame selection, frame insertion and deletion and
// morph insertion. It keeps no state beyond its controls: every action is a WaveView operation, and a 12 Hz
// timer keeps the controls in step with the view and the processor. It takes the view as its child while it
// is open but never gives it back: the owner re-adds the view to its own parent before destroying it.
//
// Threads: message thread only (constructor, destructor, timer, control callbacks, refresh).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "ui/WaveView.h"

class DrawingOverlay : public juce::Component, private juce::Timer
{
public:
    static constexpr int refreshHz = 12;

    explicit DrawingOverlay (WaveView& view);
    ~DrawingOverlay() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Re-reads the view and the processor into the controls. */
    void refresh();

    WaveView& waveView;
    /** Called by "Done" and Escape; the owner deletes the overlay later, never inside this call. */
    std::function<void()> onClose;

    juce::TextButton closeDrawing { "Done" };
    juce::TextButton waveUndo { "Undo" };
    juce::TextButton waveRedo { "Redo" };
    juce::TextButton addFrame { "Add sine" };
    juce::TextButton duplicateFrame { "Duplicate" };
    juce::TextButton deleteFrame { "Delete" };
    juce::TextButton morphFrames { "Insert morph" };
    juce::ComboBox workshopShape;
    juce::ComboBox workshopFrame;
    juce::ComboBox morphCount;
    juce::ComboBox morphStyle;
    juce::ToggleButton morphMatchLevel { "Match frame RMS" };

private:
    void timerCallback() override;
    bool oscillatorView() const noexcept { return waveView.kind >= 0; }
    void close();
    void setUpControls();
    void bindActions();

    // What the boxes show, kept here because asking a combo box walks its menu on the heap, and the
    // 12 Hz refresh must not allocate.
    int chosenMorphCount = 3;
    int shownFrameId = 0;
    int listedFrames = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingOverlay)
};
