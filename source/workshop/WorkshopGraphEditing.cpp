// Mouse editing on the workshop graph, the six tools and the conversion between an LFO's drawing and its
// contour. A press opens a workshop edit, drags write into it and the release closes it, so one gesture
// is one undo step; a tool or a conversion is one edit of its own.

#include <algorithm>
#include <cmath>

#include "processor/Processor.h"
#include "workshop/ContourSampling.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationWorkshop.h"
#include "workshop/WorkshopConversion.h"

namespace
{
// Pixel distance within which a press grabs an existing contour point instead of adding one.
constexpr float hitRadius = 12.0f;
constexpr float rowEdges[] { 0.0f, 0.48f, 0.68f, 0.88f, 1.0f }; // VALUE, GATE, CHANCE, TIE

// Returns the position within [start, start + size] as a clamped 0..1 fraction; a non-positive
// size gives 0 instead of dividing.
float fraction (float position, float start, float size)
{
    return size > 0.0f ? std::clamp ((position - start) / size, 0.0f, 1.0f) : 0.0f;
}

// Snap ids 2..5 round t to a grid of 4, 8, 16 or 32 divisions. Any other id, including 0 when
// nothing is selected, leaves t unchanged. For example, id 3 turns 0.3 into round(2.4) / 8 = 0.25.
float snapTime (int snapId, float t)
{
    if (snapId < 2 || snapId > 5)
        return t;
    const float grid = std::ldexp (1.0f, snapId);
    return std::round (t * grid) / grid;
}

int sequenceSteps (const TeskProcessor& processor)
{
    return std::clamp ((int) processor.parameterValues[(size_t) tesk::seqStepsParam]->load(), 1, 32);
}

float parameter (const TeskProcessor& processor, int param)
{
    return processor.parameterValues[(size_t) param]->load();
}

/** Value at j on the straight line from (f, from) to (i, to); `to` when the two ends meet. */
float along (int j, int f, float from, int i, float to)
{
    // Fills the cells a fast drag skipped between two mouse events. For example, from (2, 0) to
    // (6, 1) gives 0.5 at j 4.
    return i != f ? from + (to - from) * (float) (j - f) / (float) (i - f) : to;
}
} // namespace

// kind is 0 for press, 1 for drag and 2 for release. An LFO with its contour enabled gets point
// editing; everything else goes to the shape editors.
void ModulationWorkshop::graphEvent (const juce::MouseEvent& e, int kind)
{
    if (tesk::isLfoSource (source) && processor.readBreakpoints (source).enabled)
        contourEvent (e, kind);
    else
        shapeEvent (e, kind);
}

void ModulationWorkshop::contourEvent (const juce::MouseEvent& e, int kind)
{
    if (kind == 2)
    {
        // Every release closes the edit, so a whole gesture is one undo step.
        endEdit();
        dragTarget = -1;
        refreshPointControls();
        return;
    }
    if (kind == 0)
    {
        beginEdit();
        // With no current edit after opening, the press changes nothing; later drags stop the same
        // way once the edit has closed under them.
        if (! edits.editCurrent())
            return;
    }
    else if (! edits.editCurrent())
    {
        return;
    }

    const auto r = plot();
    auto c = processor.readBreakpoints (source);
    const float t = fraction (e.position.x, r.getX(), r.getWidth());
    // Converts y to a bipolar value (top 1, centre 0, bottom -1), the inverse of the display's
    // valueY.
    const float v = r.getHeight() > 0.0f ? std::clamp (1.0f - 2.0f * (e.position.y - r.getY()) / r.getHeight(), -1.0f, 1.0f) : 0.0f;
    const int snap = snapBox.getSelectedId();

    if (kind == 0)
    {
        dragTarget = -1;
        float nearest = hitRadius;
        // The nearest point within hitRadius wins; on a tie the strict comparison keeps the
        // earlier index.
        for (int i = 0; i < c.count; ++i)
        {
            const auto& p = c.points[(size_t) i];
            const float d = e.position.getDistanceFrom ({ r.getX() + p.x * r.getWidth(), r.getCentreY() - p.y * r.getHeight() / 2.0f });
            if (d < nearest)
                nearest = d, dragTarget = i;
        }
        if (dragTarget >= 0)
            selectedPoint = dragTarget;
        // A right press erases the selected point, which is the one just hit or else the previous
        // selection. The selection then clamps to the new last index, and this edit is closed at
        // once as its own undo step.
        if (e.mods.isRightButtonDown())
        {
            c.erase (selectedPoint);
            selectedPoint = std::min (selectedPoint, c.count - 1);
            publishPoints (c);
            endEdit();
            refreshPointControls();
            return;
        }
        if (dragTarget < 0)
        {
            // Empty space inserts a snapped point. A negative index means nothing was added, so
            // the press only repaints.
            dragTarget = c.insert (snapTime (snap, t), v);
            if (dragTarget < 0)
            {
                graph.repaint();
                return;
            }
            selectedPoint = dragTarget;
        }
    }
    else if (dragTarget < 0 || dragTarget >= c.count)
    {
        graph.repaint();
        return;
    }

    auto& point = c.points[(size_t) dragTarget];
    const bool last = dragTarget == c.count - 1;
    // The first and last points stay pinned at times 0 and 1. An inner point's time is clamped
    // between its neighbours, so the points keep their order.
    point.x = dragTarget == 0 ? 0.0f
            : last            ? 1.0f
                              : std::clamp (snapTime (snap, t), c.points[(size_t) dragTarget - 1].x, c.points[(size_t) dragTarget + 1].x);
    point.y = v;
    publishPoints (c);
    graph.repaint();
}

