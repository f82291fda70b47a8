/*
 * A full-window editor for one modulation source. The constructor builds the children and selects
 * the initial source. A 24 Hz timer then re-reads processor state into the controls, while edits
 * carries each gesture and its undo history. Changing source closes any open edit and connection
 * rows before the controls are configured for the new source. While an edit is open, refresh
 * leaves the history and point controls alone and keeps undo and redo disabled.
 */
#include "workshop/ModulationWorkshop.h"

#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "ui/Card.h"
#include "ui/Fonts.h"
#include "workshop/ModulationParameters.h"
#include "workshop/WorkshopTexts.h"

namespace
{
void styleLabel (juce::Label& label, juce::Colour colour, float height, bool bold)
{
    label.setColour (juce::Label::textColourId, colour);
    label.setFont (ui::font (height, bold ? juce::Font::bold : juce::Font::plain));
}
} // namespace

ModulationWorkshop::ModulationWorkshop (TeskProcessor& owner, int initialSource) : processor (owner), edits (owner)
{
    graph.setComponentID ("modulationGraph");
    setComponentID ("modulationWorkshop");
    setWantsKeyboardFocus (true);
    // After an edit ends, only the graph repaints. After undo or redo restores values, the whole
    // view refreshes.
    edits.onEditEnded = [this] { graph.repaint(); };
    edits.onRestored = [this] { refresh(); };

    buildChildren();
    setUpSourceControls();

    // selectSource runs only after the children exist, because it configures and refreshes them.
    selectSource (initialSource);
    startTimerHz (24);
}

ModulationWorkshop::~ModulationWorkshop()
{
    // The timer stops before the open edit is closed, so no refresh can fire during teardown.
    stopTimer();
    edits.endEdit();
}

void ModulationWorkshop::buildChildren()
{
    for (auto* child : std::initializer_list<juce::Component*> {
             &graph, &sourceBox, &shapeBox, &stepBox, &doneButton, &undoButton, &redoButton, &titleLabel, &helpLabel,
             &connectionsLabel, &connectionView, &stepValueSlider, &stepValueLabel })
        addAndMakeVisible (child);
    for (auto& t : tools)
        addAndMakeVisible (t);
    for (auto* child : std::initializer_list<juce::Component*> { &convertButton, &deleteButton, &snapBox,
                                                                 &curveModeBox, &saveButton, &loadButton, &starterBox })
        addAndMakeVisible (child);
    for (auto& s : pointSliders)
        addAndMakeVisible (s);

    sourceBox.setComponentID ("expandedModSource");
    sourceBox.addItemList (tesk::workshopSourceNames, 1);
    // Item ids are 1-based, so id 1 is source 0. An empty selection gives -1, which selectSource
    // clamps to 0.
    sourceBox.onChange = [this] { selectSource (sourceBox.getSelectedId() - 1); };
    doneButton.setComponentID ("closeModulation");
    undoButton.setComponentID ("modulationUndo");
    redoButton.setComponentID ("modulationRedo");
    doneButton.onClick = [this]
    {
        endEdit();
        if (onClose)
            onClose();
    };
    undoButton.onClick = [this] { undoEdit(); };
    redoButton.onClick = [this] { redoEdit(); };

    const auto& palette = ui::activePalette;
    styleLabel (titleLabel, palette.text, 18.0f, true);
    styleLabel (helpLabel, palette.dimText, 11.0f, false);
    styleLabel (connectionsLabel, palette.accent4, 13.0f, true);
    styleLabel (stepValueLabel, palette.dimText, 11.0f, true);
    stepValueLabel.setText ("STEP VALUE", juce::dontSendNotification);

    connectionView.setViewedComponent (&connectionList, false);
    connectionView.setScrollBarsShown (true, false);
    // One row per route slot is created up front as a hidden child. refreshConnections shows only
    // the rows routed from the current source.
    for (int slot = 0; slot < tesk::numRouteSlots; ++slot)
    {
        connections.push_back (std::make_unique<WorkshopConnection> (processor, slot));
        connectionList.addChildComponent (*connections.back());
    }

    saveButton.setComponentID ("saveModulationPreset");
    loadButton.setComponentID ("loadModulationPreset");
    saveButton.onClick = [this] { choosePreset (true); };
    loadButton.onClick = [this] { choosePreset (false); };
    starterBox.setComponentID ("modulationStarter");
    for (int i = 0; i < 3; ++i)
        starterBox.addItem (tesk::starterNames[(size_t) i], i + 1);
    starterBox.setTextWhenNothingSelected ("Starter library...");
    starterBox.onChange = [this]
    {
        const int id = starterBox.getSelectedId();
        // Resetting the box to id 0 without notification returns it to its placeholder, so the
        // same starter can be chosen again. That reset never re-enters this handler.
        if (id == 0)
            return;
        starter (id);
        starterBox.setSelectedId (0, juce::dontSendNotification);
    };
}

