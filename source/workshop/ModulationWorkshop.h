#pragma once

// The modulation workshop: the full-canvas overlay that edits one modulation source (an LFO, the step
// sequencer, a modulation envelope or the amplitude envelope) with its parameter rows, its step editor or
// breakpoint inspector, and the rows of the routes it drives. It follows changes made elsewhere by polling
// the processor 24 times a second; its own changes go through the edit model (WorkshopEdits) and, for
// routes, through the processor's routing operations.
//
// The owner creates it with a source, sets onClose, and deletes it (never from inside a callback of the
// workshop) when onClose is called. The workshop never deletes itself.
//
// Threads: message thread only: construction, handlers, keys and the timer. Reads the processor's atomics
// and published objects without locks; never touches the audio thread's data.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ui/ThemeSlider.h"
#include "workshop/WorkshopConnection.h"
#include "workshop/WorkshopControl.h"
#include "workshop/WorkshopEdits.h"
#include "workshop/ModulationPreset.h"

class TeskProcessor;

class ModulationWorkshop final : public juce::Component, private juce::Timer
{
public:
    using Snapshot = WorkshopSnapshot;

    /** The drawing area. Painting and mouse editing belong to the workshop. */
    class Graph final : public juce::Component
    {
    public:
        explicit Graph (ModulationWorkshop& owner);
        ~Graph() override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        ModulationWorkshop& workshop;
    };

    ModulationWorkshop (TeskProcessor& processor, int source);
    ~ModulationWorkshop() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Switches the edited source (clamped into 0-6); empties the history. */
    void selectSource (int source);
    /** The periodic update: stale edits, history check, inspector, step box, rate row, route rows. */
    void refresh();

    // The edit model, under the names the handlers use.
    void beginEdit() { edits.beginEdit(); }
    void write (int param, float value) { edits.write (param, value); }
    void shape (const tesk::MotionShape& values) { edits.shape (values); }
    void publishPoints (const tesk::Breakpoints& contour) { edits.publishPoints (contour); }
    void endEdit() { edits.endEdit(); }
    void undoEdit() { edits.undoEdit(); }
    void redoEdit() { edits.redoEdit(); }
    Snapshot snapshot() const { return edits.snapshot(); }

    /** Source content: rows, texts, tools, step editor and inspector for the current source. */
    void configure();
    void addControl (int param, const juce::String& label, juce::StringArray options);
    void refreshPointControls();

    int envelopeBase() const noexcept;
    int curveBase() const noexcept;

    // Graph display and editing, tools, conversion, presets and starters. The graph paints its background;
    // the rest is not built yet and does nothing.
    juce::Rectangle<float> plot() const;
    void paintGraph (juce::Graphics&);
    void graphEvent (const juce::MouseEvent&, int kind);
    void tool (int index);
    void convertMode();
    /** The confirmed half of convertMode: the contour sampled into the drawing, as one undo step. */
    void convertToDrawing();
    void choosePreset (bool save);
    tesk::ModulationPreset capturePreset() const;
    bool loadModulation (const juce::ValueTree& tree);
    void starter (int id);

    std::function<void()> onClose;

    TeskProcessor& processor;
    WorkshopEdits edits;
    // The drags of the step value and the three breakpoint sliders. Declared before the sliders, so they
    // outlive them: a slider destroyed mid-drag still reports its drag end.
    WorkshopEdits::Drag stepValueDrag { edits };
    std::array<WorkshopEdits::Drag, 3> pointDrags { WorkshopEdits::Drag { edits }, WorkshopEdits::Drag { edits },
                                                    WorkshopEdits::Drag { edits } };
    Graph graph { *this };
    int source = 0;
    int selectedStep = 0;
    int selectedPoint = 0;
    juce::ComboBox sourceBox;
    juce::ComboBox shapeBox;
    juce::ComboBox stepBox;
    juce::ComboBox snapBox;
    juce::ComboBox starterBox;
    juce::TextButton convertButton { "To breakpoints" };
    juce::TextButton deleteButton { "Delete point" };
    juce::TextButton saveButton { "Save..." };
    juce::TextButton loadButton { "Load..." };
    std::array<ui::ThemeSlider, 3> pointSliders;
    juce::ComboBox curveModeBox;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::TextButton doneButton { "Done" };
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    std::array<juce::TextButton, 6> tools;
    juce::Label titleLabel;
    juce::Label helpLabel;
    juce::Label connectionsLabel;
    juce::Label stepValueLabel;
    ui::ThemeSlider stepValueSlider;
    std::vector<std::unique_ptr<WorkshopControl>> controls;
    std::vector<std::unique_ptr<WorkshopConnection>> connections;
    juce::Component connectionList; // before the view that shows it, so it outlives the view
    juce::Viewport connectionView;
    bool updating = false;
    int dragTarget = -1;
    // The current graph gesture (see WorkshopGraphEditing.cpp).
    int dragRow = -1;
    int lastIndex = -1;
    float lastValue = 0.0f;
    float tieValue = 0.0f;
    double pressSpan = 1.0;
    std::array<float, 4> pressTimes {};

private:
    void timerCallback() override;

    void contourEvent (const juce::MouseEvent& e, int kind);
    void shapeEvent (const juce::MouseEvent& e, int kind);
    void envelopeDrag (float nx, float ny);
    void drawingDrag (float nx, float ny);
    void sequencerDrag (float nx, float ny, bool press);
    void lfoTool (int k);
    void sequencerTool (int k);

    void buildChildren();
    void setUpSourceControls();
    void refreshSteps();
    void refreshConnections();
    bool contourShown();

    void stepChosen();
    void stepValueChanged();
    void shapeChosen();
    void deletePoint();
    void curveModeChosen();
    void pointChanged (int slider);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationWorkshop)
};
