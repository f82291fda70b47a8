/*
 * Keeps a private undo and redo history of one workshop source's parameters, its 32-sample drawing
 * and its breakpoint contour. selectSource fixes the parameter list and resets the history; after
 * that, an edit opens with beginEdit, which takes a before-snapshot. The edit's changes go through
 * write, shape and publishPoints, and endEdit pushes the before-snapshot as one undo step when
 * something changed. A change the edit did not make, or a processor generation that moved, drops
 * the whole history, so undo never restores over work done elsewhere. Drag ties one gesture to the
 * edit it opened by its edit number.
 */
#include "workshop/WorkshopEdits.h"

#include <algorithm>
#include <cmath>

#include "processor/Processor.h"
#include "workshop/ModulationParameters.h"

namespace
{
bool samePoints (const tesk::Breakpoints& a, const tesk::Breakpoints& b) noexcept
{
    if (a.enabled != b.enabled || a.count != b.count)
        return false;
    // Every entry of the points array is compared, including those past count.
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y || a.points[i].curve != b.points[i].curve)
            return false;
    return true;
}

bool sameDrawingAndContour (const WorkshopSnapshot& a, const WorkshopSnapshot& b) noexcept
{
    return a.drawing == b.drawing && samePoints (a.breakpoints, b.breakpoints);
}

// The value the processor's atomic ends up holding for a normalised value: the parameter stores
// from0to1(n), and the tree's atomic reads that back through one more normalised round trip.
float landedValue (const juce::RangedAudioParameter& parameter, float normalised)
{
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (normalised)));
}

// The normalised value that makes the parameter hold exactly `value`. The plain conversion can land one
// ulp off through the skewed ranges' round trip, and a drag that returns to its start would then count as
// a change; a few neighbouring normalised values are tried before settling for the plain one.
float exactNormalised (const juce::RangedAudioParameter& parameter, float value)
{
    const float plain = parameter.convertTo0to1 (value);
    if (landedValue (parameter, plain) == value)
        return plain;
    float up = plain, down = plain;
    // The search alternates one ulp up and one ulp down, for at most 8 steps each way, and stays
    // within 0 to 1. If nothing lands exactly, the plain value is used.
    for (int i = 0; i < 8; ++i)
    {
        up = std::nextafter (up, 2.0f);
        down = std::nextafter (down, -1.0f);
        if (up <= 1.0f && landedValue (parameter, up) == value)
            return up;
        if (down >= 0.0f && landedValue (parameter, down) == value)
            return down;
    }
    return plain;
}
} // namespace

bool WorkshopSnapshot::operator== (const WorkshopSnapshot& other) const noexcept
{
    // The snapshots are equal when the value vectors match element by element, in parameter-list
    // order, and the drawing and contour match too.
    return values == other.values && sameDrawingAndContour (*this, other);
}

WorkshopEdits::WorkshopEdits (TeskProcessor& owner) : processor (owner)
{
}

WorkshopEdits::~WorkshopEdits()
{
    // The callbacks are cleared first, so closing an open edit here cannot call into an owner that
    // is being destroyed.
    onEditEnded = nullptr;
    onRestored = nullptr;
    endEdit();
}

uint32_t WorkshopEdits::processorGeneration() const noexcept
{
    return processor.stateGeneration.load();
}

void WorkshopEdits::dropHistory() noexcept
{
    undoList.clear();
    redoList.clear();
}

void WorkshopEdits::selectSource (int source)
{
    // An open edit is closed against the old source's parameter list before the list changes.
    endEdit();
    currentSource = tesk::clampWorkshopSource (source);
    // Snapshots belong to one source, so the old history cannot apply to the new one.
    dropHistory();
    parameters = tesk::workshopEditParameters (currentSource);
    generation = processorGeneration();
    currentSnapshot = snapshot();
}

WorkshopSnapshot WorkshopEdits::snapshot() const
{
    Snapshot state;
    state.values.reserve (parameters.size());
    for (const int p : parameters)
        state.values.push_back (processor.parameterValues[(size_t) p]->load());
    // A source above sequencerSource keeps a default drawing, and a source that is not an LFO
    // keeps a default contour.
    if (currentSource <= tesk::sequencerSource)
        if (const auto drawing = processor.currentShape (currentSource))
            state.drawing = *drawing;
    if (tesk::isLfoSource (currentSource))
        state.breakpoints = processor.readBreakpoints (currentSource);
    return state;
}

