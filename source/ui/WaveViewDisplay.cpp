// How a wave view paints: grid, header line, the shown frame raw or as the oscillator plays it (or the drawing,
// or the LFO's contour), and a marker for the scan position or the source's live level. The view does not
// animate itself; its owner repaints it.

#include "ui/WaveView.h"

#include <algorithm>
#include <cmath>

#include "engine/voice/Engine.h"
#include "engine/voice/ModulationSources.h"
#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "ui/Fonts.h"
#include "ui/WaveViewHeaders.h"

namespace
{
// Subtracting an LFO view's kind (-1 to -3) from this base gives parameters 79 to 81.
constexpr tesk::Param lfoModeParamBase = 78; // LFO n's playback mode is parameter 78 + n

/** Everything one paint reads from the processor, taken once at its start. */
struct PaintSource
{
    std::shared_ptr<const tesk::Bank> bank;
    std::shared_ptr<const tesk::MotionShape> shape;
    tesk::Breakpoints contour; // disabled unless an LFO view follows its contour
    // Every parameter is loaded once into this copy, so all columns of one curve see the same
    // values even if the atomics change during the paint.
    std::array<float, tesk::numParams> values {};
};
} // namespace

// Draws back to front: the background and grid come first, so an early return still leaves an
// empty grid, then the header, the curves and the bottom marker on top.
void WaveView::paint (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    const auto p = plot();
    const float height = (float) getHeight();

    g.setColour (palette.background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    g.setColour (palette.outline.withAlpha (0.5f));
    // Nine vertical lines cut the plot into eighths and five horizontal lines into quarters; i = 8
    // and j = 4 land exactly on the right and bottom edges.
    for (int i = 0; i <= 8; ++i)
        g.drawVerticalLine ((int) (p.getX() + p.getWidth() * (float) i / 8.0f), p.getY(), p.getBottom());
    for (int j = 0; j <= 4; ++j)
        g.drawHorizontalLine ((int) (p.getY() + p.getHeight() * (float) j / 4.0f), p.getX(), p.getRight());

    PaintSource source;
    source.bank = shownBank();
    source.shape = shownShape();
    // Kinds -1 to -3 read breakpoint sets 0 to 2; kind -4 and oscillator kinds never follow a
    // contour, so their contour is switched off explicitly.
    if (kind >= -3 && kind <= -1)
        source.contour = processor.readBreakpoints (-kind - 1);
    else
        source.contour.enabled = false;
    for (size_t i = 0; i < source.values.size(); ++i)
        source.values[i] = processor.parameterValues[i]->load();
    // Motion views need a shape and oscillator views a bank, because curveValue dereferences
    // whichever one applies.
    if (motionView() ? source.shape == nullptr : source.bank == nullptr)
        return; // a kind outside -4 to 5 shows an empty plot

    // Kind 0 takes the first accent, positive kinds the second, and every motion kind the fourth.
    const auto accent = kind == 0 ? palette.accent1 : kind > 0 ? palette.accent2 : palette.accent4;
    // Only oscillator views have a scan position; the stored value places both the header's frame
    // number and the marker along the bottom.
    const float scan = kind >= 0 ? source.values[(size_t) scanParameter()] : 0.0f;

    WaveViewHeaderState header;
    header.kind = kind;
    header.frames = source.bank != nullptr ? source.bank->frames : 1;
    header.scan = scan;
    header.breakpointMode = source.contour.enabled;
    header.drawing = drawing;
    header.warped = warped;
    // Only kinds -1 to -3 have a playback mode parameter; the step view gets 0, which its header
    // never reads.
    header.lfoMode = kind < 0 && kind >= -3 ? source.values[(size_t) (lfoModeParamBase - kind)] : 0.0f;
    const auto texts = waveViewHeaders (header);

    // The header row is split at mid-width: the left text starts 12 pixels in, the right text ends
    // 12 pixels before the edge, both 18 pixels high.
    const int halfWidth = getWidth() / 2;
    g.setColour (accent);
    g.setFont (ui::font (9.0f, juce::Font::bold));
    g.drawText (texts.left, juce::Rectangle<int> (12, 3, halfWidth, 18), juce::Justification::centredLeft, true);
    g.setColour (palette.dimText);
    g.setFont (ui::font (9.0f));
    g.drawText (texts.right, juce::Rectangle<int> (halfWidth, 3, getWidth() - halfWidth - 12, 18),
                juce::Justification::centredRight, true);

    // Takes one sample per pixel column, with u running from 0 to 1. A value of ±1 sits 44% of the
    // height from the centre line. For a plot 200 wide, i runs from 0 to 200 and u steps by 0.005.
    // The max keeps a zero-width plot from dividing by zero.
    const auto curve = [&] (bool raw, juce::Colour colour, float thickness)
    {
        juce::Path path;
        const int columns = (int) p.getWidth();
        const double divisor = std::max (columns, 1);
        for (int i = 0; i <= columns; ++i)
        {
            const double u = i / divisor;
            const float v = curveValue (source.bank.get(), source.shape.get(), source.contour, source.values, u, raw);
            const float y = p.getY() + 0.5f * p.getHeight() - 0.44f * p.getHeight() * v;
            if (i == 0)
                path.startNewSubPath (p.getX(), y);
            else
                path.lineTo (p.getX() + (float) i, y);
        }
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    if (! motionView() && warped && ! drawing)
        curve (true, accent.withAlpha (0.15f), 1.0f); // the stored frame, faintly behind what plays
    // raw is !warped: an unwarped view strokes the stored frame, and a warped one strokes the
    // oscillator's output. Motion views ignore the flag. A wide faint stroke under a thin full one
    // gives the glow.
    curve (! warped, accent.withAlpha (0.07f), 6.0f);
    curve (! warped, accent, 1.7f);

    if (! motionView())
    {
        g.setColour (accent.withAlpha (0.2f));
        // A thin track runs along the bottom, and a 6-pixel marker is centred at scan times the
        // width; scan 0.5 on a 200-wide plot centres it 100 pixels in.
        g.fillRect (p.getX(), height - 8.0f, p.getWidth(), 2.0f);
        g.setColour (accent);
        g.fillRoundedRectangle (p.getX() + p.getWidth() * scan - 3.0f, height - 10.0f, 6.0f, 6.0f, 2.0f);
    }
    else
    {
        // The source's live level (expected in -1 to 1) maps onto the plot width: -1 is the left
        // edge, 0 the middle, 1 the right edge.
        const float level = processor.shapeLevels[(size_t) shapeSlot()].load();
        g.setColour (accent);
        g.fillEllipse (p.getX() + (level + 1.0f) / 2.0f * p.getWidth() - 3.0f, height - 8.0f, 6.0f, 4.0f);
    }
}

// Returns the height, nominally -1 to 1, at position u along the shown curve. The order of the
// checks sets precedence: in a motion view a contour wins over the drawing, which wins over the
// stored shape; in an oscillator view the drawing wins over the warped and raw curves.
float WaveView::curveValue (const tesk::Bank* bank, const MotionShape* shape, const tesk::Breakpoints& contour,
                            const std::array<float, tesk::numParams>& values, double u, bool raw) const
{
    // phase wraps u into [0, 1), so u = 1 at the last column repeats the start of a shape or
    // frame; the contour instead clamps u and so reaches its end.
    const double phase = u - std::floor (u);
    if (motionView())
    {
        if (contour.enabled)
            return tesk::contourValue (contour, (float) std::clamp (u, 0.0, 1.0), tesk::contourOrdered (contour));
        const auto& s = drawing ? draftShape : *shape;
        const bool steps = kind == -4;
        // Steps are held flat over stepCount() columns. Other shapes blend linearly between 32
        // points, wrapping from point 31 back to point 0. With 8 steps and phase 0.3, position 2.4
        // shows step 2. With 32 points and phase 0.3, position 9.6 gives j = 9, 60% of the way to
        // point 10.
        const int count = steps ? stepCount() : 32;
        const double position = count * phase;
        // The min keeps j inside the table should rounding bring position up to count.
        const int j = std::min ((int) position, count - 1);
        if (steps)
            return s[(size_t) j];
        const float next = s[(size_t) ((j + 1) % 32)];
        return s[(size_t) j] + (float) (position - j) * (next - s[(size_t) j]);
    }
    if (drawing)
        return draftFrame[(size_t) std::min ((int) (1023.0 * u), 1023)];
    if (! raw)
        return tesk::Engine::osc (*bank, u, values, scanParameter(), 110.0, 192000.0, 0.0f, false, nullptr);

    // The raw curve interpolates linearly between neighbouring samples of mip level 0, then
    // between the two frames around the scan position. With 5 frames and scan 0.6, s = 2.4 blends
    // frame 2 with 40% of frame 3. At scan 1, f1 is clamped to the last frame.
    const double q = tesk::Bank::frameSize * phase;
    const int k = std::min ((int) q, tesk::Bank::frameSize - 1);
    const float r = (float) (q - k);
    const int k2 = (k + 1) % tesk::Bank::frameSize;
    const float s = (float) (bank->frames - 1) * std::clamp (values[(size_t) scanParameter()], 0.0f, 1.0f);
    const int f0 = (int) s;
    const float blend = s - (float) f0;
    const int f1 = std::min (bank->frames - 1, f0 + 1);
    const auto& a = bank->mips[f0][0];
    const auto& b = bank->mips[f1][0];
    return (a[k] * (1.0f - r) + a[k2] * r) * (1.0f - blend) + (b[k] * (1.0f - r) + b[k2] * r) * blend;
}
