// The meter's scale ("-60", "0 dBFS") stays readable when the window is drawn at 70 %: its text grows back
// to 8 pixels on screen, below the bars and inside the body.

#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/OutputMeter.h"

#include <memory>

namespace
{
/** How many rows of an area hold a pixel near a colour. */
int inkRows (const tesk::test::PixelReader& pixels, juce::Rectangle<int> area, juce::Colour colour)
{
    int rows = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        rows += pixels.countNear ({ area.getX(), y, area.getWidth(), 1 }, colour, 40) > 0 ? 1 : 0;
    return rows;
}
} // namespace

TEST (OutputMeterScale, TheScaleStaysReadableAt70Percent)
{
    auto processor = std::make_unique<TeskProcessor>();
    OutputMeter meter (*processor);
    juce::Component window; // the editor's canvas, scaled as a whole
    window.setSize (200, 100);
    window.addAndMakeVisible (meter);
    meter.setBounds (0, 0, 110, 51);
    const auto dim = ui::activePalette.dimText;

    struct Case
    {
        float scale;
        int digitRows; // rows of the scale's digits on screen
    };
    for (const auto c : { Case { 1.0f, 5 }, Case { 0.7f, 5 } })
    {
        SCOPED_TRACE (c.scale);
        window.setTransform (juce::AffineTransform::scale (c.scale));
        juce::Image image (juce::Image::ARGB, 200, 100, true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            window.paintEntireComponent (g, false);
        }
        tesk::test::PixelReader pixels (image);
        const auto scaled = [&] (juce::Rectangle<int> r) { return (r.toFloat() * c.scale).getSmallestIntegerContainer(); };
        // "0 dBFS", right of the bars' track start, below the right bar (which ends at 40).
        EXPECT_GE (inkRows (pixels, scaled ({ 60, 40, 45, 11 }), dim), c.digitRows);
        // The bars keep their place: nothing of the scale reaches into the right bar's rows.
        EXPECT_EQ (pixels.countNear (scaled ({ 17, 32, 87, 8 }).reduced (0, 1), dim, 16), 0);
    }
}