void WorkshopEdits::beginEdit()
{
    // A nested begin closes the earlier edit, so the two become separate undo steps.
    if (editOpen)
        endEdit();
    // This drops the history when anything changed since the last known state, before the new step
    // is recorded.
    historyCurrent();
    beforeEdit = snapshot();
    editOpen = true;
    // The counter gives each edit its own number, which Drag compares against.
    ++editsOpened;
    shapePublished = false;
    gestured.clear();
}

void WorkshopEdits::write (int param, float value)
{
    // Writes outside an open edit, with an index out of range, or with a non-finite value are
    // ignored.
    if (! editOpen || param < 0 || param >= tesk::numParams || ! std::isfinite (value))
        return;
    if (stale())
    {
        endEdit();
        return;
    }
    const auto& spec = tesk::specs[(size_t) param];
    value = std::clamp (value, spec.min, spec.max);
    // A loop start stays 0.001 below its end and an end 0.001 above its start, whichever moves.
    if (param == 283 || param == 286)
        value = std::min (processor.parameterValues[(size_t) param + 1]->load() - 0.001f, value);
    else if (param == 284 || param == 287)
        value = std::max (processor.parameterValues[(size_t) param - 1]->load() + 0.001f, value);

    auto* parameter = processor.parameterObjects[(size_t) param];
    // Each parameter opens one gesture per edit, however often it is written, and endEdit closes
    // it.
    if (std::find (gestured.begin(), gestured.end(), param) == gestured.end())
    {
        parameter->beginChangeGesture();
        gestured.push_back (param);
    }
    parameter->setValueNotifyingHost (exactNormalised (*parameter, value));
}

void WorkshopEdits::shape (const tesk::MotionShape& values)
{
    if (! editOpen)
        return;
    if (stale())
    {
        endEdit();
        return;
    }
    // Sources above sequencerSource have no drawing.
    if (currentSource > tesk::sequencerSource)
        return;
    processor.publishShape (values, currentSource);
    if (tesk::isLfoSource (currentSource))
    {
        const auto contour = processor.readBreakpoints (currentSource);
        if (contour.enabled)
        {
            // The drawing replaces the contour the LFO plays: one point per sample and a closing point that
            // repeats the last sample for a one-shot LFO, the first for a cycling one.
            const bool oneShot = processor.parameterValues[(size_t) tesk::lfoModeParam (currentSource)]->load() > 2.5f;
            tesk::Breakpoints drawn;
            drawn.enabled = true;
            drawn.count = 33;
            // Point i sits at x = i / 32, so sample 16 sits at 0.5. All curves are 0.
            for (size_t i = 0; i < 32; ++i)
                drawn.points[i] = { (float) i / 32.0f, values[i], 0.0f };
            drawn.points[32] = { 1.0f, oneShot ? values[31] : values[0], 0.0f };
            processor.publishBreakpoints (currentSource, drawn);
        }
    }
    // The generation is re-read after the edit's own publish, so endEdit's check measures only
    // changes made outside the edit.
    generation = processorGeneration();
    shapePublished = true;
}

void WorkshopEdits::publishPoints (const tesk::Breakpoints& contour)
{
    if (! editOpen)
        return;
    if (stale())
    {
        endEdit();
        return;
    }
    if (! tesk::isLfoSource (currentSource))
        return;
    processor.publishBreakpoints (currentSource, contour);
    shapePublished = true;
    generation = processorGeneration();
}

