// The workshop graph's picture: the edited source drawn from what the processor publishes at paint time
// (an LFO's drawing or contour, the sequencer's rows, an envelope's curve and loop) and the playback marker.

#include <algorithm>
#include <cmath>

#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "workshop/ContourSampling.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationWorkshop.h"

namespace
{
// One horizontal band of the sequencer plot: its label, its vertical extent as fractions of the
// plot height, and its colour as a pointer to a palette member, so the colour is read from the
// active palette at paint time.
struct SequencerRow
{
    const char* label;
    float top, bottom;
    juce::Colour ui::Palette::*colour;
};

// The bands split the plot at 0.48, 0.68 and 0.88. These are the same edges as rowEdges in
// WorkshopGraphEditing.cpp, so a press edits the band painted under it.
constexpr SequencerRow sequencerRows[] { { "VALUE", 0.0f, 0.48f, &ui::Palette::accent4 },
                                         { "GATE", 0.48f, 0.68f, &ui::Palette::accent2 },
                                         { "CHANCE", 0.68f, 0.88f, &ui::Palette::accent3 },
                                         { "TIE", 0.88f, 1.0f, &ui::Palette::accent1 } };

// The row labels keep the plot's own distance from the graph's left edge.
constexpr float labelInset = 8.0f;

// Loads one parameter's current value, in parameter units, from the processor's atomics.
float parameter (const ModulationWorkshop& w, int param)
{
    return w.processor.parameterValues[(size_t) param]->load();
}

// Maps a bipolar value to a y coordinate: 1 lands on the plot's top, 0 on its centre line and -1
// on its bottom. For example, a plot at y 20 and 100 pixels high puts 0.5 at 70 - 25 = 45.
float valueY (juce::Rectangle<float> r, float v)
{
    return r.getCentreY() - v * r.getHeight() / 2.0f;
}

juce::Font rowFont()
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), 9.0f, juce::Font::bold);
}

// Returns a step's bar height for one row. The VALUE row is stored bipolar (-1..1) in the
// published shape, so it is rescaled: -1 gives an empty bar, 0 a half bar and 1 a full one. The
// other rows use their parameter values directly.
float stepValue (const ModulationWorkshop& w, int row, int step, const tesk::MotionShape& values)
{
    switch (row)
    {
        case 0: return (values[(size_t) step] + 1.0f) / 2.0f;
        case 1: return parameter (w, tesk::seqGateParam (step));
        case 2: return parameter (w, tesk::seqChanceParam (step));
        default: return parameter (w, tesk::seqTieParam (step));
    }
}

void paintSequencer (const ModulationWorkshop& w, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& palette = ui::activePalette;
    // The step count is clamped to 1..32, so the cell width never divides by zero and indices stay
    // inside the 32-entry shape.
    const int n = std::clamp ((int) parameter (w, tesk::seqStepsParam), 1, 32);
    tesk::MotionShape values {};
    // With no published shape the zero shape is shown, which the VALUE row draws as half-height
    // bars.
    if (const auto published = w.processor.currentShape (tesk::sequencerSource))
        values = *published;
    const float s = r.getWidth() / (float) n;
    // The current step's outline is drawn only while at least one voice is active.
    const bool playing = w.processor.activeVoices.load() > 0;
    const int current = w.processor.sequencerStep.load();
    g.setFont (rowFont());

    for (int row = 0; row < 4; ++row)
    {
        const auto& band = sequencerRows[row];
        const float ry = r.getY() + band.top * r.getHeight(), rh = (band.bottom - band.top) * r.getHeight();
        g.setColour (palette.dimText);
        g.drawText (band.label, juce::Rectangle<float> (labelInset, ry, 58.0f - labelInset, rh).toNearestInt(),
                    juce::Justification::centredLeft, true);

        // Bars are inset 3 pixels from the band's top and bottom. The bottom ib is clamped so that
        // a band under 6 pixels tall gives a zero-height area rather than an inverted one.
        const float it = ry + 3.0f, ih = rh - 6.0f, ib = it + std::max (0.0f, ih);
        for (int i = 0; i < n; ++i)
        {
            const float cx = r.getX() + (float) i * s;
            const juce::Rectangle<float> cell (cx + 1.0f, ry + 1.0f, std::max (0.0f, s - 2.0f), std::max (0.0f, rh - 2.0f));
            // The selected step is tinted in every row, so the selection reads as one column.
            g.setColour (i == w.selectedStep ? palette.accent3.withAlpha (0.18f) : palette.surface);
            g.fillRect (cell);

            // Measured down from the inset top: value 1 reaches it and value 0 sits at ib, giving
            // an empty bar. The height below is clamped at zero for values outside 0..1.
            const float top = (1.0f - stepValue (w, row, i, values)) * ih + it;
            g.setColour (palette.*band.colour);
            g.fillRect (juce::Rectangle<float> (cx + 3.0f, top, std::max (0.0f, s - 6.0f), std::max (0.0f, ib - top)));

            if (playing && i == current)
            {
                g.setColour (palette.accent1);
                g.drawRect (cell, 2.0f);
            }
            if (row == 0)
            {
                // Above the plot, where no bar reaches: a full step's bar would cover a number inside its cell.
                g.setColour (palette.text);
                g.drawText (juce::String (i + 1), juce::Rectangle<float> (cx, r.getY() - 18.0f, s, 18.0f),
                            juce::Justification::centred, false);
            }
        }
    }
}

