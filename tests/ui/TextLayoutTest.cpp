// How the kit fits text: one line, else wrapped whole words at the font's own width, else the framework's
// narrowing, else cut with an ellipsis after whole words; buttons give up indent before they narrow a text;
// a caption too long for its column by a hair is set a little smaller. Pixels show what the look draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/Fonts.h"
#include "ui/Look.h"
#include "ui/TextFit.h"

namespace
{
int linesOf (const juce::GlyphArrangement& layout)
{
    std::set<float> baselines;
    for (const auto& g : layout)
        baselines.insert (g.getBaselineY());
    return (int) baselines.size();
}

juce::String firstLine (const juce::GlyphArrangement& layout)
{
    juce::String line;
    for (const auto& g : layout)
        if (g.getBaselineY() == layout.begin()->getBaselineY())
            line += juce::String::charToString (g.getCharacter());
    return line.trim();
}

bool endsInEllipsis (const juce::GlyphArrangement& layout)
{
    const int n = layout.getNumGlyphs();
    return n > 3 && std::all_of (layout.end() - 3, layout.end(), [] (const auto& g) { return g.getCharacter() == '.'; });
}

/** Widest right edge less leftmost left edge of a layout's glyphs: narrower than the font's own width when
    the framework narrowed them. */
float drawnWidth (const juce::GlyphArrangement& layout)
{
    return layout.getBoundingBox (0, -1, false).getWidth();
}

/** The columns an image's pixels of a colour span, or an empty range. */
juce::Range<int> inkColumns (const tesk::test::PixelReader& pixels, juce::Colour colour)
{
    int first = -1, last = -1;
    for (int x = 0; x < pixels.width(); ++x)
        if (pixels.countNear ({ x, 0, 1, pixels.height() }, colour, 40) > 0)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}
} // namespace

