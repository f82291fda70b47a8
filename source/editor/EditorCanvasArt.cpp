// The static art of the design canvas, drawn under every control.

#include "editor/Editor.h"

#include "ui/Card.h"
#include "ui/Fonts.h"

namespace
{
using Area = juce::Rectangle<int>;

// paintCanvas draws into these rectangles and canvasTextAreas reports them, so moving one also
// moves where wire badges keep clear.
const Area countLine { 19, 249, 180, 14 };
// These rectangles are in the order of a page's route jacks in placeCables: left column top and
// bottom, then right. Each sits 10 pixels left of and 4 below its jack, such as (234, 745) for the
// jack at (244, 741).
const Area routeNumbers[] { { 234, 745, 12, 18 }, { 234, 793, 12, 18 }, { 798, 745, 12, 18 }, { 798, 793, 12, 18 } };

void text (juce::Graphics& g, const juce::String& s, Area area, float height, bool bold, juce::Colour colour,
           juce::Justification justification = juce::Justification::centredLeft)
{
    g.setColour (colour);
    g.setFont (ui::font (height, bold ? juce::Font::bold : juce::Font::plain));
    // The final true lets drawText shorten text that does not fit its area.
    g.drawText (s, area, justification, true);
}

void card (juce::Graphics& g, Area area)
{
    const auto& p = ui::activePalette;
    g.setColour (p.surface);
    g.fillRoundedRectangle (area.toFloat(), 9.0f);
    g.setColour (p.outline);
    // Inset by half a pixel so the 1-pixel outline falls on whole pixels inside the fill.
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
    // Four chevrons 5 pixels apart, each a 10-pixel-wide point stroked at 1.5.
    for (const float x : { 19.0f, 24.0f, 29.0f, 34.0f })
    {
        juce::Path chevron;
        chevron.startNewSubPath (x, 21.0f);
        chevron.lineTo (x + 10.0f, 39.0f);
        chevron.lineTo (x, 49.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.5f));
    }

    ui::paintLines (g, canvasLines());
    // The count of browser rows on view over the count of all presets.
    text (g, juce::String ((int) visibleRows.size()) + " / " + juce::String ((int) presets.size()) + " PRESETS",
          countLine, 9.0f, true, p.dimText);

    card (g, { 230, 76, 561, 282 });
    card (g, { 803, 76, 561, 282 });
    card (g, { 230, 370, 1134, 100 });
    g.setColour (p.outline);
    g.drawVerticalLine (817, 388.0f, 452.0f);
    g.drawVerticalLine (1205, 388.0f, 452.0f);

    card (g, { 230, 482, 350, 192 });
    card (g, { 592, 482, 350, 192 });
    card (g, { 954, 482, 410, 192 });
    card (g, { 230, 686, 1134, 148 });
    ui::paintLines (g, headingLines());

    // Labels follow the selected route page: page 2 numbers its rows 9 to 12.
    const int first = 4 * selectedRoutePage;
    for (int j = 0; j < 4; ++j)
        text (g, juce::String (first + j + 1), routeNumbers[j], 10.0f, true, p.accent4, juce::Justification::centred);
}

// The left column's fixed lines, drawn before the panels.
std::vector<ui::CardLine> TeskEditor::canvasLines() const
{
    const auto& p = ui::activePalette;
    return {
        { "VINTREL", 18.0f, true, p.text, { 53, 18, 157, 26 } },
        { "WAVEFORM INSTRUMENT", 8.0f, true, p.dimText, { 54, 43, 151, 13 } },
        { "SOUND LIBRARY", 11.0f, true, p.dimText, { 18, 77, 180, 17 } },
        { "IMPORT FRAME SIZE", 9.0f, true, p.dimText, { 18, 863, 180, 18 } },
    };
}

// The panels' headings, drawn on the panels; the interaction panel's follow its toggle.
std::vector<ui::CardLine> TeskEditor::headingLines() const
{
    const auto& p = ui::activePalette;
    std::vector<ui::CardLine> lines {
        { "OSCILLATOR", 10.0f, true, p.dimText, { 248, 86, 91, 22 } },
        { "A", 18.0f, true, p.accent1, { 340, 85, 26, 23 } },
        { interactionsOpen ? "EXTRA SOURCE > A / B" : "MODULATOR  >  CARRIER", 10.0f, true, p.dimText, { 248, 386, 200, 18 } },
        { "AMP ENVELOPE", 11.0f, true, p.accent1, { 248, 491, 200, 23 } },
        { "MODULATION", 11.0f, true, p.text, { 248, 695, 160, 22 } },
    };
    // The SOURCES heading is added only while interactionsOpen is off.
    if (! interactionsOpen)
        lines.push_back ({ "SOURCES", 8.0f, true, p.dimText, { 840, 448, 175, 14 } });
    for (const int x : { 272, 836 })
        lines.push_back ({ "SOURCE", 9.0f, false, p.dimText, { x, 720, 120, 13 } });
    for (const int x : { 414, 978 })
        lines.push_back ({ "DESTINATION", 9.0f, false, p.dimText, { x, 720, 170, 13 } });
    for (const int x : { 610, 1174 })
        lines.push_back ({ "AMOUNT", 9.0f, false, p.dimText, { x, 720, 150, 13 } });
    return lines;
}

std::vector<juce::Rectangle<float>> TeskEditor::canvasTextAreas() const
{
    std::vector<juce::Rectangle<float>> areas;
    // Must cover every text paintCanvas draws; any text left out here can end up under a wire
    // badge.
    for (const auto& lines : { canvasLines(), headingLines() })
        for (const auto& line : lines)
            areas.push_back (ui::inkArea (line));
    areas.push_back (countLine.toFloat());
    for (const auto& number : routeNumbers)
        areas.push_back (number.toFloat());
    return areas;
}
