/*
 * Implements WaveView's source lookup, scan-frame selection, per-source undo history and frame
 * edits. Every edit copies the published bank or shape, changes the copy, and goes through
 * remember, then publish, then finish; commitBank bundles these steps for banks. remember pushes
 * the pre-edit snapshot onto histories[historyIndex()]. finish stores the newly published state as
 * pending. Undo, redo and history keeping require matches(pending), that is, that the processor
 * still holds exactly that object. undo and redo swap snapshots between the two lists, and restore
 * republishes the chosen state.
 */
#include "ui/WaveView.h"

#include <algorithm>
#include <cmath>

#include "library/BuiltInShapes.h"
#include "processor/Processor.h"

namespace
{
constexpr int frameSize = tesk::Bank::frameSize;
constexpr int maxFrames = tesk::Bank::maxFrames;
constexpr tesk::Param seqStepsParam = 89;
constexpr int maxMorphCount = 14;
constexpr float maxEndpointMagnitude = 1.01f;

// A wave counts as playable only if every sample is finite and no larger in magnitude than 1.01.
bool playableWave (const WaveView::Frame& wave) noexcept
{
    return std::all_of (wave.begin(), wave.end(),
                        [] (float v) { return std::isfinite (v) && std::abs (v) <= maxEndpointMagnitude; });
}

void copyFrame (const float* from, float* to) noexcept
{
    std::copy (from, from + frameSize, to);
}

WaveView::Frame frameOf (const tesk::Bank& bank, int frame)
{
    WaveView::Frame wave {};
    copyFrame (bank.samples[frame], wave.data());
    return wave;
}
} // namespace

WaveView::WaveView (TeskProcessor& owner, int initialKind) : processor (owner), kind (initialKind)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

WaveView::~WaveView() = default;

//======================================================================================================
// What the view shows

bool WaveView::breakpointMode() const
{
    // Kinds -1 to -3 map to breakpoint slots 0 to 2 through -kind - 1, so kind -2 reads slot 1.
    return kind >= -3 && kind <= -1 && processor.readBreakpoints (-kind - 1).enabled;
}

int WaveView::stepCount() const
{
    const float steps = processor.parameterValues[(size_t) seqStepsParam]->load();
    // A non-finite value gives 1. Otherwise the value is clamped before the cast, so 7.8 becomes 7
    // and 40 becomes 32.
    return std::isfinite (steps) ? std::clamp ((int) std::clamp (steps, 1.0f, 32.0f), 1, 32) : 1;
}

int WaveView::scanParameter() const noexcept
{
    // Clamping gives a motion kind oscillator 0's entry, which keeps the index in range.
    return tesk::oscillatorFirstParams[(size_t) std::clamp (kind, 0, 5)];
}

float WaveView::scanValue() const
{
    return processor.parameterValues[(size_t) scanParameter()]->load();
}

