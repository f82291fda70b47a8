/*
 * Paints one envelope as a filled contour. Attack, decay, a flat sustain of sustainSeconds and
 * release are spread across the width in proportion to their times. Each curved stage is traced
 * with pointsPerStage straight segments. Values are read from the processor's atomics on every
 * paint, and the curve parameters are found from firstParameter. A theme change moves the accent
 * to the same palette role.
 */
#include "ui/EnvelopeView.h"

#include "processor/Processor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float sustainSeconds = 0.4f; // how long the drawing lets the sustain stage last
constexpr int pointsPerStage = 32;
constexpr float boxCorner = 5.0f;
constexpr float fillAlpha = 0.08f;
constexpr float strokeWidth = 1.6f;
constexpr float dotSize = 4.0f;
constexpr float levelBarAlpha = 0.5f;

// The curve parameters (attack, decay, release) of the envelope whose attack parameter is given.
int firstCurveParameter (int firstParameter)
{
    // The amplitude envelope and modulation envelope 1 have their own curve parameters, and any
    // other first parameter falls to 276.
    if (firstParameter == EnvelopeView::amplitudeEnvelope)
        return 279;
    return firstParameter == EnvelopeView::modulationEnvelope1 ? 273 : 276;
}

// Curve -1 bends a rise to e^(1/4), 0 keeps it straight, 1 bends it to e^4.
float shaped (float e, float curve)
{
    e = std::clamp (e, 0.0f, 1.0f);
    // The exponent is 2^(2·curve): curve 1 gives exponent 4, so e = 0.5 maps to 0.0625, and curve
    // -1 gives exponent 0.25.
    return curve != 0.0f ? std::pow (e, std::exp2 (2.0f * curve)) : e;
}
} // namespace

EnvelopeView::EnvelopeView (TeskProcessor& p, int first, juce::Colour colour)
    : processor (p), firstParameter (first), accent (colour)
{
}

EnvelopeView::~EnvelopeView() = default;

void EnvelopeView::themeChanged (int oldKey)
{
    accent = ui::remap (accent, oldKey);
}

void EnvelopeView::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (4.0f);
    g.setColour (ui::activePalette.background);
    g.fillRoundedRectangle (box, boxCorner);

    const float left = box.getX() + 9.0f;
    const float top = box.getY() + 8.0f;
    // Sizes are clamped at zero, so a very small component draws a degenerate contour rather than
    // a negative one.
    const float width = std::max (box.getWidth() - 18.0f, 0.0f);
    const float height = std::max (box.getHeight() - 16.0f, 0.0f);
    const float bottom = top + height;

    const auto value = [this] (int parameter) { return processor.parameterValues[(size_t) parameter]->load(); };
    const float attack = value (firstParameter);
    const float decay = value (firstParameter + 1);
    const float sustain = value (firstParameter + 2);
    const float release = value (firstParameter + 3);
    const int curves = firstCurveParameter (firstParameter);
    const float attackCurve = value (curves);
    const float decayCurve = value (curves + 1);
    const float releaseCurve = value (curves + 2);

    // sustainSeconds keeps the total above zero even when every time is zero. Example: attack 0.1,
    // decay 0.3 and release 0.2 give a total of 1.0. On a width of 200, attack ends 20 in, decay
    // ends at 80 and sustain ends at 160.
    const float total = attack + decay + release + sustainSeconds;
    const float xA = left + width * attack / total;
    const float xD = xA + width * decay / total;
    const float xS = xD + width * sustainSeconds / total;
    const float yS = bottom - sustain * height;

    juce::Path contour;
    contour.startNewSubPath (left, bottom);
    for (int i = 1; i <= pointsPerStage; ++i)
    {
        const float u = (float) i / pointsPerStage;
        // Attack rises from the bottom to the full height.
        contour.lineTo (left + u * (xA - left), bottom - shaped (u, attackCurve) * height);
    }
    for (int i = 1; i <= pointsPerStage; ++i)
    {
        const float u = (float) i / pointsPerStage;
        const float e = shaped (1.0f - u, decayCurve);
        // Decay falls from the top to the sustain level as e goes from 1 to 0.
        contour.lineTo (xA + u * (xD - xA), bottom - (sustain + e * (1.0f - sustain)) * height);
    }
    // This is a straight sustain segment at the sustain level.
    contour.lineTo (xS, yS);
    for (int i = 1; i <= pointsPerStage; ++i)
    {
        const float u = (float) i / pointsPerStage;
        // Release falls from the sustain level to zero and ends at the right edge.
        contour.lineTo (xS + u * (left + width - xS), bottom - shaped (1.0f - u, releaseCurve) * sustain * height);
    }

    // The contour ends on the bottom line, so closing it runs along the bottom back to the start
    // and encloses the fill.
    auto area = contour;
    area.closeSubPath();
    g.setColour (accent.withAlpha (fillAlpha));
    g.fillPath (area);
    g.setColour (accent);
    g.strokePath (contour, juce::PathStrokeType (strokeWidth));

    // Dots mark the attack peak, the end of decay and the end of sustain.
    for (const auto centre : { juce::Point<float> (xA, top), { xD, yS }, { xS, yS } })
        g.fillEllipse (juce::Rectangle<float> (dotSize, dotSize).withCentre (centre));

    if (firstParameter == modulationEnvelope1 || firstParameter == modulationEnvelope2)
    {
        const float level = processor.envelopeLevels[firstParameter == modulationEnvelope1 ? 0 : 1].load();
        g.setColour (accent.withAlpha (levelBarAlpha));
        // The level is clamped to 0 to 1 and drawn as a 2-pixel bar 3 pixels above the bottom
        // edge.
        g.fillRect (left, (float) getHeight() - 3.0f, width * std::clamp (level, 0.0f, 1.0f), 2.0f);
    }
}
