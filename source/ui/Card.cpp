#include "ui/Card.h"

#include "ui/Fonts.h"
#include "ui/Appearance.h"

namespace ui
{
void paintVeilAndCard (juce::Graphics& g, float veilAlpha, juce::Rectangle<float> card, juce::Rectangle<int> keepClear)
{
    {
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

void paintLines (juce::Graphics& g, std::initializer_list<CardLine> lines)
{
    for (const auto& line : lines)
    {
        g.setColour (line.colour);
        g.setFont (font (line.height, line.bold ? juce::Font::bold : juce::Font::plain));
        g.drawText (line.text, line.area, juce::Justification::centredLeft, true);
    }
}

HistoryKey historyKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (! mods.isCtrlDown())
        return HistoryKey::none;
    // With Control held the text character is a control code; the key code names the letter.
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    if (code == 'Y' || (code == 'Z' && mods.isShiftDown()))
        return HistoryKey::redo;
    return code == 'Z' ? HistoryKey::undo : HistoryKey::none;
}
} // namespace ui