TEST (TextLayout, OneLineThenWholeWordsThenNarrowedThenCut)
{
    const auto font = ui::font (11.0f);
    const juce::Rectangle<float> line (0.0f, 0.0f, 155.0f, 23.0f); // the status line's text area: two lines
    struct Case
    {
        const char* what;
        juce::String text;
        int lines;
        bool whole, narrowed, ellipsis;
    };
    const Case cases[] {
        { "fits one line", "Patch loaded.", 1, true, false, false },
        { "wraps, not narrowed", "Draw a waveform. Shape it. Make it move.", 2, true, false, false },
        { "two lines at its own width fall short: narrowed", "Oscillator removed. + restores the first available slot with its settings.", 2, true, true, false },
        { "far too long: whole words, then an ellipsis",
          "Four-register organ lead with velocity-controlled octave and restrained high keys. Macro 1 adds drawbar brightness.",
          2, false, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto layout = ui::layOutText (c.text, font, line, juce::Justification::centredLeft, 2, 0.0f);
        EXPECT_EQ (linesOf (layout), c.lines);
        EXPECT_EQ (ui::showsWhole (layout, c.text), c.whole);
        EXPECT_EQ (ui::showsWhole (ui::layOutText (c.text, font, line, juce::Justification::centredLeft, 2, 1.0f), c.text),
                   c.whole && ! c.narrowed);
        EXPECT_EQ (endsInEllipsis (layout), c.ellipsis);
        EXPECT_LE (drawnWidth (layout), line.getWidth() + 0.5f);
        if (c.ellipsis)
            EXPECT_TRUE (c.text.startsWith (firstLine (layout) + " ")) << "the first line ends with a whole word";
    }

    // One line only: a too long text is cut at the font's own width, never narrowed.
    const auto single = ui::layOutText ("Warm evolving pad for the long winter evenings", ui::font (22.0f, juce::Font::bold),
                                        { 0.0f, 0.0f, 230.0f, 30.0f }, juce::Justification::centredLeft, 1, 1.0f);
    EXPECT_EQ (linesOf (single), 1);
    EXPECT_TRUE (endsInEllipsis (single));
    EXPECT_TRUE (ui::layOutText ({}, font, line, juce::Justification::centredLeft, 2, 0.0f).getNumGlyphs() == 0);
}

TEST (TextLayout, ACaptionAHairTooLongIsSetALittleSmaller)
{
    const auto bold = ui::font (11.0f, juce::Font::bold);
    const juce::String caption ("LOOP / ATTACK + DECAY");
    const float needed = bold.getStringWidthFloat (caption);
    struct Case
    {
        float width;
        bool smaller;
    };
    for (const auto c : { Case { needed + 1.0f, false }, Case { needed * 0.96f, true }, Case { needed * 0.8f, false } })
    {
        SCOPED_TRACE (c.width);
        const auto fitted = ui::fittingFont (bold, caption, c.width);
        EXPECT_EQ (fitted.getHeight() < bold.getHeight(), c.smaller);
        EXPECT_EQ (fitted.isBold(), true);
        if (c.smaller)
            EXPECT_LE (fitted.getStringWidthFloat (caption), c.width);
    }
}

// "Morph..." in its 61-pixel button and "+" in its 22-pixel one keep their own width; the framework's
// indents would narrow them by a few per cent.
TEST (TextLayout, ButtonsGiveUpIndentBeforeTheyNarrowTheirText)
{
    ui::Look look;
    struct Case
    {
        const char* text;
        int width;
    };
    for (const auto c : { Case { "Morph...", 61 }, Case { "+", 22 }, Case { "Expand", 64 }, Case { "Hide wiring", 98 } })
    {
        SCOPED_TRACE (c.text);
        juce::TextButton narrow (c.text), wide (c.text);
        for (auto* b : { &narrow, &wide })
            b->setLookAndFeel (&look);
        narrow.setSize (c.width, 24);
        wide.setSize (300, 24);
        const auto font = look.getTextButtonFont (narrow, 24);
        EXPECT_GE ((float) ui::buttonTextArea (narrow, font).getWidth(), font.getStringWidthFloat (c.text));

        const auto text = ui::activePalette.text;
        const auto own = inkColumns (tesk::test::PixelReader (tesk::test::paintComponent (wide)), text);
        const auto drawn = inkColumns (tesk::test::PixelReader (tesk::test::paintComponent (narrow)), text);
        ASSERT_FALSE (own.isEmpty());
        EXPECT_NEAR (drawn.getLength(), own.getLength(), 1) << "drawn at its own width";
        EXPECT_NEAR (drawn.getStart() + drawn.getLength() / 2.0, c.width / 2.0, 1.5) << "centred";
        for (auto* b : { &narrow, &wide })
            b->setLookAndFeel (nullptr);
    }
}

// A label with room for two lines wraps a sentence too long for one at the font's own width; the look
// draws exactly that layout.
TEST (TextLayout, ALabelOfTwoLinesWrapsBeforeItNarrows)
{
    ui::Look look;
    juce::Label label;
    label.setLookAndFeel (&look);
    label.setFont (ui::font (11.0f));
    label.setBorderSize ({ 1, 0, 1, 0 });
    label.setBounds (0, 0, 155, 25);
    label.setText ("Invalid user preset. Current sound retained.", juce::dontSendNotification);
    EXPECT_EQ (ui::labelLines (label), 2);
    EXPECT_TRUE (ui::labelShowsWholeText (label));

    tesk::test::PixelReader pixels (tesk::test::paintComponent (label));
    const auto colour = label.findColour (juce::Label::textColourId);
    EXPECT_GT (pixels.countNear ({ 0, 1, 155, 11 }, colour, 60), 20) << "first line";
    EXPECT_GT (pixels.countNear ({ 0, 13, 155, 11 }, colour, 60), 20) << "second line";
    const auto ink = inkColumns (pixels, colour);
    const auto layout = ui::layOutLabel (label).getBoundingBox (0, -1, false);
    EXPECT_NEAR (ink.getEnd(), layout.getRight(), 1.5);
    label.setLookAndFeel (nullptr);
}