// Samples the contour at 769 evenly spaced times through contourValueAt, so curved segments draw
// as a fine polyline. It then dots points 0 to count-1; points stored past count are not drawn.
void paintContour (const ModulationWorkshop& w, juce::Graphics& g, juce::Rectangle<float> r, const tesk::Breakpoints& contour)
{
    const auto& palette = ui::activePalette;
    juce::Path path;
    for (int k = 0; k <= 768; ++k)
    {
        const float t = (float) k / 768.0f;
        const juce::Point<float> p (r.getX() + (float) k * r.getWidth() / 768.0f, valueY (r, tesk::contourValueAt (contour, t)));
        k == 0 ? path.startNewSubPath (p) : path.lineTo (p);
    }
    g.setColour (palette.accent4);
    g.strokePath (path, juce::PathStrokeType (2.0f));
    for (int i = 0; i < contour.count; ++i)
    {
        const auto& point = contour.points[(size_t) i];
        // If selectedPoint matches no index (for example -1 after the last point was erased),
        // every dot keeps the plain colour.
        g.setColour (i == w.selectedPoint ? palette.accent3 : palette.accent4);
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre ({ r.getX() + point.x * r.getWidth(), valueY (r, point.y) }));
    }
}

// Draws the 32 samples with a 33rd vertex at the right edge that repeats sample 0, showing the
// wrap back to the start. In one-shot mode (mode value above 2.5) it repeats sample 31 instead, so
// the end stays flat at the last value.
void paintDrawing (const ModulationWorkshop& w, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& palette = ui::activePalette;
    tesk::MotionShape values {};
    if (const auto published = w.processor.currentShape (w.source))
        values = *published;
    const bool oneShot = parameter (w, tesk::lfoModeParam (w.source)) > 2.5f;
    juce::Path path;
    g.setColour (palette.accent4);
    for (int j = 0; j <= 32; ++j)
    {
        const float v = j == 32 && oneShot ? values[31] : values[(size_t) (j % 32)];
        const juce::Point<float> p (r.getX() + (float) j * r.getWidth() / 32.0f, valueY (r, v));
        j == 0 ? path.startNewSubPath (p) : path.lineTo (p);
        g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (p));
    }
    g.strokePath (path, juce::PathStrokeType (2.0f));
    // This source's current output level is shown as a dot at the right edge, on the same bipolar
    // scale.
    const float level = w.processor.shapeLevels[w.source].load();
    g.setColour (palette.accent1);
    g.fillEllipse (r.getRight() - 7.0f, valueY (r, level) - 4.0f, 8.0f, 8.0f);
}