void ModulationWorkshop::shapeEvent (const juce::MouseEvent& e, int kind)
{
    if (kind == 2)
    {
        endEdit();
        // Resetting these makes the next press start a fresh stroke, with no interpolation from
        // the old one.
        dragRow = lastIndex = dragTarget = -1;
        configure();
        return;
    }
    const auto r = plot();
    const float nx = fraction (e.position.x, r.getX(), r.getWidth());
    const float ny = fraction (e.position.y, r.getY(), r.getHeight());
    const bool envelope = tesk::isEnvelopeSource (source);
    const int base = tesk::envelopeBaseOf (source);

    if (kind == 0)
    {
        beginEdit();
        lastIndex = -1;
        if (source == tesk::sequencerSource)
        {
            const float row = r.getHeight() > 0.0f ? (e.position.y - r.getY()) / r.getHeight() : 0.0f;
            // The row comes from the press alone and is kept for the whole drag, so crossing a
            // band edge keeps editing the pressed row.
            dragRow = row < rowEdges[1] ? 0 : row < rowEdges[2] ? 1 : row < rowEdges[3] ? 2 : 3;
        }
        else if (envelope)
        {
            // The times are frozen at the press, so the axis stays still while the drag changes
            // the very times that define it.
            for (size_t i = 0; i < 4; ++i)
                pressTimes[i] = parameter (processor, base + (int) i);
            const float a = pressTimes[0], d = pressTimes[1], s = pressTimes[2], rel = pressTimes[3];
            pressSpan = (a + d + 1.0 + rel) * 1.12;
            const float span = (float) pressSpan;
            const juce::Point<float> nodes[] { { r.getX() + a / span * r.getWidth(), r.getY() },
                                               { r.getX() + (a + d) / span * r.getWidth(), r.getBottom() - s * r.getHeight() },
                                               { r.getX() + (a + d + 1.0f + rel) / span * r.getWidth(), r.getBottom() } };
            // The nearest of the three handles is chosen with no distance limit, so any press on
            // an envelope grabs one.
            dragTarget = 0;
            for (int i = 1; i < 3; ++i)
                if (e.position.getDistanceFrom (nodes[i]) < e.position.getDistanceFrom (nodes[dragTarget]))
                    dragTarget = i;
        }
    }
    // Checked on drags as well as presses: once the edit has closed under the drag, further moves
    // write nothing.
    if (! edits.editCurrent())
        return;

    if (envelope)
        envelopeDrag (nx, ny);
    else if (source == tesk::sequencerSource)
        sequencerDrag (nx, ny, kind == 0);
    else
        drawingDrag (nx, ny);
    graph.repaint();
}

void ModulationWorkshop::envelopeDrag (float nx, float ny)
{
    const int base = tesk::envelopeBaseOf (source);
    // tau is the pointer's time on the frozen axis, and each handle writes its stage length
    // measured from the previous handle. For example, pressSpan 3.36 and nx 0.5 give tau 1.68;
    // with attack 0.5 the decay handle writes 1.18. Sustain is 1 - ny because ny grows downward.
    const float tau = (float) (nx * pressSpan), a = pressTimes[0], d = pressTimes[1];
    if (dragTarget == 0)
        write (base, tau);
    else if (dragTarget == 1)
    {
        write (base + 1, tau - a);
        write (base + 2, 1.0f - ny);
    }
    else if (dragTarget == 2)
        write (base + 3, tau - a - d - 1.0f);
}

