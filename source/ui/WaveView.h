#pragma once

// Shows and edits one sound source of the processor: the wavetable bank of oscillator A-F (kind 0-5), the
// drawing of LFO 1-3 (kind -1 to -3) or the step sequence (kind -4). It owns no sound data: it reads the
// published bank or shape when it needs it, and every edit copies that object, changes the copy and publishes
// it. Each source keeps an undo history of 24 steps that holds the objects current before each edit; a history
// is usable only while the processor still holds this view's own last publication.
//
// Threads: message thread only, every member. It never waits for the audio thread: it reads published
// objects through atomic loads and contours through their sequence counter, and writes only by publishing
// and through host parameter gestures.

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/blocks/Bank.h"
#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"
#include "processor/ParameterTable.h"
#include "ui/MorphFrame.h"

class TeskProcessor;

class WaveView : public juce::Component
{
public:
    using MotionShape = tesk::MotionShape;
    using Frame = tesk::MorphWave;

    static constexpr int historyDepth = 24;

    /** One undo step: the object that was current, and for an oscillator the scan position at the time. */
    struct Snapshot
    {
        std::shared_ptr<const tesk::Bank> bank;   // oscillator views
        std::shared_ptr<const MotionShape> shape; // motion views
        float position = 0.0f;
    };

    struct History
    {
        std::vector<Snapshot> undoList; // oldest first, at most historyDepth
        std::vector<Snapshot> redoList;
        Snapshot pending;               // the processor's state right after this view's last own change
    };

    WaveView (TeskProcessor& processor, int kind);
    ~WaveView() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Whether the processor still holds the object the snapshot refers to (pointer identity). */
    bool matches (const Snapshot&) const;
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    /** Frames of the shown bank (1-16); 0 for a motion view. */
    int frameCount() const;
    /** The frame the oscillator's scan position points at; 0 for a motion view. */
    int selectedFrame() const;
    /** Moves the scan position onto a frame (clamped) in one host gesture; nothing for a motion view. */
    void selectFrame (int frame);

    // Edits: true when made and published, false when refused (nothing changed).
    bool applyShape (int shape);
    bool insertFrame (bool duplicate);
    bool deleteFrame();
    bool morphFrames (int count, int style, bool matchLevel);
    bool replaceMorphRange (int start, int end, const Frame& startWave, const Frame& endWave, int count,
                            int style, bool matchLevel);

    /** The plot area inside the view, in local coordinates. */
    juce::Rectangle<float> plot() const;

    TeskProcessor& processor;
    int kind;
    bool warped = true;
    std::function<void (const juce::String&)> onStatus;

private:
    bool motionView() const noexcept { return kind < 0; }
    // A kind outside -4 to 5 shows nothing and refuses every edit; its index only has to stay in range.
    int historyIndex() const noexcept { return std::clamp (kind >= 0 ? kind : -kind - 1, 0, 5); }
    int shapeSlot() const noexcept { return -kind - 1; }
    bool breakpointMode() const;
    int stepCount() const;
    int scanParameter() const noexcept;
    float scanValue() const;
    void setScan (float value);
    std::shared_ptr<const tesk::Bank> shownBank() const;
    std::shared_ptr<const MotionShape> shownShape() const;
    void report (const juce::String& text);

    Snapshot snapshot() const;
    void restore (const Snapshot&);
    void remember();
    void finish (const juce::String& text);
    void commitBank (std::shared_ptr<tesk::Bank> bank, int frame, const juce::String& text);

    void drawTo (juce::Point<float> position);
    /** The curve's value at u (0-1 across the plot) from what one paint took from the processor. */
    float curveValue (const tesk::Bank* bank, const MotionShape* shape, const tesk::Breakpoints& contour,
                      const std::array<float, tesk::numParams>& values, double u, bool raw) const;
    bool drawingStillValid() const;

    int drawFrame = 0;
    int lastPoint = -1;
    int drawKind = 0;
    bool drawing = false;
    Frame draftFrame {};
    MotionShape draftShape {};
    std::shared_ptr<const tesk::Bank> drawBank;
    std::shared_ptr<const MotionShape> drawShape;
    std::array<History, 6> histories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveView)
};
