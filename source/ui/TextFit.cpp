#include "ui/TextFit.h"

#include <algorithm>

namespace ui
{
namespace
{
constexpr int narrowestButtonIndent = 2;
constexpr float smallestFittingFactor = 0.9f;

/** The text broken at its spaces into lines no wider than width, as many as it takes; a word wider than
    width alone makes a line of its own. */
juce::StringArray wrapAtSpaces (const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray lines;
    juce::String line;
    for (const auto& word : juce::StringArray::fromTokens (text, " ", ""))
    {
        if (word.isEmpty())
            continue;
        const auto longer = line.isEmpty() ? word : line + " " + word;
        if (line.isNotEmpty() && font.getStringWidthFloat (longer) > width)
        {
            lines.add (line);
            line = word;
        }
        else
        {
            line = longer;
        }
    }
    if (line.isNotEmpty())
        lines.add (line);
    return lines;
}

bool allFit (const juce::StringArray& lines, const juce::Font& font, float width)
{
    return std::all_of (lines.begin(), lines.end(),
                        [&] (const juce::String& line) { return font.getStringWidthFloat (line) <= width; });
}

/** Lines one under another, centred as a block as the justification asks; a line too wide ends in an
    ellipsis. */
juce::GlyphArrangement stackLines (const juce::StringArray& lines, const juce::Font& font, juce::Rectangle<float> area,
                                   juce::Justification justification)
{
    const float lineHeight = font.getHeight();
    const float spare = area.getHeight() - lineHeight * (float) lines.size();
    float top = area.getY();
    if (justification.testFlags (juce::Justification::verticallyCentred))
        top += spare / 2.0f;
    else if (justification.testFlags (juce::Justification::bottom))
        top += spare;

    juce::GlyphArrangement glyphs;
    for (int i = 0; i < lines.size(); ++i)
        glyphs.addFittedText (font, lines[i], area.getX(), top + lineHeight * (float) i, area.getWidth(), lineHeight,
                              juce::Justification (justification.getOnlyHorizontalFlags()
                                                   | juce::Justification::verticallyCentred),
                              1, 1.0f);
    return glyphs;
}
} // namespace

juce::GlyphArrangement layOutText (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area,
                                   juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    juce::GlyphArrangement glyphs;
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || area.isEmpty())
        return glyphs;
    maximumLines = juce::jmax (1, maximumLines);

    // Broken lines are the text's own: the framework keeps them, fitting nothing.
    if (trimmed.containsAnyOf ("\r\n"))
    {
        glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification,
                              maximumLines, minimumHorizontalScale);
        return glyphs;
    }
    auto lines = wrapAtSpaces (trimmed, font, area.getWidth());
    if (lines.size() <= maximumLines && allFit (lines, font, area.getWidth()))
        return stackLines (lines, font, area, justification);

    glyphs.addFittedText (font, trimmed, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification,
                          maximumLines, minimumHorizontalScale);
    if (showsWhole (glyphs, trimmed))
        return glyphs;
    // Cut either way: whole words at the font's own width on every line but the last, which ends in an
    // ellipsis, read better than the framework's lines broken inside a word.
    if (lines.size() > maximumLines)
    {
        lines.set (maximumLines - 1, lines.joinIntoString (" ", maximumLines - 1));
        lines.removeRange (maximumLines, lines.size());
    }
    return stackLines (lines, font, area, justification);
}

bool showsWhole (const juce::GlyphArrangement& layout, const juce::String& text)
{
    juce::String shown;
    for (const auto& glyph : layout)
        if (! glyph.isWhitespace())
            shown += juce::String::charToString (glyph.getCharacter());
    return shown == text.removeCharacters (" \t\r\n");
}

int labelLines (const juce::Label& label)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    return juce::jmax (1, (int) ((float) area.getHeight() / label.getFont().getHeight()));
}

namespace
{
juce::GlyphArrangement layOutLabel (const juce::Label& label, float minimumHorizontalScale)
{
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    return layOutText (label.getText(), label.getFont(), area.toFloat(), label.getJustificationType(),
                       labelLines (label), minimumHorizontalScale);
}
} // namespace

juce::GlyphArrangement layOutLabel (const juce::Label& label)
{
    return layOutLabel (label, label.getMinimumHorizontalScale());
}

bool labelShowsWholeText (const juce::Label& label)
{
    return showsWhole (layOutLabel (label, 1.0f), label.getText());
}

juce::String tooltipWhenCut (const juce::Label& label, const juce::String& otherwise)
{
    if (labelShowsWholeText (label))
        return otherwise;
    return otherwise.isEmpty() ? label.getText() : label.getText() + "\n" + otherwise;
}

juce::Font fittingFont (const juce::Font& font, const juce::String& text, float width)
{
    const float needed = font.getStringWidthFloat (text);
    if (needed <= width || needed <= 0.0f)
        return font;
    const float factor = width / needed;
    if (factor < smallestFittingFactor)
        return font;
    // Widths follow the height in proportion, give or take the hinting of a size: a hair smaller is safe.
    return font.withHeight (font.getHeight() * factor * 0.999f);
}

juce::Rectangle<int> buttonTextArea (const juce::TextButton& button, const juce::Font& font)
{
    const int width = button.getWidth(), height = button.getHeight();
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (height, width) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    int left = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    int right = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

    // Each pixel the text lacks comes off the wider indent first, so the text stays centred.
    int missing = (int) std::ceil (font.getStringWidthFloat (button.getButtonText())) - (width - left - right);
    for (; missing > 0 && juce::jmax (left, right) > narrowestButtonIndent; --missing)
        (left >= right ? left : right) -= 1;
    return { left, yIndent, juce::jmax (0, width - left - right), height - 2 * yIndent };
}
} // namespace ui