void ModulationWorkshop::drawingDrag (float nx, float ny)
{
    const float u = 1.0f - 2.0f * ny;
    // Maps to columns 0..31; the min keeps nx = 1 on column 31.
    const int i = std::min ((int) (nx * 32.0f), 31);
    tesk::MotionShape drawing {};
    if (const auto published = processor.currentShape (source))
        drawing = *published;
    // The first event of a stroke writes one cell with u. Later events fill the whole span from
    // the last cell on a straight line.
    const int f = lastIndex >= 0 ? lastIndex : i;
    for (int j = std::min (f, i); j <= std::max (f, i); ++j)
        drawing[(size_t) j] = along (j, f, lastValue, i, u);
    shape (drawing);
    lastIndex = i;
    lastValue = u;
}

void ModulationWorkshop::sequencerDrag (float nx, float ny, bool press)
{
    const int n = sequenceSteps (processor);
    const int s = std::min (n - 1, (int) (nx * (float) n));
    selectedStep = s;
    const int row = std::clamp (dragRow, 0, 3);
    const float lo = rowEdges[row], hi = rowEdges[row + 1];
    // Gives the pointer's level within the pressed band (top 1, bottom 0). The VALUE row is then
    // rescaled to -1..1 for the shape.
    float u = std::clamp (1.0f - (ny - lo) / (hi - lo), 0.0f, 1.0f);
    if (row == 0)
        u = 2.0f * u - 1.0f;
    else if (row == 3)
    {
        // The press flips the pressed step's tie, and every step the drag crosses gets that same
        // value, so a drag paints ties on or off.
        if (press)
            tieValue = parameter (processor, tesk::seqTieParam (s)) > 0.5f ? 0.0f : 1.0f;
        u = tieValue;
    }

    tesk::MotionShape steps {};
    if (const auto published = processor.currentShape (tesk::sequencerSource))
        steps = *published;
    const int f = lastIndex >= 0 ? lastIndex : s;
    for (int j = std::min (f, s); j <= std::max (f, s); ++j)
    {
        const float value = along (j, f, lastValue, s, u);
        switch (row)
        {
            case 0: steps[(size_t) j] = value; break;
            case 1: write (tesk::seqGateParam (j), value); break;
            case 2: write (tesk::seqChanceParam (j), value); break;
            default: write (tesk::seqTieParam (j), value); break;
        }
    }
    // Gate, chance and tie are written as parameters inside the loop. VALUE lives in the shape,
    // which is published once here.
    if (row == 0)
        shape (steps);
    lastIndex = s;
    lastValue = u;
}

// Each tool is a single edit. On an envelope, any tool index sets all three curve amounts to 0.
void ModulationWorkshop::tool (int k)
{
    beginEdit();
    if (tesk::isEnvelopeSource (source))
    {
        const int curves = tesk::curveBaseOf (source);
        for (int i = 0; i < 3; ++i)
            write (curves + i, 0.0f);
    }
    else if (tesk::isLfoSource (source))
        lfoTool (k);
    else
        sequencerTool (k);
    endEdit();
}

// Tool indices: 0 inverts, 1 reverses, 2 smooths circularly with weights 1-2-1 (sample 0's left
// neighbour is 31), 3 raises magnitudes to the power 0.75 (0.5 becomes about 0.59), 4 to the power
// 4/3 (0.5 becomes about 0.40), and 5 writes one sine cycle. Any other index returns without
// publishing.
void ModulationWorkshop::lfoTool (int k)
{
    tesk::MotionShape o {};
    if (const auto published = processor.currentShape (source))
        o = *published;
    auto d = o;
    for (size_t i = 0; i < 32; ++i)
    {
        const float v = o[i], magnitude = std::abs (v), sign = v < 0.0f ? -1.0f : v > 0.0f ? 1.0f : 0.0f;
        switch (k)
        {
            case 0: d[i] = -v; break;
            case 1: d[i] = o[31 - i]; break;
            case 2: d[i] = (o[(i + 31) % 32] + 2.0f * v + o[(i + 1) % 32]) / 4.0f; break;
            case 3: d[i] = sign * std::pow (magnitude, 0.75f); break;
            case 4: d[i] = sign * std::pow (magnitude, 4.0f / 3.0f); break;
            case 5: d[i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * (double) i / 32.0); break;
            default: return;
        }
    }
    shape (d);
}

