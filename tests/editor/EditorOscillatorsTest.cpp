/*
 * Tests the oscillator header of the editor. Tests first set enable parameters through `set`, then
 * call `open`, so the editor is built seeing those flags. Selector item ids run from 2 for B
 * upwards, and `waveB.kind` is the id minus one (B 1, C 2, D 3, E 4). `selectOscillator` takes
 * that `kind` value. `poll` acts as the editor's tick, bringing the selector, the overlays and the
 * Undo buttons in line with parameter changes made outside the editor. Other tests cover the shape
 * boxes, the Warped toggle, the ids and places of the header controls, and a painted image.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/ComboBoxText.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"

namespace
{
// What a closed box shows: its text, or the text for no selection.
using tesk::test::shownText;

// These are the parameter indices of the enable flags of oscillators C to F, nine apart.
constexpr int enableC = 105, enableD = 114, enableE = 123, enableF = 132;

struct EditorOscillators : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    // The editor stays null until `open`, so each test can set parameters before the editor reads
    // them.
    std::unique_ptr<TeskEditor> editor;

    void set (int p, float v)
    {
        // The plain value is converted with `convertTo0to1` and set with `setValueNotifyingHost`,
        // so the change reaches the processor as host automation would.
        auto* parameter = processor->parameterObjects[(size_t) p];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    }

    // This reads the processor's plain value, not the normalised one.
    float value (int p) const { return processor->parameterValues[(size_t) p]->load(); }

    void open() { editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File()); }

    // The item ids are collected in list order, so comparing them checks both which oscillators
    // are listed and their order.
    std::vector<int> selectorIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < editor->oscillatorSelect.getNumItems(); ++i)
            ids.push_back (editor->oscillatorSelect.getItemId (i));
        return ids;
    }

    juce::Component& control (int p)
    {
        if (auto* box = editor->parameterBoxes[(size_t) p].get())
            return *box;
        return *editor->parameterControls[(size_t) p];
    }

    juce::String status() const { return editor->statusMessage.getText(); }
};
} // namespace

// With C and E enabled, D and F are free, so + is enabled. With B shown there is nothing to
// remove, so - is disabled.
TEST_F (EditorOscillators, TheSelectorListsBAndTheEnabledExtraOscillators)
{
    set (enableC, 1.0f);
    set (enableE, 1.0f);
    open();
    EXPECT_EQ (selectorIds(), (std::vector<int> { 2, 3, 5 }));
    EXPECT_EQ (editor->oscillatorSelect.getItemText (1), "OSC C");
    EXPECT_EQ (editor->oscillatorSelect.getItemText (2), "OSC E");
    EXPECT_EQ (editor->oscillatorSelect.getText(), "OSC B");
    EXPECT_FALSE (editor->removeOscillator.isEnabled());
    EXPECT_TRUE (editor->addOscillator.isEnabled());

    // A stale item of an oscillator no longer enabled shows B.
    set (enableE, 0.0f);
    // E is disabled without a `poll`, so the request names an oscillator that no longer plays;
    // `kind` 4 falls back to B's 1.
    editor->selectOscillator (4);
    EXPECT_EQ (editor->waveB.kind, 1);
}

TEST_F (EditorOscillators, PlusEnablesTheFirstFreeSlotAndShowsIt)
{
    set (enableC, 1.0f);
    set (enableE, 1.0f);
    open();
    // `onClick` is called directly, without going through the message loop. The first free slot
    // after C is D (parameter 114), which becomes `kind` 3 with selector id 4.
    editor->addOscillator.onClick();
    EXPECT_EQ (value (enableD), 1.0f);
    EXPECT_EQ (editor->waveB.kind, 3);
    EXPECT_EQ (editor->oscillatorSelect.getSelectedId(), 4);
    EXPECT_EQ (selectorIds(), (std::vector<int> { 2, 3, 4, 5 }));
    EXPECT_TRUE (editor->removeOscillator.isEnabled());
    EXPECT_EQ (status(), "Oscillator D added. Choose Shape, tune or draw its wave.");
    // D's controls (106-113) are the shown ones, in B's (8-15) places.
    EXPECT_TRUE (control (107).isVisible());
    // D's controls take the places of B's.
    EXPECT_EQ (control (107).getBounds(), juce::Rectangle<int> (817, 273, 76, 77));
    EXPECT_FALSE (control (9).isVisible());

    // The second + fills F, the last free slot, so + turns disabled. A further call must leave the
    // status text unchanged.
    editor->addOscillator.onClick();
    EXPECT_EQ (value (enableF), 1.0f);
    EXPECT_FALSE (editor->addOscillator.isEnabled());
    const auto before = status();
    editor->addOscillator.onClick(); // all four enabled: nothing, and nothing said
    EXPECT_EQ (status(), before);
}

TEST_F (EditorOscillators, MinusRemovesTheShownOscillatorAndShowsB)
{
    for (const int p : { enableC, enableD, enableE })
        set (p, 1.0f);
    open();
    // Selecting id 5 with a synchronous notification shows E (`kind` 4). - then disables only E,
    // and C and D stay listed.
    editor->oscillatorSelect.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (editor->waveB.kind, 4);
    editor->removeOscillator.onClick();
    EXPECT_EQ (value (enableE), 0.0f);
    EXPECT_EQ (selectorIds(), (std::vector<int> { 2, 3, 4 }));
    EXPECT_EQ (editor->waveB.kind, 1);
    EXPECT_EQ (editor->oscillatorSelect.getText(), "OSC B");
    EXPECT_EQ (status(), "Oscillator removed. + restores the first available slot with its settings.");
    EXPECT_FALSE (editor->removeOscillator.isEnabled());
}

// Automation disabling the shown oscillator falls back to B on the next tick and closes what may be editing it.
TEST_F (EditorOscillators, AutomationDisablingTheShownOscillatorFallsBackToBOnTheNextTick)
{
    set (enableD, 1.0f);
    open();
    editor->selectOscillator (3);
    // This opens the drawing overlay, which takes `waveB` while D is shown.
    editor->expandB.onClick();
    ASSERT_NE (editor->drawingOverlay, nullptr);
    // Disabling D through the parameter changes nothing at once; only the next `poll` falls back
    // to B. That `poll` also closes the overlay, puts `waveB` back on the canvas and rebuilds the
    // selector with B alone.
    set (enableD, 0.0f);
    EXPECT_EQ (editor->waveB.kind, 3);
    editor->poll();
    EXPECT_EQ (editor->waveB.kind, 1);
    EXPECT_EQ (editor->drawingOverlay, nullptr);
    EXPECT_EQ (editor->waveB.getParentComponent(), &editor->canvas);
    EXPECT_EQ (selectorIds(), (std::vector<int> { 2 }));
}

// A shape box loads its shape and shows "Shape..." again, so the same shape can be chosen twice running; the
// view's Undo button follows its history on the next tick.
TEST_F (EditorOscillators, AShapeChoiceLoadsAndTheBoxShowsShapeAgain)
{
    open();
    // A first `poll` makes the Undo button reflect an empty history before any shape is loaded.
    editor->poll();
    EXPECT_FALSE (editor->undoA.isEnabled());
    for (size_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE ((int) k);
        auto& box = editor->shapeChoice[k];
        EXPECT_EQ (box.getComponentID(), "shapeChoice" + juce::String ((int) k));
        EXPECT_EQ (box.getNumItems(), 10);
        EXPECT_EQ (shownText (box), "Shape...");
        // `stateGeneration` is read before and after the choice to prove that selecting id 4
        // actually loaded something. The box then returns to id 0.
        const auto generation = processor->stateGeneration.load();
        box.setSelectedId (4, juce::sendNotificationSync); // "Square" for the oscillators
        EXPECT_NE (processor->stateGeneration.load(), generation);
        EXPECT_EQ (box.getSelectedId(), 0);
        EXPECT_EQ (shownText (box), "Shape...");
    }
    EXPECT_EQ (editor->shapeChoice[0].getItemText (3), "Square");
    // After the three loads, one `poll` enables all three Undo buttons. One undo on A empties A's
    // history, which held a single load, and leaves B's alone, so each view keeps its own history.
    editor->poll();
    for (auto* undo : { &editor->undoA, &editor->undoB, &editor->undoLfo })
        EXPECT_TRUE (undo->isEnabled());
    editor->undoA.onClick();
    editor->poll();
    EXPECT_FALSE (editor->undoA.isEnabled());
    EXPECT_TRUE (editor->undoB.isEnabled());
}

TEST_F (EditorOscillators, WarpedTogglesTheViewsPreview)
{
    open();
    // `view` is copied into the lambdas by an init-capture, because before C++20 a structured
    // binding cannot be captured directly.
    for (auto [button, view] : { std::pair { &editor->warpedA, &editor->waveA }, std::pair { &editor->warpedB, &editor->waveB } })
    {
        EXPECT_TRUE (button->getToggleState());
        EXPECT_EQ (button->getButtonText(), "Warped");
        // The waits pump the message loop until the view's flag flips, because the toggle reaches
        // the view later, not inside the click call.
        button->triggerClick();
        EXPECT_TRUE (tesk::test::runLoopUntil ([view = view] { return ! view->warped; }));
        EXPECT_EQ (button->getButtonText(), "Raw");
        button->triggerClick();
        EXPECT_TRUE (tesk::test::runLoopUntil ([view = view] { return view->warped; }));
        EXPECT_EQ (button->getButtonText(), "Warped");
    }
}

// Ids, texts, tooltips and places of the header controls.
TEST_F (EditorOscillators, HeaderControlsCarryTheirIdsTextsAndPlaces)
{
    open();
    auto& e = *editor;
    struct Row
    {
        juce::Component* component;
        const char* id;
        const char* text;
        juce::Rectangle<int> bounds;
    };
    // An empty id means the control carries no component ID. The expected text of combo boxes is
    // what the closed box displays, read through `shownText`.
    const Row rows[] {
        { &e.shapeChoice[0], "shapeChoice0", "Shape...", { 376, 84, 66, 24 } },
        { &e.morphA, "morphA", "Morph...", { 447, 84, 61, 24 } },
        { &e.expandA, "expandA", "Expand", { 512, 84, 64, 24 } },
        { &e.warpedA, "", "Warped", { 584, 84, 64, 24 } },
        { &e.undoA, "", "Undo", { 656, 84, 54, 24 } },
        { &e.oscillatorSelect, "oscillatorSelect", "OSC B", { 817, 84, 76, 24 } },
        { &e.addOscillator, "addOscillator", "+", { 897, 84, 22, 24 } },
        { &e.removeOscillator, "removeOscillator", "-", { 923, 84, 22, 24 } },
        { &e.shapeChoice[1], "shapeChoice1", "Shape...", { 949, 84, 66, 24 } },
        { &e.morphB, "morphB", "Morph...", { 1020, 84, 61, 24 } },
        { &e.expandB, "expandB", "Expand", { 1085, 84, 64, 24 } },
        { &e.warpedB, "", "Warped", { 1157, 84, 64, 24 } },
        { &e.undoB, "", "Undo", { 1229, 84, 54, 24 } },
        { &e.expandAmp, "expandAmp", "Expand", { 498, 491, 64, 24 } },
        { &e.expandMod, "expandMod", "Expand", { 822, 491, 64, 24 } },
        { &e.shapeChoice[2], "shapeChoice2", "Shape...", { 1102, 491, 80, 24 } },
        { &e.expandLfo, "expandLfo", "Expand", { 1222, 491, 64, 24 } },
        { &e.undoLfo, "", "Undo", { 1294, 491, 54, 24 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        EXPECT_EQ (row.component->getComponentID(), row.id);
        // Buttons compare their button text, and combo boxes compare their displayed text.
        if (auto* button = dynamic_cast<juce::Button*> (row.component))
            EXPECT_EQ (button->getButtonText(), row.text);
        else if (auto* box = dynamic_cast<juce::ComboBox*> (row.component))
            EXPECT_EQ (shownText (*box), row.text);
        EXPECT_EQ (row.component->getBounds(), row.bounds);
        // All header controls sit directly on the canvas and are visible.
        EXPECT_EQ (row.component->getParentComponent(), &e.canvas);
        EXPECT_TRUE (row.component->isVisible());
    }
    EXPECT_EQ (e.morphB.getTooltip(), "Draw two endpoints, build a morph and animate it.");
    EXPECT_EQ (e.warpedB.getTooltip(),
               "Switch between the source waveform and local warped preview. Drawing edits the raw frame.");
    EXPECT_EQ (e.oscillatorSelect.getTooltip(),
               "Select oscillator B, C, D, E or F to edit. All enabled oscillators play together.");
}

// A smoke look at the wave headers with an extra oscillator shown, at 100 % and at 125 %.
TEST_F (EditorOscillators, PaintsTheHeaders)
{
    set (enableC, 1.0f);
    open();
    editor->selectOscillator (2);
    // Warped is turned off and the test waits for the view to follow, so the image shows the Raw
    // state of C.
    editor->warpedB.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([this] { return ! editor->waveB.warped; }));
    for (const float scale : { 1.0f, 1.25f })
    {
        const auto image = tesk::test::paintComponent (editor->canvas, scale);
        // The canvas is 940 high, so scale 1.25 gives 1175 rows.
        EXPECT_EQ (image.getHeight(), juce::roundToInt (940 * scale));
        // Images are written only when `VINTREL_PNG_FOLDER` is set and not empty.
        if (auto folder = juce::SystemStats::getEnvironmentVariable ("VINTREL_PNG_FOLDER", {}); folder.isNotEmpty())
            tesk::test::savePng (image, juce::File (folder).getChildFile ("headers-" + juce::String (scale) + ".png"));
    }
    EXPECT_EQ (editor->warpedB.getButtonText(), "Raw");
}