void WaveView::setScan (float value)
{
    auto* parameter = processor.parameters.getParameter (tesk::specs[(size_t) scanParameter()].id);
    // The value is converted to the normalised 0-1 range, and the begin/end pair makes the host
    // see one gesture.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

std::shared_ptr<const tesk::Bank> WaveView::shownBank() const
{
    // Motion views get no bank and oscillator views get no shape, so only the matching Snapshot
    // field is ever filled.
    return motionView() ? nullptr : processor.currentBank (kind);
}

std::shared_ptr<const WaveView::MotionShape> WaveView::shownShape() const
{
    return motionView() ? processor.currentShape (shapeSlot()) : nullptr;
}

void WaveView::report (const juce::String& text)
{
    if (onStatus)
        onStatus (text);
}

int WaveView::frameCount() const
{
    const auto bank = shownBank();
    return bank != nullptr ? bank->frames : 0;
}

int WaveView::selectedFrame() const
{
    const int frames = frameCount();
    if (frames < 1)
        return 0;
    // For 5 frames, a scan of 0.6 gives 2.4, which rounds to frame 2; a scan of 0.625 gives 2.5,
    // which rounds to frame 3. The clamp covers scan values outside 0 to 1.
    const double position = std::round ((frames - 1) * (double) scanValue()); // half away from zero
    return (int) std::clamp (position, 0.0, (double) (frames - 1));
}

void WaveView::selectFrame (int frame)
{
    const int frames = frameCount();
    if (frames < 1)
        return;
    // This inverts selectedFrame: frame 3 of 5 sets 0.75. With a single frame the divisor is 1 and
    // the scan becomes 0.
    setScan ((float) std::clamp (frame, 0, frames - 1) / (float) std::max (frames - 1, 1));
    repaint();
}

//======================================================================================================
// History

WaveView::Snapshot WaveView::snapshot() const
{
    Snapshot s;
    if (motionView())
        s.shape = shownShape();
    else
    {
        s.bank = shownBank();
        s.position = scanValue();
    }
    return s;
}

bool WaveView::matches (const Snapshot& s) const
{
    // In breakpoint mode nothing matches, so canUndo and canRedo are false and undo and redo
    // return early.
    if (breakpointMode())
        return false;
    if (motionView())
        return s.shape != nullptr && shownShape() == s.shape;
    // Matching is by pointer identity, so a republication from elsewhere breaks the match even
    // when the contents are equal.
    return s.bank != nullptr && shownBank() == s.bank;
}

bool WaveView::canUndo() const
{
    const auto& h = histories[(size_t) historyIndex()];
    return ! h.undoList.empty() && matches (h.pending);
}

bool WaveView::canRedo() const
{
    const auto& h = histories[(size_t) historyIndex()];
    return ! h.redoList.empty() && matches (h.pending);
}

void WaveView::remember()
{
    auto& h = histories[(size_t) historyIndex()];
    if (! matches (h.pending))
    {
        // Something else replaced the source since this view's last change: its steps no longer apply.
        h.undoList.clear();
        h.redoList.clear();
    }
    h.undoList.push_back (snapshot());
    // Once the list holds more than historyDepth steps, the oldest is dropped.
    if (h.undoList.size() > (size_t) historyDepth)
        h.undoList.erase (h.undoList.begin());
    // A new edit discards the redo steps.
    h.redoList.clear();
}

void WaveView::finish (const juce::String& text)
{
    // This runs after publishing, so pending refers to the object this view has just published.
    histories[(size_t) historyIndex()].pending = snapshot();
    report (text);
    repaint();
}

void WaveView::restore (const Snapshot& step)
{
    if (motionView())
    {
        if (step.shape != nullptr)
            processor.publishShape (*step.shape, shapeSlot());
        return;
    }
    if (step.bank == nullptr)
        return;
    // A fresh copy is published, and finish then records that copy as pending. The scan position
    // saved with the step is restored afterwards.
    processor.publishBank (kind, std::make_shared<tesk::Bank> (*step.bank));
    setScan (step.position);
}

void WaveView::undo()
{
    auto& h = histories[(size_t) historyIndex()];
    if (h.undoList.empty() || ! matches (h.pending))
        return;
    // The step is copied before the pop. The current state goes onto the redo list before
    // restoring, so redo can return to it.
    const auto step = h.undoList.back();
    h.undoList.pop_back();
    h.redoList.push_back (snapshot());
    restore (step);
    finish ("Wave edit undone.");
}

void WaveView::redo()
{
    auto& h = histories[(size_t) historyIndex()];
    if (h.redoList.empty() || ! matches (h.pending))
        return;
    const auto step = h.redoList.back();
    h.redoList.pop_back();
    h.undoList.push_back (snapshot());
    restore (step);
    finish ("Wave edit restored.");
}

//======================================================================================================
// Edits

void WaveView::commitBank (std::shared_ptr<tesk::Bank> bank, int frame, const juce::String& text)
{
    remember();
    // Because remember runs before publishing and finish after, the undo step holds the old bank
    // and pending holds the new one.
    bank->build (false);
    processor.publishBank (kind, bank);
    selectFrame (frame);
    finish (text);
}

bool WaveView::applyShape (int shape)
{
    if (breakpointMode())
    {
        report ("Use Expand and convert to drawing before loading a drawing shape.");
        return false;
    }
    if (shape < 0 || shape >= tesk::numBuiltInShapes || drawing)
        return false;

    if (motionView())
    {
        if (shownShape() == nullptr)
            return false;
        // The sequence repeats its pattern every step-count values, so every step count plays the shape.
        const int n = kind == -4 ? stepCount() : 32;
        MotionShape values {};
        for (int i = 0; i < 32; ++i)
            values[(size_t) i] = tesk::motionShapes (shape, (double) (i % n) / (double) n);
        remember();
        processor.publishShape (values, shapeSlot());
        finish ("Motion shape loaded. Draw to customise; Undo to restore.");
        return true;
    }

    const auto current = shownBank();
    if (current == nullptr)
        return false;
    auto bank = std::make_shared<tesk::Bank> (*current);
    const int selected = selectedFrame();
    auto loaded = tesk::makeEmptyBank();
    loaded->frames = 1;
    for (int i = 0; i < frameSize; ++i)
        loaded->samples[0][i] = tesk::waveShapes (shape, (double) i / frameSize);
    loaded->build (true);
    // Only the selected frame takes the built shape; the copied bank keeps every other frame.
    copyFrame (loaded->samples[0], bank->samples[selected]);
    commitBank (std::move (bank), selected, "Shape loaded into selected frame. Other frames preserved.");
    return true;
}

bool WaveView::insertFrame (bool duplicate)
{
    const auto current = shownBank();
    if (motionView() || drawing || current == nullptr || current->frames >= maxFrames)
        return false;

    auto bank = std::make_shared<tesk::Bank> (*current);
    const int selected = selectedFrame();
    const int at = selected + 1;
    // Frames move up one at a time starting from the last, so none is overwritten before it is
    // copied. With 4 frames and frame 1 selected, frame 3 goes to 4, then frame 2 to 3, which
    // frees slot 2.
    for (int f = bank->frames - 1; f >= at; --f)
        copyFrame (bank->samples[f], bank->samples[f + 1]);

    if (duplicate)
        copyFrame (bank->samples[selected], bank->samples[at]);
    else
        for (int i = 0; i < frameSize; ++i)
            bank->samples[at][i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / frameSize);

    ++bank->frames;
    commitBank (std::move (bank), at, duplicate ? "Frame duplicated." : "Sine frame added.");
    return true;
}

bool WaveView::deleteFrame()
{
    const auto current = shownBank();
    if (motionView() || drawing || current == nullptr || current->frames < 2)
        return false;

    auto bank = std::make_shared<tesk::Bank> (*current);
    const int selected = selectedFrame();
    // Frames after the selected one move down a slot, and the freed last slot is then zeroed.
    for (int f = selected; f < bank->frames - 1; ++f)
        copyFrame (bank->samples[f + 1], bank->samples[f]);
    --bank->frames;
    std::fill (bank->samples[bank->frames], bank->samples[bank->frames] + frameSize, 0.0f);
    // Deleting the last of 4 frames (index 3) leaves 3 frames, and index 2 is selected.
    const int select = std::min (bank->frames - 1, selected);
    commitBank (std::move (bank), select, "Frame deleted.");
    return true;
}

bool WaveView::morphFrames (int count, int style, bool matchLevel)
{
    const auto current = shownBank();
    if (style < 0 || style >= tesk::numMorphStyles || motionView() || count < 1 || drawing || current == nullptr)
        return false;
    const int frames = current->frames;
    const int selected = selectedFrame();
    // The selected frame needs a next frame to morph towards, and the inserted frames must fit in
    // the free space.
    if (count > maxFrames - frames || selected >= frames - 1)
        return false;

    auto bank = std::make_shared<tesk::Bank> (*current);
    const auto a = frameOf (*current, selected);
    const auto b = frameOf (*current, selected + 1);
    // With 4 frames, frame 1 selected and count 2, frame 3 moves to 5 and frame 2 to 4. Slots 2
    // and 3 then receive morphs at positions 1/3 and 2/3.
    for (int f = frames - 1; f > selected; --f)
        copyFrame (bank->samples[f], bank->samples[f + count]);
    for (int k = 1; k <= count; ++k)
    {
        const auto wave = tesk::morphFrame (a, b, (float) k / (float) (count + 1), style, matchLevel);
        copyFrame (wave.data(), bank->samples[selected + k]);
    }
    bank->frames = frames + count;
    commitBank (std::move (bank), selected, "Morph frames inserted before the next frame.");
    return true;
}

bool WaveView::replaceMorphRange (int start, int end, const Frame& startWave, const Frame& endWave, int count,
                                  int style, bool matchLevel)
{
    const auto current = shownBank();
    if (motionView() || end < start || start < 0 || drawing || current == nullptr)
        return false;
    const int frames = current->frames;
    if (style < 0 || style >= tesk::numMorphStyles || count < 1 || count > maxMorphCount || end >= frames)
        return false;
    // Frames outside the range, plus count morphs, plus the two endpoint waves. For 10 frames,
    // start 2, end 5 and count 3, that gives 10 - 4 + 3 + 2 = 11.
    const int total = frames - (end - start + 1) + count + 2;
    if (total > maxFrames || ! playableWave (startWave) || ! playableWave (endWave))
        return false;

    // The bank starts empty and is filled in order: the frames before start, startWave, the
    // morphs, endWave, then the frames after end.
    auto bank = tesk::makeEmptyBank();
    bank->frames = total;
    for (int f = 0; f < start; ++f)
        copyFrame (current->samples[f], bank->samples[f]);
    copyFrame (startWave.data(), bank->samples[start]);
    for (int k = 1; k <= count; ++k)
    {
        const auto wave = tesk::morphFrame (startWave, endWave, (float) k / (float) (count + 1), style, matchLevel);
        copyFrame (wave.data(), bank->samples[start + k]);
    }
    copyFrame (endWave.data(), bank->samples[start + count + 1]);
    // For the example above, the old frames 6 to 9 land at 7 to 10.
    for (int f = end + 1, to = start + count + 2; f < frames; ++f, ++to)
        copyFrame (current->samples[f], bank->samples[to]);

    commitBank (std::move (bank), start, "Morph built. Play a note and move Morph Position.");
    return true;
}
