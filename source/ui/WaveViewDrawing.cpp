// Freehand drawing in a wave view: a press starts a private working copy of the shown frame or shape, drags
// draw into it, and only the release publishes, as one undo step. A gesture whose source was replaced
// meanwhile is dropped at the release.

#include "ui/WaveView.h"

#include <algorithm>
#include <cmath>

#include "processor/Processor.h"

juce::Rectangle<float> WaveView::plot() const
{
    // Rectangle's reductions never leave a negative width or height.
    return getLocalBounds().toFloat().reduced (12.0f, 9.0f).withTrimmedTop (18.0f).withTrimmedBottom (
        motionView() ? 4.0f : 10.0f);
}

void WaveView::mouseDown (const juce::MouseEvent& e)
{
    if (breakpointMode())
    {
        report ("Use Expand to edit breakpoints or explicitly convert to drawing.");
        return;
    }
    if (! e.mods.isLeftButtonDown() || ! plot().contains (e.position))
        return;

    if (motionView())
    {
        const auto shape = shownShape();
        if (shape == nullptr)
            return;
        drawShape = shape;
        draftShape = *shape;
    }
    else
    {
        const auto bank = shownBank();
        if (bank == nullptr)
            return;
        drawBank = bank;
        drawFrame = selectedFrame();
        std::copy (bank->samples[drawFrame], bank->samples[drawFrame] + tesk::Bank::frameSize, draftFrame.begin());
    }
    lastPoint = -1;
    drawKind = kind;
    drawing = true;
    drawTo (e.position);
}

void WaveView::mouseDrag (const juce::MouseEvent& e)
{
    if (drawing)
        drawTo (e.position);
}

void WaveView::drawTo (juce::Point<float> position)
{
    const auto p = plot();
    if (p.getWidth() <= 0.0f || p.getHeight() <= 0.0f)
        return;

    // The step sequence divides the width into equal columns; frames and drawings put their first and last
    // points on the edges.
    const bool steps = drawKind == -4;
    const int n = drawKind >= 0 ? tesk::Bank::frameSize : (steps ? stepCount() : 32);
    float* target = drawKind >= 0 ? draftFrame.data() : draftShape.data();
    const double m = steps ? n : n - 1;
    const double column = std::trunc (m * (position.x - p.getX()) / p.getWidth());
    const int index = (int) std::clamp (column, 0.0, (double) (n - 1));
    const float value = std::clamp ((p.getY() + 0.5f * p.getHeight() - position.y) / (0.44f * p.getHeight()), -1.0f, 1.0f);

    if (lastPoint >= 0)
    {
        // Fill every point passed over on a straight line, so a fast drag leaves no gaps.
        const float from = target[lastPoint];
        const int distance = std::abs (index - lastPoint);
        const int direction = index > lastPoint ? 1 : -1;
        for (int k = 1; k < distance; ++k)
            target[lastPoint + direction * k] = from + (float) k * (value - from) / (float) distance;
    }
    // The new point takes the value exactly, also when the drag stays on the previous point: a vertical
    // drag within a step's column (or within one pixel of a frame) sets that point.
    target[index] = value;
    lastPoint = index;
    repaint();
}

bool WaveView::drawingStillValid() const
{
    if (kind != drawKind || breakpointMode())
        return false;
    return motionView() ? shownShape() == drawShape : shownBank() == drawBank;
}

void WaveView::mouseUp (const juce::MouseEvent&)
{
    if (! drawing)
        return;
    drawing = false;

    if (! drawingStillValid())
    {
        drawBank.reset();
        drawShape.reset();
        report ("Drawing cancelled because the source changed.");
        repaint();
        return;
    }

    remember();
    if (motionView())
    {
        // Steps beyond the step count were never touched, so they keep what the captured shape had.
        processor.publishShape (draftShape, shapeSlot());
    }
    else
    {
        // Only the drawn frame is normalised and rebuilt; every other frame keeps its band-limited copies.
        auto bank = std::make_shared<tesk::Bank> (*drawBank);
        auto drawn = tesk::makeEmptyBank();
        drawn->frames = 1;
        std::copy (draftFrame.begin(), draftFrame.end(), drawn->samples[0]);
        drawn->build (true);
        std::copy (drawn->samples[0], drawn->samples[0] + tesk::Bank::frameSize, bank->samples[drawFrame]);
        std::copy (&drawn->mips[0][0][0], &drawn->mips[0][0][0] + tesk::Bank::levels * tesk::Bank::frameSize,
                   &bank->mips[drawFrame][0][0]);
        processor.publishBank (kind, std::move (bank));
    }
    drawBank.reset();
    drawShape.reset();
    finish ("Drawing updated. Undo / redo available in Expand.");
}
