/*
 * Checks that each bipolar amount control paints its fill from zero toward its value and leaves
 * the other side of zero empty. Each case sets up a fresh processor, opens an editor of 1380 by
 * 940 on it and fetches one slider. It then checks that the slider and all its ancestors are
 * visible and that it holds a value beyond 70 % of its maximum. Finally it paints the editor and
 * samples pixels at two points on the slider's track, which trackAt maps from a proportion of
 * travel into editor coordinates for both dials and linear sliders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/Pixels.h"

// The amounts a musician reads in the window (route rows, the workshop's connections, curve and step value
// sliders, bipolar parameter dials) fill from zero, so -80 % and +80 % read as mirror images.
namespace
{
struct BipolarControls : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor;

    void set (int parameter, float value)
    {
        // Converts the real value into the parameter's 0-1 range and sets it as a host change, so
        // listeners react as they would to automation.
        auto* object = processor->parameterObjects[(size_t) parameter];
        object->setValueNotifyingHost (object->convertTo0to1 (value));
    }

    /** The window's point of a control's value track (its arc for a dial) at a proportion of the travel. */
    juce::Point<int> trackAt (juce::Slider& slider, float proportion)
    {
        const auto bounds = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds.toFloat();
        juce::Point<float> local;
        if (slider.isRotary())
        {
            // Angles run clockwise from twelve o'clock, so sin gives x and -cos gives y, because
            // screen y grows downward. The radius is half the smaller side of the bounds shrunk by
            // 5 pixels.
            const auto area = bounds.reduced (5.0f);
            const auto r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
            const auto rp = slider.getRotaryParameters();
            const auto angle = rp.startAngleRadians + proportion * (rp.endAngleRadians - rp.startAngleRadians);
            local = area.getCentre() + juce::Point<float> (r * std::sin (angle), -r * std::cos (angle));
        }
        else
        {
            // On a linear slider the proportion becomes a value, then a pixel x, taken at the
            // track's vertical centre.
            local = { slider.getPositionOfValue (slider.proportionOfLengthToValue (proportion)), bounds.getCentreY() };
        }
        // Moves the point from slider coordinates into the editor's, which are the coordinates of
        // the painted image.
        return editor->getLocalPoint (&slider, local).roundToInt();
    }
};
} // namespace

TEST_F (BipolarControls, AmountsInTheWindowFillFromZero)
{
    struct Case
    {
        const char* what;
        std::function<void (BipolarControls&)> setUp;
        std::function<juce::Slider& (TeskEditor&)> control;
    };
    const auto routeFromLfo1 = [] (BipolarControls& f, int slot, float depth)
    {
        f.set (tesk::slotParams[(size_t) slot] + 2, depth);
        f.set (tesk::slotParams[(size_t) slot], 1.0f);
    };
    const Case cases[] {
        { "route amount 1 at -80 %", [&] (BipolarControls& f) { routeFromLfo1 (f, 0, -0.8f); },
          [] (TeskEditor& e) -> juce::Slider& { return e.parameterControls[33]->dial; } },
        { "route amount 4 at +80 %", [&] (BipolarControls& f) { routeFromLfo1 (f, 3, 0.8f); },
          [] (TeskEditor& e) -> juce::Slider& { return e.parameterControls[42]->dial; } },
        { "A bend at -80 %", [] (BipolarControls& f) { f.set (1, -0.8f); },
          [] (TeskEditor& e) -> juce::Slider& { return e.parameterControls[1]->dial; } },
        { "B asymmetry at +80 %", [] (BipolarControls& f) { f.set (10, 0.72f); },
          [] (TeskEditor& e) -> juce::Slider& { return e.parameterControls[10]->dial; } },
        { "workshop connection at -80 %", [&] (BipolarControls& f) { routeFromLfo1 (f, 0, -0.8f); },
          [] (TeskEditor& e) -> juce::Slider&
          {
              e.showModulationWorkshop (0);
              return e.workshop->connections[0]->amount;
          } },
        { "breakpoint curve at -80 %",
          [] (BipolarControls& f)
          {
              tesk::Breakpoints c;
              c.enabled = true;
              c.count = 3;
              c.points = {};
              c.points[0] = { 0.0f, 0.0f, 0.0f };
              c.points[1] = { 0.5f, 0.5f, -0.8f };
              c.points[2] = { 1.0f, 0.0f, 0.0f };
              f.processor->publishBreakpoints (0, c);
          },
          [] (TeskEditor& e) -> juce::Slider&
          {
              e.showModulationWorkshop (0);
              // selectedPoint is set directly, so a refresh is needed to load point 1's curve of
              // -0.8 into the sliders.
              e.workshop->selectedPoint = 1;
              e.workshop->refreshPointControls();
              return e.workshop->pointSliders[2];
          } },
        { "envelope attack curve at +80 %", [] (BipolarControls& f) { f.set (273, 0.8f); },
          [] (TeskEditor& e) -> juce::Slider&
          {
              e.showModulationWorkshop (4);
              return e.workshop->controls[4]->dial;
          } },
        { "step value at -80 %",
          [] (BipolarControls& f)
          {
              // Copies the published sequencer shape, changes only step 0 and publishes it back
              // before the editor is built.
              auto steps = *f.processor->currentShape (3);
              steps[0] = -0.8f;
              f.processor->publishShape (steps, 3);
          },
          [] (TeskEditor& e) -> juce::Slider&
          {
              e.showModulationWorkshop (3);
              return e.workshop->stepValueSlider;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a fresh processor so no state carries over between cases, and the editor
        // is built after setUp so it reads that state when it opens.
        processor = std::make_unique<TeskProcessor>();
        c.setUp (*this);
        editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());
        editor->setSize (1380, 940);
        auto& slider = c.control (*editor);
        // Walks from the slider up to the editor; every component on the way must be visible for
        // the paint to show the slider. Reaching null before the editor fails the check.
        for (auto* shown = static_cast<juce::Component*> (&slider); shown != editor.get(); shown = shown->getParentComponent())
            ASSERT_TRUE (shown != nullptr && shown->isVisible()) << "shown in the window";
        ASSERT_LT (slider.getMinimum(), 0.0);
        ASSERT_GT (std::abs (slider.getValue()), 0.7 * slider.getMaximum()) << "the control shows the value set";

        const auto fill = slider.findColour (slider.isRotary() ? juce::Slider::rotarySliderFillColourId
                                                               : juce::Slider::trackColourId);
        const tesk::test::PixelReader pixels (tesk::test::paintComponent (*editor));
        const auto filledAt = [&] (float proportion)
        {
            const auto p = trackAt (slider, proportion);
            // A 3 by 3 patch around the point counts as filled when at least two of its pixels are
            // within tolerance 40 of the fill colour.
            return pixels.countNear ({ p.x - 1, p.y - 1, 3, 3 }, fill, 40) >= 2;
        };
        // between lies halfway from zero to the value, and 2 × zero − between mirrors it across
        // zero. For example, on a -1 to 1 range with a value of -0.8, zero sits at 0.5 and the
        // value at 0.1, so between is 0.3 and the mirror point is 0.7.
        const auto zero = (float) slider.valueToProportionOfLength (0.0);
        const auto between = (zero + (float) slider.valueToProportionOfLength (slider.getValue())) / 2.0f;
        EXPECT_TRUE (filledAt (between)) << "filled between zero and the value";
        EXPECT_FALSE (filledAt (2.0f * zero - between)) << "the far side of zero stays unfilled";
        // The editor is destroyed before the next case replaces the processor it was built on.
        editor.reset();
    }
}
