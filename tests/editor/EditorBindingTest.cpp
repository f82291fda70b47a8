#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "editor/Editor.h"
#include "editor/FilterFxTexts.h"
#include "editor/ParameterChoices.h"
#include "processor/Processor.h"

namespace
{
struct EditorBinding : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    float value (int p) const { return processor->parameterValues[(size_t) p]->load(); }

    void automate (int p, float v)
    {
        auto* parameter = processor->parameterObjects[(size_t) p];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    }
};

void walk (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    visit (root);
    for (auto* child : root.getChildren())
        walk (*child, visit);
}
} // namespace

// Exactly one control per parameter, found by the parameter's id anywhere in the window: a dial control for a
// continuous parameter, a choice box for a discrete one, never both and never two.
TEST_F (EditorBinding, EveryParameterHasExactlyOneControlWithItsId)
{
    std::map<juce::String, int> controls;
    walk (*editor, [&] (juce::Component& c)
          {
              // The route rows' target boxes are choice boxes too, but each stands for four parameters.
              if (c.getComponentID().startsWith ("routeTarget"))
                  return;
              if (dynamic_cast<ParameterControl*> (&c) != nullptr || dynamic_cast<ui::MidiComboBox*> (&c) != nullptr)
                  ++controls[c.getComponentID()];
          });
    for (int p = 0; p < tesk::numParams; ++p)
    {
        SCOPED_TRACE (p);
        const juce::String id (tesk::specs[(size_t) p].id);
        EXPECT_EQ (controls[id], 1);
        const bool discrete = tesk::discreteParam (p);
        EXPECT_EQ (editor->parameterBoxes[(size_t) p] != nullptr, discrete);
        EXPECT_EQ (editor->parameterControls[(size_t) p] != nullptr, ! discrete);
    }
    // Every one of those ids is a parameter's: route target boxes and the like carry other ids.
    int total = 0;
    for (const auto& [id, count] : controls)
        total += count;
    EXPECT_EQ (total, tesk::numParams);
}

// Both ways for all 343: the host's value reaches the control, the control's change reaches the host. A box
// holds one item per whole value of its range, so its last item is the parameter's maximum (a box with too
// few or too many items shows a neighbour's text).
TEST_F (EditorBinding, EveryControlFollowsItsParameterAndWritesIt)
{
    for (int p = 0; p < tesk::numParams; ++p)
    {
        SCOPED_TRACE (p);
        const auto& spec = tesk::specs[(size_t) p];
        automate (p, spec.max);
        if (auto* box = editor->parameterBoxes[(size_t) p].get())
        {
            EXPECT_EQ (box->getNumItems(), (int) std::lround (spec.max - spec.min) + 1);
            EXPECT_EQ (box->getSelectedItemIndex(), box->getNumItems() - 1);
            box->setSelectedItemIndex (0, juce::sendNotificationSync);
        }
        else
        {
            auto& dial = editor->parameterControls[(size_t) p]->dial;
            EXPECT_NEAR (dial.getValue(), spec.max, 1e-4 * (spec.max - spec.min));
            dial.setValue (spec.min, juce::sendNotificationSync);
        }
        EXPECT_NEAR (value (p), spec.min, 1e-4 * (spec.max - spec.min));
    }
}

// A route source box writes through the routing history (one undoable step) and only shows automation: a box
// that wrote automation back would record a step of its own.
TEST_F (EditorBinding, RouteSourceBoxesEditThroughTheRoutingHistory)
{
    for (const int p : tesk::slotParams)
    {
        SCOPED_TRACE (p);
        auto& box = *editor->parameterBoxes[(size_t) p];
        EXPECT_EQ (box.getNumItems(), 15);
        automate (p, 3.0f);
        EXPECT_EQ (box.getText(), "Velocity");
        EXPECT_FALSE (processor->canUndoRouting());
        box.setSelectedId (1, juce::sendNotificationSync); // "Off"
        EXPECT_EQ (value (p), 0.0f);
        EXPECT_TRUE (processor->canUndoRouting());
        automate (p, 5.0f);
        EXPECT_EQ (box.getText(), "LFO 2");
        EXPECT_FALSE (processor->canUndoRouting());
        EXPECT_EQ (value (p), 5.0f);
    }
    // While the route rows refill their boxes, a change of a source box writes nothing.
    editor->updatingRouteTargets = true;
    editor->parameterBoxes[31]->setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (value (31), 5.0f);
}