// Only the first n steps change. 0 inverts, 4 randomises within -1..1, 5 zeroes, and 1..3 permute
// (1 reverses; 2 takes each value from the next step, shifting left; 3 from the previous one,
// shifting right).
void ModulationWorkshop::sequencerTool (int k)
{
    if (k < 0 || k > 5)
        return;
    tesk::MotionShape o {};
    if (const auto published = processor.currentShape (tesk::sequencerSource))
        o = *published;
    auto d = o;
    const int n = sequenceSteps (processor);
    // Reverse and the two shifts move every row of a step together: the permutation's source step.
    const auto from = [k, n] (int i) { return k == 1 ? n - 1 - i : k == 2 ? (i + 1) % n : (i - 1 + n) % n; };
    for (int i = 0; i < n; ++i)
    {
        switch (k)
        {
            case 0: d[(size_t) i] = -o[(size_t) i]; break;
            case 4: d[(size_t) i] = 2.0f * juce::Random::getSystemRandom().nextFloat() - 1.0f; break;
            case 5: d[(size_t) i] = 0.0f; break;
            default: d[(size_t) i] = o[(size_t) from (i)]; break;
        }
    }
    if (k >= 1 && k <= 3)
        for (const auto rowParam : { tesk::seqGateParam, tesk::seqChanceParam, tesk::seqTieParam })
        {
            // Each row is copied out first, because the permutation reads steps that the writes in
            // the loop below would already have overwritten.
            std::array<float, 32> before {};
            for (int i = 0; i < n; ++i)
                before[(size_t) i] = parameter (processor, rowParam (i));
            for (int i = 0; i < n; ++i)
                write (rowParam (i), before[(size_t) from (i)]);
        }
    shape (d);
}

// Drawing-to-contour is exact: 33 points at i/32, with the closing point matching paintDrawing's
// wrap. Contour-to-drawing is lossy, so it asks first and remembers the source and state
// generation at the time of asking.
void ModulationWorkshop::convertMode()
{
    if (! tesk::isLfoSource (source))
        return;
    // Any open edit is closed first, so the conversion is an undo step of its own.
    endEdit();
    const auto contour = processor.readBreakpoints (source);
    if (contour.enabled)
    {
        const tesk::ConversionQuestion question { this, source, processor.stateGeneration.load() };
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle ("Convert to 32-point drawing?")
                                          .withMessage ("This is lossy: curves, exact point times and sharp steps are sampled at 32 "
                                                        "positions. Undo restores the breakpoint model.")
                                          .withButton ("Convert")
                                          .withButton ("Cancel"),
                                      [question] (int result) { tesk::conversionAnswered (question, result); });
        return;
    }

    tesk::MotionShape d {};
    if (const auto published = processor.currentShape (source))
        d = *published;
    const bool oneShot = parameter (processor, tesk::lfoModeParam (source)) > 2.5f;
    tesk::Breakpoints drawn;
    drawn.enabled = true;
    drawn.count = 33;
    for (size_t i = 0; i < 32; ++i)
        drawn.points[i] = { (float) i / 32.0f, d[i], 0.0f };
    drawn.points[32] = { 1.0f, oneShot ? d[31] : d[0], 0.0f };
    beginEdit();
    publishPoints (drawn);
    endEdit();
    refreshPointControls();
}

void ModulationWorkshop::convertToDrawing()
{
    beginEdit();
    auto contour = processor.readBreakpoints (source);
    const auto samples = tesk::contourSamples (contour);
    contour.enabled = false; // the points stay, so Undo and a later conversion find them
    publishPoints (contour);
    // The 32 samples, taken before the contour was disabled, are published as the new drawing.
    shape (samples);
    endEdit();
    refreshPointControls();
}

namespace tesk
{
// Converts only for result 1 (the first button, Convert), and only while the workshop still
// exists, still shows the same source and the processor's state generation has not moved since the
// question was asked.
void conversionAnswered (const ConversionQuestion& question, int result)
{
    auto* workshop = question.workshop.getComponent();
    if (result != 1 || workshop == nullptr || workshop->source != question.source
        || workshop->processor.stateGeneration.load() != question.generation)
        return;
    workshop->convertToDrawing();
}
} // namespace tesk
