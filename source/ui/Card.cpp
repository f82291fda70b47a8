/*
 * Draws the look that panels share and reads history keys. paintVeilAndCard darkens the whole
 * component except keepClear, then fills and outlines a card with 9-pixel corners in the active
 * palette's colours. paintLines and inkArea use the same font for a CardLine, so a measured ink
 * box matches the drawn text. historyKey turns a key press into undo, redo or nothing.
 */
#include "ui/Card.h"

#include "ui/Fonts.h"
#include "ui/Appearance.h"

namespace ui
{
void paintVeilAndCard (juce::Graphics& g, float veilAlpha, juce::Rectangle<float> card, juce::Rectangle<int> keepClear)
{
    {
        // The saved state restores the clip when this block ends, so the excluded region spares
        // only the veil and never the card.
        juce::Graphics::ScopedSaveState state (g);
        if (! keepClear.isEmpty())
            g.excludeClipRegion (keepClear);
        g.fillAll (juce::Colours::black.withAlpha (veilAlpha));
    }
    g.setColour (activePalette.surface);
    g.fillRoundedRectangle (card, 9.0f);
    g.setColour (activePalette.outline);
    // On the pixel centres, so the one-pixel outline stays sharp.
    g.drawRoundedRectangle (card.reduced (0.5f), 9.0f, 1.0f);
}

namespace
{
juce::Font lineFont (const CardLine& line)
{
    return font (line.height, line.bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace

void paintLines (juce::Graphics& g, const std::vector<CardLine>& lines)
{
    for (const auto& line : lines)
    {
        g.setColour (line.colour);
        g.setFont (lineFont (line));
        g.drawText (line.text, line.area, juce::Justification::centredLeft, true);
    }
}

juce::Rectangle<float> inkArea (const CardLine& line)
{
    // Example: an area 30 high with a 14-pixel font gives a box 14 high whose top is the area's
    // centre minus 7, as wide as the text but never wider than the area.
    const auto f = lineFont (line);
    const auto area = line.area.toFloat();
    const float height = juce::jmin (area.getHeight(), f.getHeight());
    return { area.getX(), area.getCentreY() - height / 2.0f,
             juce::jmin (area.getWidth(), f.getStringWidthFloat (line.text)), height };
}

HistoryKey historyKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Without Control every key is none. Alt and other modifiers are not checked, so Ctrl+Alt+Z
    // still undoes.
    if (! mods.isCtrlDown())
        return HistoryKey::none;
    // With Control held the text character is a control code; the key code names the letter.
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    // Ctrl+Y redoes with or without Shift, and Z redoes only when Shift is also held.
    if (code == 'Y' || (code == 'Z' && mods.isShiftDown()))
        return HistoryKey::redo;
    return code == 'Z' ? HistoryKey::undo : HistoryKey::none;
}
} // namespace ui
