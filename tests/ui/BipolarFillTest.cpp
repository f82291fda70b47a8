#include <gtest/gtest.h>

#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/Dial.h"
#include "ui/Look.h"

#include <cmath>
#include <vector>

namespace
{
using tesk::test::PixelReader;
using tesk::test::paintComponent;

// Palette (3, 1) keeps the fill (accent1), the track (outline) and the thumb (text) far apart.
struct BipolarFill : testing::Test
{
    void SetUp() override { ui::setAppearance (3, 1, false); }
    void TearDown() override { ui::setAppearance (0, 0, false); }
};

/** A control without text box in one of the three shapes the look draws, over a range at a value. */
struct FillSubject
{
    const char* what;
    juce::Slider::SliderStyle style;
    int width, height;
};

const FillSubject fillSubjects[] {
    { "horizontal", juce::Slider::LinearHorizontal, 200, 30 },
    { "vertical", juce::Slider::LinearVertical, 30, 200 },
    { "dial", juce::Slider::RotaryVerticalDrag, 100, 100 },
};

struct PaintedControl
{
    ui::Look look;
    ui::Dial dial;

    PaintedControl (const FillSubject& subject, double minimum, double maximum, double value)
    {
        dial.setLookAndFeel (&look);
        dial.setSliderStyle (subject.style);
        dial.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        dial.setRange (minimum, maximum);
        dial.setValue (value, juce::dontSendNotification);
        dial.setBounds (0, 0, subject.width, subject.height);
    }
    ~PaintedControl() { dial.setLookAndFeel (nullptr); }

    /** The point of the value track (the arc of a dial) at a proportion of the travel. */
    juce::Point<int> trackAt (float proportion)
    {
        const auto value = dial.proportionOfLengthToValue (proportion);
        if (dial.isHorizontal())
            return { (int) std::lround (dial.getPositionOfValue (value)), dial.getHeight() / 2 };
        if (dial.isVertical())
            return { dial.getWidth() / 2, (int) std::lround (dial.getPositionOfValue (value)) };
        const auto rp = dial.getRotaryParameters();
        const auto angle = rp.startAngleRadians + proportion * (rp.endAngleRadians - rp.startAngleRadians);
        return { (int) std::lround (50.0f + 45.0f * std::sin (angle)), (int) std::lround (50.0f - 45.0f * std::cos (angle)) };
    }
};
} // namespace

// A range with zero inside it fills from zero towards the value, either way, and not at all at zero; a range
// from zero up fills from its minimum as it always did. Linear sliders and dials alike.
TEST_F (BipolarFill, AmountsFillFromZeroTowardsTheirValue)
{
    struct Case
    {
        const char* what;
        double minimum, maximum, value;
        std::vector<float> filled, empty; // proportions of the travel
    };
    const Case cases[] {
        { "-80 %", -1, 1, -0.8, { 0.15f, 0.3f, 0.45f }, { 0.04f, 0.56f, 0.7f, 0.95f } },
        { "0 %", -1, 1, 0.0, {}, { 0.05f, 0.3f, 0.43f, 0.57f, 0.7f, 0.95f } },
        { "+80 %", -1, 1, 0.8, { 0.55f, 0.7f, 0.85f }, { 0.05f, 0.3f, 0.44f, 0.96f } },
        { "zero off centre", -0.25, 1, 0.6, { 0.25f, 0.45f, 0.62f }, { 0.08f, 0.15f, 0.75f, 0.95f } },
        { "unipolar", 0, 1, 0.3, { 0.05f, 0.15f, 0.25f }, { 0.36f, 0.5f, 0.7f, 0.95f } },
    };
    for (const auto& subject : fillSubjects)
        for (const auto& c : cases)
        {
            PaintedControl control (subject, c.minimum, c.maximum, c.value);
            SCOPED_TRACE (juce::String (c.what) + ", " + subject.what);
            const PixelReader pixels (paintComponent (control.dial));
            const auto filledAt = [&] (float proportion)
            {
                const auto p = control.trackAt (proportion);
                return pixels.countNear ({ p.x - 1, p.y - 1, 3, 3 }, ui::activePalette.accent1, 40) >= 2;
            };
            for (const auto p : c.filled)
                EXPECT_TRUE (filledAt (p)) << "fill expected at " << p;
            for (const auto p : c.empty)
                EXPECT_FALSE (filledAt (p)) << "no fill expected at " << p;
        }
}

// A unipolar linear slider is still exactly the framework's drawing.
TEST_F (BipolarFill, AUnipolarSliderDrawsAsTheFrameworkDoes)
{
    juce::LookAndFeel_V4 framework;
    for (const auto id : { juce::Slider::backgroundColourId, juce::Slider::trackColourId, juce::Slider::thumbColourId })
        framework.setColour (id, ui::Look().findColour (id));

    for (const auto& subject : fillSubjects)
    {
        if (subject.style == juce::Slider::RotaryVerticalDrag)
            continue; // the look draws its own dials
        PaintedControl control (subject, 0.0, 1.0, 0.3);
        const auto ours = paintComponent (control.dial);
        control.dial.setLookAndFeel (&framework);
        const auto theirs = paintComponent (control.dial);
        control.dial.setLookAndFeel (&control.look);
        const PixelReader a (ours), b (theirs);
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.at (x, y) == b.at (x, y) ? 0 : 1;
        EXPECT_EQ (differing, 0) << subject.what;
    }
}
