#pragma once

// The look every full-canvas panel shares: a dark veil over the editor, a rounded card in the surface colour
// with an outline, and lines of text painted from a table.
//
// Threads: message thread (painting).

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui
{
/** Veils the whole component (except `keepClear`, where what lies below stays visible) and paints a card. */
void paintVeilAndCard (juce::Graphics&, float veilAlpha, juce::Rectangle<float> card,
                       juce::Rectangle<int> keepClear = {});

/** One line of a panel's fixed text, left-aligned in its area. */
struct CardLine
{
    const char* text;
    float height;
    bool bold;
    juce::Colour colour;
    juce::Rectangle<int> area;
};

void paintLines (juce::Graphics&, const std::vector<CardLine>& lines);

/** Where a line's glyphs fall: its area narrowed to the text's own width and to one line of its font. */
juce::Rectangle<float> inkArea (const CardLine&);

/** What a key does to an edit history: Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes. */
enum class HistoryKey
{
    none,
    undo,
    redo
};

HistoryKey historyKey (const juce::KeyPress&);
} // namespace ui
