#pragma once

// The morph panel: a full-canvas overlay over one oscillator's wave view that rebuilds a chosen frame range as
// a morph between two drawn or loaded endpoint waves, then lets the musician sweep the oscillator's scan over
// that range by hand (Morph Position) or with a slow LFO route it sets up itself (Animate). Table edits go
// through the wave view and share its undo history; the scan and the route are written to the host
// parameters, one gesture per value (a drag or a typed position is one gesture), and are not undone here.
// The panel never deletes itself: Done and Escape call onClose, and the owner deletes it later.
//
// Threads: message thread only (constructor, destructor, the 12 Hz timer, control callbacks). It reads the
// published bank by an atomic load and parameters from the processor's atomics; it never blocks the audio thread.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "engine/blocks/Bank.h"
#include "ui/ThemeSlider.h"
#include "ui/WaveView.h"
#include "workshop/MorphEndpoint.h"

class TeskProcessor;

class MorphPanel : public juce::Component, private juce::Timer
{
public:
    static constexpr int refreshHz = 12;
    static constexpr float animationRateHz = 0.25f;

    explicit MorphPanel (WaveView& view);
    ~MorphPanel() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Binds the processor's current bank and picks the range around the selected frame. */
    void reload();
    /** Copies the chosen endpoint frames into the endpoint editors, dropping any draft. */
    void readEndpoints();
    /** True while the bank is still the one the endpoints came from; otherwise re-reads it and says so. */
    bool current();
    /** Brings the controls in step with the table, the scan and the added route. */
    void refresh();
    void buildMorph();
    void animateMorph();
    /** Turns off the route Animate added, if it is still the one it added. */
    void stopAddedRoute();
    /** Sets one host parameter in its own change gesture. */
    void write (int param, float value);

    std::function<void()> onClose;
    WaveView& waveView;
    TeskProcessor& processor;

    MorphEndpoint startWave, endWave;
    juce::ComboBox startFrameBox, endFrameBox;
    juce::ComboBox startShapeBox, endShapeBox;
    juce::ComboBox styleBox, countBox;
    juce::ToggleButton matchButton { "Match frame RMS" };
    juce::TextButton buildButton { "Build morph" };
    juce::TextButton animateButton { "Animate" };
    juce::TextButton stopButton { "Stop added route" };
    juce::TextButton doneButton { "Done" };
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    ui::ThemeSlider positionSlider;
    juce::Label messageLabel;

    std::shared_ptr<const tesk::Bank> bank;
    int startIndex = 0, endIndex = 1;
    int addedSlot = -1;
    int addedSource = 0;
    bool draftChanged = false;

private:
    void timerCallback() override;
    void setUpControls();
    void bindActions();
    void fillFrameBoxes();
    void chooseFrame (bool start);
    void historyStep (bool redo);
    void close();
    void setMessage (const juce::String& text);

    std::shared_ptr<const tesk::Bank> publishedBank() const;
    int frames() const noexcept;
    int scanParameter() const noexcept;
    float parameterValue (int param) const;
    bool routeStillAdded() const;
    bool tooManyFrames() const;
    void positionChanged();
    void positionDragStarted();
    void positionDragEnded();

    int chosenCount = 3; // countBox's id, kept here: asking a combo box walks its menu on the heap
    juce::RangedAudioParameter* positionGesture = nullptr; // the scan while a drag or typed value is open

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphPanel)
};