// The time axis covers attack + decay + a fixed 1-second sustain hold + release, stretched by
// 1.12. For example, a 0.5, d 0.5, rel 1 give a span of 3 * 1.12 = 3.36 s. Levels are unipolar: 0
// at the bottom, 1 at the top.
void paintEnvelope (const ModulationWorkshop& w, juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& palette = ui::activePalette;
    const int base = tesk::envelopeBaseOf (w.source), curves = tesk::curveBaseOf (w.source);
    const float a = parameter (w, base), d = parameter (w, base + 1), s = parameter (w, base + 2), rel = parameter (w, base + 3);
    const float c0 = parameter (w, curves), c1 = parameter (w, curves + 1), c2 = parameter (w, curves + 2);
    const float span = (a + d + 1.0f + rel) * 1.12f;
    const auto at = [&] (float time, float level)
    { return juce::Point<float> (r.getX() + time / span * r.getWidth(), r.getBottom() - level * r.getHeight()); };

    const auto loop = tesk::loopBaseOf (w.source);
    // The loop is drawn only when the source has a loop block (a negative base means none) and its
    // switch is above 0.5. Its start and end are fractions of attack + decay, placed on the same
    // span.
    if (loop >= 0 && parameter (w, loop) > 0.5f)
    {
        const float x1 = r.getX() + parameter (w, loop + 1) * (a + d) / span * r.getWidth();
        const float x2 = r.getX() + parameter (w, loop + 2) * (a + d) / span * r.getWidth();
        g.setColour (palette.accent3.withAlpha (0.15f));
        // The region is at least 1 pixel wide, so a loop with equal or reversed ends still shows.
        g.fillRect (juce::Rectangle<float> (x1, r.getY(), std::max (1.0f, x2 - x1), r.getHeight()));
        g.setColour (palette.accent3);
        g.drawVerticalLine ((int) x1, r.getY(), r.getBottom());
        g.drawVerticalLine ((int) x2, r.getY(), r.getBottom());
        g.setFont (juce::Font());
        g.drawText ("LOOP", juce::Rectangle<float> (x1, r.getY() + 24.0f, std::max (45.0f, x2 - x1), 20.0f), juce::Justification::centred, true);
    }

    juce::Path path;
    path.startNewSubPath (at (0.0f, 0.0f));
    for (int k = 1; k <= 64; ++k)
        path.lineTo (at ((float) k * a / 64.0f, tesk::curveShape ((float) k / 64.0f, c0)));
    for (int k = 1; k <= 64; ++k)
        path.lineTo (at (a + (float) k * d / 64.0f, tesk::curveShape (1.0f - (float) k / 64.0f, c1) * (1.0f - s) + s));
    // The flat sustain hold, one second long on the preview's axis.
    path.lineTo (at (a + d + 1.0f, s));
    for (int k = 1; k <= 64; ++k)
        path.lineTo (at (a + d + 1.0f + (float) k * rel / 64.0f, tesk::curveShape (1.0f - (float) k / 64.0f, c2) * s));

    const auto colour = w.source == tesk::amplitudeSource ? palette.accent1 : palette.accent3;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (2.5f));
    // The three handles are at the same positions that shapeEvent hit-tests on a press.
    for (const auto node : { at (a, 1.0f), at (a + d, s), at (a + d + 1.0f + rel, 0.0f) })
        g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (node));

    g.setColour (palette.dimText);
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain));
    g.drawText (juce::String (span, 2) + " s preview", r.withHeight (std::min (r.getHeight(), 20.0f)), juce::Justification::topRight, true);
}

// Where playback is, as a fraction of the plot: an LFO's or the sequence's phase, or an envelope's stage
// position placed on the preview's time scale.
float markerFraction (const ModulationWorkshop& w)
{
    // For LFOs and the sequencer this is already a 0..1 phase; for envelopes it is a stage
    // position converted below.
    float p = w.processor.motionPositions[w.source].load();
    if (tesk::isEnvelopeSource (w.source))
    {
        const int base = tesk::envelopeBaseOf (w.source);
        const float a = parameter (w, base), d = parameter (w, base + 1), rel = parameter (w, base + 3);
        // Positions up to 1 spread across attack + decay, positions from 3 spread across release
        // after the hold, and anything between is pinned mid-hold. With a 0.5, d 0.5, rel 1: p 0.5
        // gives 0.5 s, p 2 gives 1.5 s and p 3.5 gives 2.5 s.
        const float time = p <= 1.0f ? p * (a + d) : p >= 3.0f ? (p - 3.0f) * rel + a + d + 1.0f : a + d + 0.5f;
        // Divided by the same span as paintEnvelope, so the marker lines up with the drawn curve.
        p = time / ((a + d + 1.0f + rel) * 1.12f);
    }
    return std::clamp (p, 0.0f, 1.0f);
}
} // namespace

// Paints the background, frame and quarter grid lines, then one of three pictures chosen by
// source, then the playback marker on top while any voice is active.
void ModulationWorkshop::paintGraph (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    g.fillAll (palette.background);
    const auto area = plot();
    g.setColour (palette.outline);
    g.drawRect (area, 1.0f);
    for (const float f : { 0.25f, 0.5f, 0.75f })
        g.drawHorizontalLine ((int) (area.getY() + area.getHeight() * f), area.getX(), area.getRight());

    if (source == tesk::sequencerSource)
        paintSequencer (*this, g, area);
    else if (tesk::isLfoSource (source))
    {
        // The contour's enabled flag picks the picture with the same test graphEvent uses to pick
        // the editor, so a press edits what is drawn.
        const auto contour = processor.readBreakpoints (source);
        if (contour.enabled)
            paintContour (*this, g, area, contour);
        else
            paintDrawing (*this, g, area);
    }
    else
        paintEnvelope (*this, g, area);

    if (processor.activeVoices.load() > 0)
    {
        g.setColour (palette.accent1);
        g.drawVerticalLine ((int) (area.getX() + markerFraction (*this) * area.getWidth()), area.getY(), area.getBottom());
    }
}
