#include <gtest/gtest.h>

#include <functional>

#include "WorkshopFixture.h"
#include "workshop/ModulationWorkshop.h"

using namespace workshoptest;

namespace
{
// The slider controls of the workshop that edit through a drag: the breakpoint inspector's Value slider on
// point 1 of a 3-point contour of LFO 1, a row's dial (LFO 1's start phase) and the sequencer's step value.
struct DraggedControl
{
    const char* what;
    int source;
    std::function<juce::Slider& (ModulationWorkshop&)> slider;
};

const DraggedControl draggedControls[] {
    { "breakpoint value", 0, [] (ModulationWorkshop& w) -> juce::Slider& { return w.pointSliders[1]; } },
    { "start phase row", 0, [] (ModulationWorkshop& w) -> juce::Slider& { return w.controls[3]->dial; } },
    { "step value", 3, [] (ModulationWorkshop& w) -> juce::Slider& { return w.stepValueSlider; } },
};

struct WorkshopDrag : testing::Test, ProcessorBench
{
    std::unique_ptr<ModulationWorkshop> openOn (int source)
    {
        processor->publishBreakpoints (0, contourOf ({ { 0, 0, 0 }, { 0.5f, 0.2f, 0 }, { 1, 0, 0 } }));
        auto w = std::make_unique<ModulationWorkshop> (*processor, source);
        w->setBounds (0, 0, 1380, 940);
        w->selectedPoint = 1;
        w->refreshPointControls();
        return w;
    }

    /** Further mouse moves of a drag pressed at `from` (fractions of the slider's width). */
    static void moveFiveTimes (juce::Slider& slider, float from)
    {
        const float y = (float) slider.getHeight() * 0.25f;
        const juce::Point<float> down ((float) slider.getWidth() * from, y);
        for (const float to : { 0.1f, 0.3f, 0.45f, 0.9f, 0.65f })
            slider.mouseDrag (tesk::test::mouseEvent (slider, { (float) slider.getWidth() * to, y },
                                                      tesk::test::leftButton, 1, true, down));
    }

    /** A publish from elsewhere (the main editor's LFO 1 drawing) makes the open edit stale. */
    void publishFromElsewhere()
    {
        auto shape = drawing (0);
        shape[5] = 0.625f;
        processor->publishShape (shape, 0);
    }
};
} // namespace

// Once the drag's edit has closed under it, the rest of the drag writes nothing and records no step, until
// the next press.
TEST_F (WorkshopDrag, AnEditClosedUnderADragEndsWhatTheDragChanges)
{
    struct Interruption
    {
        const char* what;
        std::function<void (WorkshopDrag&, ModulationWorkshop&)> happen;
        size_t steps; // after it: a stale edit drops the history, Escape records the drag so far
    };
    const Interruption interruptions[] {
        { "publish from elsewhere", [] (WorkshopDrag& f, ModulationWorkshop& w) { f.publishFromElsewhere(); w.refresh(); }, 0 },
        { "Escape", [] (WorkshopDrag&, ModulationWorkshop& w) { w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, 1 },
    };

    for (const auto& control : draggedControls)
        for (const auto& interruption : interruptions)
        {
            SCOPED_TRACE (juce::String (control.what) + ", " + interruption.what);
            auto w = openOn (control.source);
            auto& slider = control.slider (*w);
            const auto before = w->snapshot();
            pressAndDrag (slider, 0.5f, 0.8f);
            ASSERT_TRUE (w->edits.editing());
            ASSERT_TRUE (w->snapshot() != before) << "the drag edits";

            interruption.happen (*this, *w);
            ASSERT_FALSE (w->edits.editing());
            ASSERT_EQ (w->edits.undoSteps().size(), interruption.steps);
            const auto interrupted = w->snapshot();

            moveFiveTimes (slider, 0.5f);
            EXPECT_EQ (w->edits.undoSteps().size(), interruption.steps);
            EXPECT_FALSE (w->edits.editing());
            EXPECT_TRUE (w->snapshot() == interrupted) << "nothing changes";
            release (slider);
            EXPECT_EQ (w->edits.undoSteps().size(), interruption.steps);
            EXPECT_TRUE (w->snapshot() == interrupted);

            // The next press edits again.
            pressAndDrag (slider, 0.5f, 0.2f);
            EXPECT_TRUE (w->edits.editing());
            EXPECT_TRUE (w->snapshot() != interrupted);
            release (slider);
            EXPECT_EQ (w->edits.undoSteps().size(), interruption.steps + 1);
            w.reset();
            EXPECT_EQ (gestures.begins, gestures.ends) << "every host gesture closed";
        }
}

TEST_F (WorkshopDrag, ADragFromPressToReleaseIsOneStep)
{
    for (const auto& control : draggedControls)
    {
        SCOPED_TRACE (control.what);
        auto w = openOn (control.source);
        auto& slider = control.slider (*w);
        const auto before = w->snapshot();
        pressAndDrag (slider, 0.5f, 0.8f);
        moveFiveTimes (slider, 0.5f);
        release (slider);
        EXPECT_FALSE (w->edits.editing());
        ASSERT_EQ (w->edits.undoSteps().size(), 1u);
        EXPECT_TRUE (w->edits.undoSteps().front() == before);
        EXPECT_TRUE (w->snapshot() != before);
        w->undoEdit();
        EXPECT_TRUE (w->snapshot() == before);
    }
    // The inspector's last move landed where the mouse let go of it.
    auto w = openOn (0);
    pressAndDrag (w->pointSliders[1], 0.5f, 0.75f);
    release (w->pointSliders[1]);
    EXPECT_NE (w->pointSliders[1].getValue(), 0.2);
    EXPECT_FLOAT_EQ (processor->readBreakpoints (0).points[1].y, (float) w->pointSliders[1].getValue());
}
