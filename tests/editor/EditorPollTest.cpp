#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "editor/Editor.h"
#include "processor/Processor.h"

namespace
{
struct EditorPoll : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    void set (int p, float v)
    {
        auto* parameter = processor->parameterObjects[(size_t) p];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    }

    juce::String status() const { return editor->statusMessage.getText(); }
};
} // namespace

// A learned controller is reported once, with its controller and channel; a learned parameter without a
// controller, or outside the table, is taken silently. The dots follow the map and the pending learn.
TEST_F (EditorPoll, ReportsALearnedControllerOnce)
{
    processor->assignMidi (5, 2, 1); // key 1 × 128 + 2 = 130
    ASSERT_EQ (processor->midiMap[5].load(), 130);
    processor->lastLearnedParameter = 5;
    processor->midiLearnTarget = 75;
    editor->poll();
    EXPECT_EQ (status(), "MIDI CC 2 / ch 1 learned.");
    EXPECT_EQ (processor->lastLearnedParameter.load(), -1);
    EXPECT_TRUE (editor->parameterControls[5]->dial.mapped);
    EXPECT_FALSE (editor->parameterControls[6]->dial.mapped);
    EXPECT_TRUE (editor->parameterBoxes[75]->learning);

    editor->report ("after");
    editor->poll();
    EXPECT_EQ (status(), "after");

    for (const int learned : { 6, 400, -7 })
    {
        SCOPED_TRACE (learned);
        processor->lastLearnedParameter = learned;
        editor->poll();
        EXPECT_EQ (status(), "after");
        EXPECT_EQ (processor->lastLearnedParameter.load(), -1);
    }
    processor->midiLearnTarget = -1;
    editor->poll();
    EXPECT_FALSE (editor->parameterBoxes[75]->learning);
}

// Edit detection: a move marks the sound, moving back keeps the mark, a publication alone marks it, and a
// whole sound loaded from elsewhere clears it and starts the comparison again.
TEST_F (EditorPoll, MarksTheSoundEditedUntilAnotherSoundLoads)
{
    editor->poll();
    EXPECT_FALSE (editor->edited);

    const float before = processor->parameterValues[3]->load();
    set (3, 0.5f * (tesk::specs[3].min + tesk::specs[3].max));
    ASSERT_NE (processor->parameterValues[3]->load(), before);
    editor->poll();
    EXPECT_TRUE (editor->edited);
    set (3, before);
    editor->poll();
    EXPECT_TRUE (editor->edited);

    processor->factory (1);
    editor->poll();
    EXPECT_FALSE (editor->edited);
    EXPECT_EQ (processor->comparisonGeneration, processor->presetGeneration.load());
    EXPECT_EQ (processor->activeComparison, 1);
    editor->poll();
    EXPECT_FALSE (editor->edited);

    TeskProcessor::MotionShape shape {};
    shape[4] = 0.5f;
    processor->publishShape (shape, 1);
    editor->poll();
    EXPECT_TRUE (editor->edited);

    // A value that is not a number never equals the snapshot.
    processor->factory (2);
    editor->poll();
    ASSERT_FALSE (editor->edited);
    editor->valueSnapshot[10] = std::numeric_limits<float>::quiet_NaN();
    editor->poll();
    EXPECT_TRUE (editor->edited);
}

// The voice mode's first item names the instance's polyphony, in the singular for one voice, and a closed box
// showing it shows the new text; a box on another item keeps its text.
TEST_F (EditorPoll, VoiceModeNamesThePolyphony)
{
    auto& box = *editor->parameterBoxes[75];
    struct Case
    {
        int polyphony;
        float mode;
        const char* first;
        const char* shown;
    };
    const Case cases[] {
        { 1, 0.0f, "Poly / 1 voice", "Poly / 1 voice" },
        { 2, 0.0f, "Poly / 2 voices", "Poly / 2 voices" },
        { 4, 1.0f, "Poly / 4 voices", "Mono / retrigger" },
        { 8, 0.0f, "Poly / 8 voices", "Poly / 8 voices" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.polyphony);
        set (75, c.mode);
        processor->maxPolyphony = c.polyphony;
        editor->poll();
        EXPECT_EQ (box.getItemText (0), c.first);
        EXPECT_EQ (box.getText(), c.shown);
        EXPECT_EQ (processor->parameterValues[75]->load(), c.mode);
    }
}

// The rate controls are free only while their clock is off; the modulation display reaches the dials.
TEST_F (EditorPoll, RatesFollowTheirClocksAndDialsShowModulation)
{
    struct Case
    {
        int rate, clock;
    };
    for (const auto& c : { Case { 30, 46 }, Case { 44, 47 }, Case { 45, 48 }, Case { 310, 311 }, Case { 318, 317 } })
    {
        SCOPED_TRACE (c.rate);
        auto& control = *editor->parameterControls[(size_t) c.rate];
        set (c.clock, 3.0f);
        editor->poll();
        EXPECT_FALSE (control.isEnabled());
        set (c.clock, 0.0f);
        editor->poll();
        EXPECT_TRUE (control.isEnabled());
    }
    processor->modulationOffsets[1] = 0.25f;
    editor->poll();
    EXPECT_EQ (editor->parameterControls[1]->dial.modulationOffset, 0.25f);
}

// An interface size set elsewhere (settings, a restored state) resizes the window on the next tick.
TEST_F (EditorPoll, AppliesAnInterfaceSizeSetElsewhere)
{
    processor->uiScale = 75;
    editor->poll();
    EXPECT_EQ (editor->getWidth(), 1035);
    EXPECT_EQ (editor->getHeight(), 705);
    editor->poll();
    EXPECT_EQ (processor->uiScale.load(), 75);
    EXPECT_EQ (editor->settingsButton.getButtonText(), "Settings");
}
