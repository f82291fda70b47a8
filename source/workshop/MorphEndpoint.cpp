/*
 * Holds one endpoint wave as 1024 samples and lets the mouse redraw it. drawIndex ties the
 * handlers together: mouseDown starts a stroke only for the left button, each drawAt writes the
 * sample under the pointer and bridges any skipped samples, and mouseUp ends the stroke. At that
 * point the wave is canonicalised and reported. loadShape fills the samples from a built-in shape
 * and takes the same canonicalise-and-report path. paint draws the samples with the same vertical
 * scale drawAt reads, so a stroke lands under the pointer.
 */
#include "workshop/MorphEndpoint.h"

#include <algorithm>
#include <cmath>

#include "library/BuiltInShapes.h"
#include "ui/Appearance.h"

namespace
{
constexpr float inset = 10.0f;
// Values of +1 and -1 sit 48% of the height above and below the middle, leaving a small margin
// inside the drawing area.
constexpr float heightShare = 0.48f; // of the drawing area's height, for a value of 1
} // namespace

MorphEndpoint::~MorphEndpoint() = default;

juce::Rectangle<float> MorphEndpoint::drawingArea() const
{
    // Clamped at zero, so a component narrower than the insets yields an empty area instead of a
    // negative one.
    return { inset, inset, std::max (0.0f, (float) getWidth() - 2 * inset),
             std::max (0.0f, (float) getHeight() - 2 * inset) };
}

void MorphEndpoint::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    // Resetting first keeps a new stroke from being joined to where the previous one ended.
    drawIndex = -1;
    drawAt (e);
}

void MorphEndpoint::mouseDrag (const juce::MouseEvent& e)
{
    // After a non-left press drawIndex is still -1 from the last mouseUp, so such drags draw
    // nothing.
    if (e.mods.isLeftButtonDown() && drawIndex >= 0)
        drawAt (e);
}

void MorphEndpoint::mouseUp (const juce::MouseEvent&)
{
    // A release without a stroke neither canonicalises nor reports a change.
    if (drawIndex < 0)
        return;
    drawIndex = -1;
    canonicalise();
    repaint();
    if (onChange)
        onChange();
}

void MorphEndpoint::drawAt (const juce::MouseEvent& e)
{
    const auto area = drawingArea();
    const float mid = area.getY() + area.getHeight() / 2.0f;
    // Fraction of the width from the left edge. The divisor of at least 1 avoids dividing by zero
    // when the area is empty.
    const double u = (double) (e.position.x - area.getX()) / std::max ((double) area.getWidth(), 1.0);
    // Example: in a 400-pixel-wide area, x = 200 gives u = 0.5 and 511.5, which rounds to index
    // 512. Points left or right of the area clamp to 0 or 1023.
    const int i = (int) std::clamp (std::round (u * (size - 1)), 0.0, (double) (size - 1)); // half away from zero
    // Upward is positive. With an area 100 pixels high, a pointer 24 pixels above the middle gives
    // 24 / 48 = 0.5; farther out clamps to ±1.
    const float v = std::clamp ((mid - e.position.y) / std::max (heightShare * area.getHeight(), 1.0f), -1.0f, 1.0f);

    // A fast stroke skips samples: join them to the last one drawn so the wave has no gaps.
    if (drawIndex >= 0 && drawIndex != i)
    {
        const int from = std::min (drawIndex, i), to = std::max (drawIndex, i);
        for (int k = from; k <= to; ++k)
        {
            // t runs from 0 at the previous index to 1 at the new one, in either direction.
            // Example: previous index 10 at 0.0 and new index 14 at 1.0 give index 12 the value
            // 0.5. The division is by a non-zero count because the two indices differ.
            const float t = (float) (k - drawIndex) / (float) (i - drawIndex);
            samples[(size_t) k] = drawValue + (v - drawValue) * t;
        }
    }
    samples[(size_t) i] = v;
    drawIndex = i;
    drawValue = v;
    repaint();
}

void MorphEndpoint::canonicalise()
{
    double mean = 0.0;
    // Mean accumulated in double precision.
    for (float s : samples)
        mean += (double) s * (1.0 / size);
    float peak = 0.0f;
    for (auto& s : samples)
    {
        s = (float) ((double) s - mean);
        peak = std::max (peak, std::abs (s));
    }
    // A divisor of at least 1 only ever scales down: a peak of 2 halves every sample, a peak of
    // 0.5 keeps its level, and an all-zero wave stays zero.
    const float divisor = std::max (1.0f, peak);
    for (auto& s : samples)
        s /= divisor;
}

void MorphEndpoint::loadShape (int shape)
{
    // Out-of-range shapes leave the samples untouched and report nothing.
    if (shape < 0 || shape >= tesk::numBuiltInShapes)
        return;
    for (int i = 0; i < size; ++i)
        samples[(size_t) i] = tesk::waveShapes (shape, (double) i / size);
    canonicalise();
    repaint();
    if (onChange)
        onChange();
}

void MorphEndpoint::paint (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    g.setColour (palette.background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    const auto area = drawingArea();
    const float mid = area.getY() + area.getHeight() / 2.0f;
    g.setColour (palette.outline);
    g.drawHorizontalLine ((int) mid, area.getX(), area.getRight());

    juce::Path wave;
    for (int i = 0; i < size; ++i)
    {
        // Index 0 sits on the left edge and 1023 on the right. The vertical scale is the one
        // drawAt inverts.
        const juce::Point<float> p { area.getX() + (float) i * area.getWidth() / (size - 1),
                                     mid - samples[(size_t) i] * heightShare * area.getHeight() };
        if (i == 0)
            wave.startNewSubPath (p);
        else
            wave.lineTo (p);
    }
    g.setColour (palette.accent1);
    g.strokePath (wave, juce::PathStrokeType (1.6f));
}
