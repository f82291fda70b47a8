// The static art of the design canvas, drawn under every control.

#include "editor/Editor.h"

#include "ui/Fonts.h"

namespace
{
using Area = juce::Rectangle<int>;

void text (juce::Graphics& g, const juce::String& s, Area area, float height, bool bold, juce::Colour colour,
           juce::Justification justification = juce::Justification::centredLeft)
{
    g.setColour (colour);
    g.setFont (ui::font (height, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (s, area, justification, true);
}

void card (juce::Graphics& g, Area area)
{
    const auto& p = ui::activePalette;
    g.setColour (p.surface);
    g.fillRoundedRectangle (area.toFloat(), 9.0f);
    g.setColour (p.outline);
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 9.0f, 1.0f);
}
} // namespace

void TeskEditor::paintCanvas (juce::Graphics& g)
{
    const auto& p = ui::activePalette;
    g.fillAll (p.background);
    g.setColour (p.panel);
    g.fillRect (0, 0, 216, 940);
    g.setColour (p.outline);
    g.drawVerticalLine (215, 0.0f, 940.0f);
    g.drawHorizontalLine (64, 0.0f, 1380.0f);

    g.setColour (p.accent1);
    for (const float x : { 19.0f, 24.0f, 29.0f, 34.0f })
    {
        juce::Path chevron;
        chevron.startNewSubPath (x, 21.0f);
        chevron.lineTo (x + 10.0f, 39.0f);
        chevron.lineTo (x, 49.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.5f));
    }

    text (g, "VINTREL", { 53, 18, 157, 26 }, 18.0f, true, p.text);
    text (g, "WAVEFORM INSTRUMENT", { 54, 43, 151, 13 }, 8.0f, true, p.dimText);
    text (g, "SOUND LIBRARY", { 18, 77, 180, 17 }, 11.0f, true, p.dimText);
    text (g, juce::String ((int) visibleRows.size()) + " / " + juce::String ((int) presets.size()) + " PRESETS",
          { 19, 249, 180, 14 }, 9.0f, true, p.dimText);
    text (g, "IMPORT FRAME SIZE", { 18, 863, 180, 18 }, 9.0f, true, p.dimText);

    card (g, { 230, 76, 561, 282 });
    card (g, { 803, 76, 561, 282 });
    text (g, "OSCILLATOR", { 248, 86, 91, 22 }, 10.0f, true, p.dimText);
    text (g, "A", { 340, 85, 26, 23 }, 18.0f, true, p.accent1);

    card (g, { 230, 370, 1134, 100 });
    text (g, interactionsOpen ? "EXTRA SOURCE > A / B" : "MODULATOR  >  CARRIER", { 248, 386, 200, 18 }, 10.0f, true,
          p.dimText);
    g.setColour (p.outline);
    g.drawVerticalLine (817, 388.0f, 452.0f);
    g.drawVerticalLine (1205, 388.0f, 452.0f);
    if (! interactionsOpen)
        text (g, "SOURCES", { 840, 448, 175, 14 }, 8.0f, true, p.dimText);

    card (g, { 230, 482, 350, 192 });
    card (g, { 592, 482, 350, 192 });
    card (g, { 954, 482, 410, 192 });
    text (g, "AMP ENVELOPE", { 248, 491, 200, 23 }, 11.0f, true, p.accent1);

    card (g, { 230, 686, 1134, 148 });
    text (g, "MODULATION", { 248, 695, 160, 22 }, 11.0f, true, p.text);
    for (const int x : { 272, 836 })
        text (g, "SOURCE", { x, 720, 120, 13 }, 9.0f, false, p.dimText);
    for (const int x : { 414, 978 })
        text (g, "DESTINATION", { x, 720, 170, 13 }, 9.0f, false, p.dimText);
    for (const int x : { 610, 1174 })
        text (g, "AMOUNT", { x, 720, 150, 13 }, 9.0f, false, p.dimText);

    const int first = 4 * selectedRoutePage;
    const Area numbers[] { { 234, 745, 12, 18 }, { 234, 793, 12, 18 }, { 798, 745, 12, 18 }, { 798, 793, 12, 18 } };
    for (int j = 0; j < 4; ++j)
        text (g, juce::String (first + j + 1), numbers[j], 10.0f, true, p.accent4, juce::Justification::centred);
}
