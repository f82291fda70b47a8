#pragma once

// How the kit fits a text into a rectangle, shared by the look that draws labels and buttons and by
// whoever needs to know beforehand whether a text will show whole (a tooltip for a cut title, say).
//
// The order is what reads best: one line at the font's own width when it fits; else the text wrapped at
// its spaces onto as many lines as the height holds, still at the font's own width; only then the
// framework's fitting, which narrows the glyphs (down to a minimum horizontal scale) and ends whatever
// still does not fit in an ellipsis.
//
// Threads: message thread (layouts are made while painting or laying out). Allocates; never call it from
// a poll that must not.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
/** The glyphs of a text laid out in an area by the order above. maximumLines below 1 counts as 1; a
    minimumHorizontalScale of 0 takes the framework's default (0.7), 1 never narrows. */
juce::GlyphArrangement layOutText (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                                   juce::Justification justification, int maximumLines, float minimumHorizontalScale);

/** Whether a layout of text shows every character of it that is not white space, in order (nothing was
    replaced by an ellipsis). */
bool showsWhole (const juce::GlyphArrangement& layout, const juce::String& text);

/** How many lines of its font a label's text area holds (at least one), as the framework counts them. */
int labelLines (const juce::Label& label);

/** A label's text laid out as the kit's look draws it, in the label's own coordinates. */
juce::GlyphArrangement layOutLabel (const juce::Label& label);

/** Whether the label shows its whole text at the font's own width (neither cut nor narrowed). */
bool labelShowsWholeText (const juce::Label& label);

/** What a label's tooltip should say: `otherwise` while the label shows its whole text at the font's own
    width; else the label's whole text first, then `otherwise` on a line of its own (when not empty). */
juce::String tooltipWhenCut (const juce::Label& label, const juce::String& otherwise);

/** The font made smaller, down to nine tenths of its height, until the text fits width at its own width
    (a caption a pixel or two too long for its fixed column); the font itself when the text fits or when
    even that would not do. */
juce::Font fittingFont (const juce::Font& font, const juce::String& text, float width);

/** Where a text button's text goes: the framework's indents, given up (down to 2 pixels a side) where a
    text would otherwise have to be narrowed. */
juce::Rectangle<int> buttonTextArea (const juce::TextButton& button, const juce::Font& font);
} // namespace ui