void ModulationWorkshop::selectSource (int newSource)
{
    // The open edit and every connection row are closed while source still names the old source.
    endEdit();
    for (auto& row : connections)
        row->finish();
    source = tesk::clampWorkshopSource (newSource);
    sourceBox.setSelectedId (source + 1, juce::dontSendNotification);
    edits.selectSource (source);
    configure();
    refresh();
}

void ModulationWorkshop::timerCallback()
{
    refresh();
}

void ModulationWorkshop::refresh()
{
    if (edits.editing() && ! edits.editCurrent()) // a stale edit closes; the graph drops its drag
        dragTarget = -1;
    if (! edits.editing())
    {
        edits.historyCurrent();
        refreshPointControls();
    }
    // Undo and redo stay disabled during an open edit, even when history steps exist.
    undoButton.setEnabled (! edits.editing() && ! edits.undoSteps().empty());
    redoButton.setEnabled (! edits.editing() && ! edits.redoSteps().empty());

    if (source == tesk::sequencerSource)
        refreshSteps();
    if (tesk::isLfoSource (source) && ! controls.empty())
        controls.front()->setEnabled (processor.parameterValues[(size_t) tesk::lfoClockParam (source)]->load() < 0.5f);
    refreshConnections();
    graph.repaint();
}

void ModulationWorkshop::refreshSteps()
{
    // The float step count is truncated and clamped to 1-32. Example: 8.0 gives 8 steps and the
    // items "Step 1" to "Step 8".
    const int steps = juce::jlimit (1, 32, (int) processor.parameterValues[(size_t) tesk::seqStepsParam]->load());
    // A selection beyond the step count moves to the last step, except during an edit. configure
    // then rebuilds the controls for that step.
    if (selectedStep >= steps && ! edits.editing())
    {
        selectedStep = steps - 1;
        configure();
    }
    updating = true;
    // The item list is rebuilt only when its length differs from the step count.
    if (stepBox.getNumItems() != steps)
    {
        stepBox.clear (juce::dontSendNotification);
        for (int k = 1; k <= steps; ++k)
            stepBox.addItem ("Step " + juce::String (k), k);
    }
    stepBox.setSelectedId (selectedStep + 1, juce::dontSendNotification);
    if (! edits.editing())
        if (const auto values = processor.currentShape (tesk::sequencerSource))
            stepValueSlider.setValue ((*values)[(size_t) juce::jlimit (0, 31, selectedStep)], juce::dontSendNotification);
    updating = false;
}

void ModulationWorkshop::refreshConnections()
{
    const int routeSource = tesk::routeSourceOf (source);
    int y = 0;
    for (int slot = 0; slot < tesk::numRouteSlots; ++slot)
    {
        auto& row = *connections[(size_t) slot];
        // A slot's row shows when the whole value of its route parameter equals this source's
        // route value. The amplitude envelope never shows a row.
        const bool shown = source != tesk::amplitudeSource
                           && tesk::wholeRouteValue (processor.parameterValues[(size_t) tesk::slotParams[(size_t) slot]]->load())
                                  == routeSource;
        if (! shown)
        {
            row.finish();
            row.setVisible (false);
            continue;
        }
        row.refresh();
        // Rows are 64 high, placed 68 apart. Example: three shown rows leave y at 204, which
        // becomes the list height.
        row.setBounds (0, y, 272, 64);
        row.setVisible (true);
        y += 68;
    }
    // The height is at least 1, so an empty list still has a nonzero size.
    connectionList.setSize (276, std::max (y, 1));
    connectionsLabel.setText (source == tesk::amplitudeSource ? "Amplitude controls the voice"
                              : y > 0                         ? "CONNECTED KNOBS"
                                                              : "NO CONNECTIONS YET",
                              juce::dontSendNotification);
}