void WorkshopEdits::endEdit()
{
    if (! editOpen)
        return;
    // The flag is cleared before the snapshot and callbacks, so a re-entrant endEdit does nothing.
    editOpen = false;
    const auto now = snapshot();
    bool ok = processorGeneration() == generation;
    for (size_t i = 0; i < parameters.size() && i < now.values.size() && i < beforeEdit.values.size(); ++i)
        if (beforeEdit.values[i] != now.values[i]
            && std::find (gestured.begin(), gestured.end(), parameters[i]) == gestured.end())
            ok = false; // changed during the edit without the edit writing it
    // A drawing or contour that changed while this edit published none was changed elsewhere.
    if (! shapePublished && ! sameDrawingAndContour (beforeEdit, now))
        ok = false;

    // Gestures are closed whether or not the edit is kept.
    for (const int p : gestured)
        processor.parameterObjects[(size_t) p]->endChangeGesture();
    gestured.clear();

    // A broken edit throws away both lists, not just this step, because earlier snapshots no
    // longer describe a reachable state.
    if (! ok)
    {
        dropHistory();
    }
    else if (beforeEdit != now)
    {
        undoList.push_back (std::move (beforeEdit));
        redoList.clear();
        // Past maxSteps, the oldest step is dropped.
        if ((int) undoList.size() > maxSteps)
            undoList.erase (undoList.begin());
    }
    // An edit that changed nothing adds no step, but the known state and generation are still
    // re-based.
    currentSnapshot = now;
    generation = processorGeneration();
    if (onEditEnded)
        onEditEnded();
}

bool WorkshopEdits::editCurrent()
{
    if (! editOpen)
        return false;
    if (! stale())
        return true;
    endEdit();
    return false;
}

bool WorkshopEdits::historyCurrent()
{
    // During an edit, the check is skipped and the history is left as it is.
    if (editOpen)
        return false;
    auto now = snapshot();
    // This catches changes made between edits, for example by the host, by comparing with the last
    // state this object saw.
    if (stale() || now != currentSnapshot)
    {
        dropHistory();
        currentSnapshot = std::move (now);
        generation = processorGeneration();
    }
    return true;
}

void WorkshopEdits::setParameter (int param, float value)
{
    auto* parameter = processor.parameterObjects[(size_t) param];
    // Each restored value is its own gesture, because restore runs outside any edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (exactNormalised (*parameter, value));
    parameter->endChangeGesture();
}

void WorkshopEdits::restore (const Snapshot& state)
{
    for (size_t i = 0; i < parameters.size() && i < state.values.size(); ++i)
    {
        const int p = parameters[i];
        // Values that already match, or that are not finite, are not written.
        if (! (processor.parameterValues[(size_t) p]->load() == state.values[i]) && std::isfinite (state.values[i]))
            setParameter (p, state.values[i]);
    }
    if (currentSource <= tesk::sequencerSource)
    {
        const auto published = processor.currentShape (currentSource);
        // The drawing is republished only when it differs or when none is published. The contour
        // on the next line is always republished for an LFO source.
        if (published == nullptr || *published != state.drawing)
            processor.publishShape (state.drawing, currentSource);
    }
    if (tesk::isLfoSource (currentSource))
        processor.publishBreakpoints (currentSource, state.breakpoints);
    // The known state is re-based after the restore, so its own changes do not count as outside
    // changes at the next check.
    currentSnapshot = snapshot();
    generation = processorGeneration();
    if (onRestored)
        onRestored();
}

void WorkshopEdits::undoEdit()
{
    // An open edit is closed first so it lands as a step, and outside changes then clear the
    // history before anything is restored.
    endEdit();
    historyCurrent();
    if (undoList.empty())
        return;
    // The present state goes onto the redo list before the older state is restored.
    redoList.push_back (snapshot());
    const auto state = std::move (undoList.back());
    undoList.pop_back();
    restore (state);
}

void WorkshopEdits::redoEdit()
{
    endEdit();
    historyCurrent();
    if (redoList.empty())
        return;
    // This mirrors undoEdit: the present state goes onto the undo list.
    undoList.push_back (snapshot());
    const auto state = std::move (redoList.back());
    redoList.pop_back();
    restore (state);
}

void WorkshopEdits::Drag::start()
{
    owner.beginEdit();
    edit = owner.editNumber();
    holding = true;
}

void WorkshopEdits::Drag::end()
{
    if (! holding)
        return;
    holding = false;
    // The drag closes the edit only if it is still the one it opened. A later beginEdit elsewhere
    // leaves that newer edit open.
    if (ownsOpenEdit())
        owner.endEdit();
}

bool WorkshopEdits::Drag::current()
{
    // The drag is current while it holds, its edit is still the open one, and that edit is not
    // stale. A stale edit is closed by editCurrent.
    return holding && ownsOpenEdit() && owner.editCurrent();
}

bool WorkshopEdits::Drag::ownsOpenEdit() const noexcept
{
    return owner.editing() && owner.editNumber() == edit;
}