// Texts that depend on values: the sequence length from 1 (its range does not start at 0) and the voice mode's
// first item, which names the instance's polyphony from the start.
TEST (EditorBindingTexts, ChoicesShowTheRightItem)
{
    TeskProcessor processor;
    processor.maxPolyphony = 4;
    TeskEditor editor (processor, juce::File(), juce::File());
    auto& steps = *editor.parameterBoxes[89];
    auto* parameter = processor.parameterObjects[89];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (1.0f));
    EXPECT_EQ (steps.getText(), "1 steps");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (32.0f));
    EXPECT_EQ (steps.getText(), "32 steps");
    EXPECT_EQ (editor.parameterBoxes[75]->getText(), "Poly / 4 voices");
    EXPECT_EQ (editor.parameterBoxes[46]->getTooltip().substring (0, 20), "Host-tempo division.");
    EXPECT_EQ (editor.parameterBoxes[79]->getTooltip(), "LFO 1 playback");
}

TEST (EditorBindingTexts, ControlCaptionsAccentsAndOrientation)
{
    struct Case
    {
        int p;
        const char* label;
        int role;
        bool horizontal;
    };
    const Case cases[] {
        { 0, "POSITION", 6, true },   { 7, "LEVEL", 6, false },     { 8, "POSITION", 7, true },
        { 14, "TUNE", 7, false },     { 97, "POSITION", 7, true },  { 104, "LEVEL", 7, false },
        { 106, "POSITION", 7, true }, { 22, "ATTACK", 6, false },   { 29, "RELEASE", 8, false },
        { 88, "RELEASE", 8, false },  { 33, "", 9, true },          { 74, "", 9, true },
        { 49, "MACRO 1", 9, true },   { 19, "RING", 6, false },     { 45, "RATE", 9, false },
        { 43, "OUTPUT", 6, false },   { 150, "B FM", 6, false },    { 96, "SPREAD", 6, false },
        { 91, "SMOOTH", 9, false },   { 76, "GLIDE", 6, true },     { 84, "START", 9, false },
        { 297, "CUTOFF", 6, false },  { 301, "KEY TRACK", 6, false }, { 200, "Sequence step 24 gate", 6, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.p);
        const auto style = tesk::controlStyle (c.p);
        EXPECT_EQ (style.label, c.label);
        EXPECT_EQ (style.accentRole, c.role);
        EXPECT_EQ (style.horizontal, c.horizontal);
    }
}

TEST (FilterFxTexts, LabelsDropSectionAndUnit)
{
    struct Case
    {
        const char* name;
        const char* label;
    };
    const Case cases[] {
        { "Filter routing", "FILTER ROUTING" },     { "Distortion drive dB", "DRIVE" },
        { "Mod FX stereo phase", "STEREO PHASE" },  { "Delay low cut Hz", "LOW CUT" },
        { "Reverb pre-delay ms", "PRE-DELAY" },     { "Delay time seconds", "TIME" },
        { "Mod FX feedback", "FEEDBACK" },          { "Reverb mix", "MIX" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int p = -1;
        for (int i = 288; i < tesk::numParams; ++i)
            if (juce::String (tesk::specs[(size_t) i].name) == c.name)
                p = i;
        ASSERT_GE (p, 302);
        EXPECT_EQ (tesk::filterFxLabel (p), c.label);
    }
    EXPECT_EQ (tesk::filterFxLabel (288), "POWER");
    EXPECT_EQ (tesk::filterFxLabel (296), "TYPE");
    EXPECT_EQ (tesk::filterFxChoices (331)[1], "Filter 1 cutoff Hz");
    EXPECT_EQ (tesk::filterFxChoices (342)[20], "Reverb mix");
    EXPECT_EQ (tesk::filterFxChoices (311)[0], "Free");
    EXPECT_EQ (tesk::filterFxChoices (324), juce::StringArray ({ "Bypass", "Enabled" }));
}