bool ModulationWorkshop::keyPressed (const juce::KeyPress& key)
{
    // Delete removes a contour point only while a contour is shown. Otherwise the key falls
    // through to the checks below.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && contourShown())
    {
        deletePoint();
        return true;
    }
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        endEdit();
        if (onClose)
            onClose();
        return true;
    }
    // Every history key other than undo redoes.
    if (const auto history = ui::historyKey (key); history != ui::HistoryKey::none)
    {
        if (history == ui::HistoryKey::undo)
            undoEdit();
        else
            redoEdit();
        return true;
    }
    // Unhandled keys return false so the key can pass on to other components.
    return false;
}

void ModulationWorkshop::resized()
{
    titleLabel.setBounds (248, 87, 410, 32);
    sourceBox.setBounds (665, 88, 227, 30);
    undoButton.setBounds (1066, 88, 82, 30);
    redoButton.setBounds (1156, 88, 82, 30);
    doneButton.setBounds (1252, 88, 90, 30);
    // Layout uses fixed coordinates, and the shape box width and tool positions depend on the
    // source kind.
    shapeBox.setBounds (250, 135, source == tesk::sequencerSource ? 145 : 176, 30);
    stepBox.setBounds (922, 135, 118, 30);
    for (int k = 0; k < (int) tools.size(); ++k)
    {
        // Example: the third LFO tool (k = 2) starts at x 436 + 196 = 632.
        if (tesk::isLfoSource (source))
            tools[(size_t) k].setBounds (436 + 98 * k, 135, 92, 30);
        else if (source == tesk::sequencerSource)
            tools[(size_t) k].setBounds (405 + 80 * k, 135, 75, 30);
        else
            tools[(size_t) k].setBounds (250, 135, 140, 30);
    }
    graph.setBounds (250, 180, 790, 400);
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i]->setBounds (248 + 133 * (int) (i % 6), 596 + 96 * (int) (i / 6), 127, 84);
    stepValueLabel.setBounds (780, 692, 127, 22);
    stepValueSlider.setBounds (784, 716, 119, 52);
    helpLabel.setBounds (250, 810, 790, 38);
    connectionsLabel.setBounds (1058, 222, 290, 32);
    connectionView.setBounds (1056, 260, 290, 550);
    saveButton.setBounds (1060, 135, 132, 30);
    loadButton.setBounds (1202, 135, 132, 30);
    starterBox.setBounds (1060, 175, 274, 30);
    convertButton.setBounds (250, 779, 132, 27);
    snapBox.setBounds (390, 779, 115, 27);
    deleteButton.setBounds (513, 779, 104, 27);
    curveModeBox.setBounds (920, 778, 120, 28);
    for (int k = 0; k < 3; ++k)
        pointSliders[(size_t) k].setBounds (624 + 98 * k, 772, 94, 37);
}

void ModulationWorkshop::paint (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    // A dimmed backdrop covers the whole window under the card. The line at x 1048 divides the
    // graph side from the connections column.
    g.fillAll (juce::Colours::black.withAlpha (0.76f));
    const juce::Rectangle<float> card (230.0f, 76.0f, 1134.0f, 785.0f);
    g.setColour (palette.surface);
    g.fillRoundedRectangle (card, 10.0f);
    g.setColour (palette.outline);
    g.drawRoundedRectangle (card, 10.0f, 1.0f);
    g.drawVerticalLine (1048, 135.0f, 837.0f);
}
