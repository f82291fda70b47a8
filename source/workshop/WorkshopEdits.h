#pragma once

// The workshop's edit model: every change to the edited source happens inside an edit that holds the
// host's change gesture on each parameter it writes and publishes drawings and contours; closing the edit
// records at most one undo step, the whole source as it was before. The history (24 steps) stays valid only
// while nothing else changes the source: whenever the source moved behind the workshop's back (automation,
// the main editor, a loaded sound, another publish) the history is dropped rather than restore a state that
// no longer fits.
//
// Threads: message thread only. Parameter values are read from the processor's atomics, shapes through an
// atomic shared-pointer load and contours through readBreakpoints' sequence counter; nothing here runs on
// or waits for the audio thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"

class TeskProcessor;

/** The state of one source: its edit parameters' values, its drawing and its contour. */
struct WorkshopSnapshot
{
    std::vector<float> values;       // one per edit parameter, in parameter units
    tesk::MotionShape drawing {};    // sources 0-3: the published shape; else zero
    tesk::Breakpoints breakpoints;   // sources 0-2: the published contour; else the default

    /** Exact comparison of every value, sample and point (including points past the count); NaN equals
        nothing. */
    bool operator== (const WorkshopSnapshot& other) const noexcept;
    bool operator!= (const WorkshopSnapshot& other) const noexcept { return ! operator== (other); }
};

class WorkshopEdits
{
public:
    using Snapshot = WorkshopSnapshot;
    static constexpr int maxSteps = 24;

    /** One slider's drag and the edit its start opened. The drag's changes act only while that very edit
        is open and current: once it has closed under the drag (a publish from elsewhere made it stale,
        Escape, undo) the rest of the drag changes nothing until the next press, rather than open an edit,
        and an undo step, per mouse move. A value typed into the slider's box arrives as a drag too. */
    class Drag
    {
    public:
        explicit Drag (WorkshopEdits& edits) noexcept : owner (edits) {}

        /** The slider's drag start: opens the drag's edit (closing any other first). */
        void start();
        /** The slider's drag end: closes the drag's edit if it is still open; another edit is left alone. */
        void end();
        /** Between the drag's start and end. */
        bool held() const noexcept { return holding; }
        /** The drag's own edit is open and current; a stale one is closed here. */
        bool current();

    private:
        bool ownsOpenEdit() const noexcept;

        WorkshopEdits& owner;
        uint64_t edit = 0;
        bool holding = false;
    };

    explicit WorkshopEdits (TeskProcessor& processor);
    /** Closes an open edit, so no gesture outlives the workshop. */
    ~WorkshopEdits();

    /** Switches to source 0-6 (clamped): closes an open edit, empties the history and rereads the source. */
    void selectSource (int source);
    int source() const noexcept { return currentSource; }
    const std::vector<int>& editParameters() const noexcept { return parameters; }

    Snapshot snapshot() const;
    void beginEdit();
    void write (int param, float value);
    void shape (const tesk::MotionShape& values);
    void publishPoints (const tesk::Breakpoints& contour);
    void endEdit();
    bool editCurrent();
    bool historyCurrent();
    void restore (const Snapshot& state);
    void undoEdit();
    void redoEdit();

    bool editing() const noexcept { return editOpen; }
    /** Counts the edits opened so far: tells one open edit from a later one. */
    uint64_t editNumber() const noexcept { return editsOpened; }
    bool shapeEdited() const noexcept { return shapePublished; }
    const std::vector<Snapshot>& undoSteps() const noexcept { return undoList; }
    const std::vector<Snapshot>& redoSteps() const noexcept { return redoList; }
    const std::vector<int>& gesturedParameters() const noexcept { return gestured; }

    /** Called at the end of every edit (the graph repaints). */
    std::function<void()> onEditEnded;
    /** Called once after a history state was applied (the workshop refreshes). */
    std::function<void()> onRestored;

private:
    uint32_t processorGeneration() const noexcept;
    bool stale() const noexcept { return processorGeneration() != generation; }
    void dropHistory() noexcept;
    void setParameter (int param, float value);

    TeskProcessor& processor;
    int currentSource = 0;
    std::vector<int> parameters;
    std::vector<int> gestured;
    std::vector<Snapshot> undoList;
    std::vector<Snapshot> redoList;
    Snapshot currentSnapshot;
    Snapshot beforeEdit;
    uint32_t generation = 0;
    uint64_t editsOpened = 0;
    bool editOpen = false;
    bool shapePublished = false;
};
