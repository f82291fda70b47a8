// What the workshop shows for each source: rows, texts and tools, the sequencer's step editor, the "Load
// shape..." box and the point inspector of an LFO's breakpoint contour. Every change goes through an edit.

#include "library/BuiltInShapes.h"
#include "processor/Processor.h"
#include "workshop/ModulationParameters.h"
#include "workshop/ModulationWorkshop.h"
#include "workshop/WorkshopTexts.h"

namespace
{
// Indices into pointSliders and pointDrags. The same k also picks each slider's component ID
// suffix, its text prefix and its tooltip: 0 is time, 1 is value, 2 is curve.
constexpr int timeSlider = 0, valueSlider = 1, curveSlider = 2;

const char* const lfoHelp = "Draw 32 samples, or convert to editable breakpoints. Tempo determines cycle length; "
                            "phase and playback settings are retained.";
const char* const contourHelp = "Click to add/select; drag to move; right-click/Delete removes an interior point. "
                                "Time / Value / Curve below; purple selects, amber plays.";
const char* const sequencerHelp = "Modulation, not MIDI notes. Draw values, gate and probability; click ties to hold "
                                  "into the next step. Ties restart at each cycle.";
const char* const envelopeHelp = "Drag attack, decay/sustain or release nodes. Curve 0 is linear. Sustain hold is "
                                 "illustrated as 1 second; release starts on note-off.";

// Sets the captions of the first tools in order and leaves any later tools with their old text. k
// indexes the array unchecked, so callers pass at most six captions.
void setCaptions (std::array<juce::TextButton, 6>& tools, std::initializer_list<const char*> captions)
{
    size_t k = 0;
    for (const auto* caption : captions)
        tools[k++].setButtonText (caption);
}
} // namespace

int ModulationWorkshop::envelopeBase() const noexcept
{
    return tesk::envelopeBaseOf (source);
}

int ModulationWorkshop::curveBase() const noexcept
{
    return tesk::curveBaseOf (source);
}

void ModulationWorkshop::setUpSourceControls()
{
    shapeBox.setComponentID ("expandedShape");
    // Item IDs are index + 1 because a JUCE ComboBox treats ID 0 as "nothing selected";
    // shapeChosen undoes the offset with id - 1.
    for (int i = 0; i < tesk::numBuiltInShapes; ++i)
        shapeBox.addItem (tesk::motionShapes.names[(size_t) i], i + 1);
    shapeBox.setTextWhenNothingSelected ("Load shape...");
    shapeBox.onChange = [this] { shapeChosen(); };

    for (int k = 0; k < (int) tools.size(); ++k)
    {
        tools[(size_t) k].setComponentID ("modulationTool" + juce::String (k));
        // Each tool captures only its position k, so tool(k) acts by position while configure
        // changes the captions per source.
        tools[(size_t) k].onClick = [this, k] { tool (k); };
    }

    stepBox.setComponentID ("expandedStep");
    stepBox.onChange = [this] { stepChosen(); };

    stepValueSlider.setComponentID ("expandedStepValue");
    stepValueSlider.setRange (-1.0, 1.0, 0.0);
    stepValueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    stepValueSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 105, 20);
    stepValueSlider.setNumDecimalPlacesToDisplay (3);
    // The slider's drag opens and closes stepValueDrag's edit, and stepValueChanged writes only
    // while that edit is current.
    stepValueSlider.onDragStart = [this] { stepValueDrag.start(); };
    stepValueSlider.onDragEnd = [this] { stepValueDrag.end(); };
    stepValueSlider.onValueChange = [this] { stepValueChanged(); };

    convertButton.setComponentID ("convertModulationMode");
    convertButton.onClick = [this] { convertMode(); };
    deleteButton.setComponentID ("deleteBreakpoint");
    deleteButton.onClick = [this] { deletePoint(); };

    snapBox.addItemList (tesk::snapChoices, 1);
    snapBox.setSelectedId (1, juce::sendNotificationAsync);
    snapBox.setTooltip ("Snap point time to a fraction of the LFO cycle. Tempo sets the cycle's musical duration.");

    curveModeBox.addItemList (tesk::curveModes, 1);
    curveModeBox.onChange = [this] { curveModeChosen(); };

    static constexpr const char* prefixes[3] { "T ", "V ", "C " };
    static constexpr const char* tips[3] { "Time 0-1 cycle", "Value -1 to +1", "Curve -1 to +1; outgoing segment" };
    for (int k = 0; k < 3; ++k)
    {
        auto& slider = pointSliders[(size_t) k];
        slider.setComponentID ("breakpointNumeric" + juce::String (k));
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 105, 20);
        // Time runs from 0 to 1, while value and curve run from -1 to 1. An interval of 0 leaves
        // the sliders continuous.
        slider.setRange (k == timeSlider ? 0.0 : -1.0, 1.0, 0.0);
        slider.setNumDecimalPlacesToDisplay (4);
        const juce::String prefix (prefixes[k]);
        // For example, the curve slider at 0.25 shows "C 0.2500". The parser strips the leading T,
        // V, C and spaces, so the same text reads back as 0.25.
        slider.textFromValueFunction = [prefix] (double value) { return prefix + juce::String (value, 4); };
        slider.valueFromTextFunction = [] (const juce::String& text)
        { return text.trimCharactersAtStart ("TVC ").getDoubleValue(); };
        // Redraws the text box at once so it shows the prefixed format before any value is set.
        slider.updateText();
        slider.setTooltip (tips[k]);
        slider.onDragStart = [this, k] { pointDrags[(size_t) k].start(); };
        slider.onDragEnd = [this, k] { pointDrags[(size_t) k].end(); };
        slider.onValueChange = [this, k] { pointChanged (k); };
    }
}

void ModulationWorkshop::configure()
{
    // Rebuilds everything for the current source. The starter list is replaced without a change
    // message, and the old rows are destroyed from the back before new ones are added.
    starterBox.clear (juce::dontSendNotification);
    starterBox.addItemList (tesk::starterNamesOf (source), 1);
    while (! controls.empty())
        controls.pop_back();

    const bool sequencer = source == tesk::sequencerSource;
    // The shape box is shown for every source numbered up to and including the sequencer.
    shapeBox.setVisible (source <= tesk::sequencerSource);
    stepBox.setVisible (sequencer);
    stepValueSlider.setVisible (sequencer);
    stepValueLabel.setVisible (sequencer);
    // All six tools are made visible first; the envelope branch then hides every tool but the
    // first.
    for (auto& t : tools)
        t.setVisible (true);

    if (tesk::isLfoSource (source))
    {
        titleLabel.setText ("LFO / MOTION EDITOR", juce::dontSendNotification);
        addControl (tesk::rateParams[(size_t) source], "RATE / Hz", {});
        addControl (tesk::lfoClockParam (source), "TEMPO", tesk::lfoClocks);
        addControl (tesk::lfoModeParam (source), "PLAYBACK", tesk::lfoPlaybacks);
        addControl (tesk::lfoPhaseParam (source), "START PHASE", {});
        addControl (tesk::lfoLegatoParam, "LEGATO / ALL LFOs", tesk::lfoLegatos);
        setCaptions (tools, { "Invert", "Reverse", "Smooth", "Curve -", "Curve +", "Reset sine" });
    }
    else if (sequencer)
    {
        titleLabel.setText ("SEQUENCER / STEP EDITOR", juce::dontSendNotification);
        addControl (tesk::seqStepsParam, "STEPS", tesk::stepCounts);
        addControl (90, "STEP LENGTH", tesk::clocks);
        addControl (175, "DIRECTION", tesk::seqDirections);
        addControl (176, "SWING / 0-0.75", {});
        addControl (93, "START", tesk::seqStarts);
        addControl (92, "PITCH", tesk::seqPitches);
        addControl (91, "SMOOTH / seconds", {});
        // These three rows are bound to selectedStep's own parameters, so choosing another step
        // needs a new configure to rebind them, which stepChosen does.
        addControl (tesk::seqGateParam (selectedStep), "STEP GATE / 0-1", {});
        addControl (tesk::seqChanceParam (selectedStep), "PROBABILITY / 0-1", {});
        addControl (tesk::seqTieParam (selectedStep), "TIE TO NEXT", tesk::stepTies);
        setCaptions (tools, { "Invert", "Reverse", "Shift <", "Shift >", "Randomize", "Clear" });
        helpLabel.setText (sequencerHelp, juce::dontSendNotification);
    }
    else
    {
        const int b = envelopeBase(), c = curveBase();
        titleLabel.setText (source == tesk::amplitudeSource ? "AMPLITUDE / ENVELOPE EDITOR" : "MODULATION / ENVELOPE EDITOR",
                            juce::dontSendNotification);
        addControl (b, "ATTACK / seconds", {});
        addControl (b + 1, "DECAY / seconds", {});
        addControl (b + 2, "SUSTAIN / 0-1", {});
        addControl (b + 3, "RELEASE / seconds", {});
        addControl (c, "ATTACK CURVE", {});
        addControl (c + 1, "DECAY CURVE", {});
        addControl (c + 2, "RELEASE CURVE", {});
        addControl (tesk::envelopeLegatoParam, "LEGATO / ALL ENVs", tesk::envelopeLegatos);
        // The three loop rows are added only when loopBaseOf gives a non-negative base for this
        // source.
        if (const int loop = tesk::loopBaseOf (source); loop >= 0)
        {
            addControl (loop, "LOOP / ATTACK + DECAY", tesk::envelopeLoops);
            addControl (loop + 1, "LOOP START / 0-1", {});
            addControl (loop + 2, "LOOP END / 0-1", {});
        }
        for (size_t k = 1; k < tools.size(); ++k)
            tools[k].setVisible (false);
        tools[0].setButtonText ("Linear curves");
        helpLabel.setText (envelopeHelp, juce::dontSendNotification);
    }
    // Runs after the rows exist: it shows or hides the point controls, sets the LFO help text, and
    // resized then lays out the new rows.
    refreshPointControls();
    resized();
}

// Each row gets its own Drag, shared by its three callbacks through a shared_ptr. A change is
// written only while that drag's edit is current, so changes after the edit has closed write
// nothing.
void ModulationWorkshop::addControl (int param, const juce::String& label, juce::StringArray options)
{
    auto row = std::make_unique<WorkshopControl> (processor, param, label, std::move (options));
    auto drag = std::make_shared<WorkshopEdits::Drag> (edits);
    row->onBegin = [drag] { drag->start(); };
    row->onEnd = [drag] { drag->end(); };
    row->onChange = [this, drag, param] (float value)
    {
        if (drag->current())
            write (param, value);
    };
    addAndMakeVisible (*row);
    controls.push_back (std::move (row));
}

bool ModulationWorkshop::contourShown()
{
    return tesk::isLfoSource (source) && processor.readBreakpoints (source).enabled;
}

void ModulationWorkshop::refreshPointControls()
{
    const bool lfo = tesk::isLfoSource (source);
    // Sources other than LFOs use a default Breakpoints and are never read, so on is false for
    // them.
    const auto contour = lfo ? processor.readBreakpoints (source) : tesk::Breakpoints {};
    const bool on = lfo && contour.enabled;

    convertButton.setVisible (lfo);
    convertButton.setButtonText (on ? "To drawing..." : "To breakpoints");
    for (auto* c : std::initializer_list<juce::Component*> { &snapBox, &deleteButton, &curveModeBox })
        c->setVisible (on);
    for (auto& s : pointSliders)
        s.setVisible (on);
    // While the contour is on, the drawing tools and the shape box are disabled; they are enabled
    // again when it is off.
    for (auto& t : tools)
        t.setEnabled (! on);
    shapeBox.setEnabled (! on);
    if (lfo)
        helpLabel.setText (on ? contourHelp : lfoHelp, juce::dontSendNotification);

    // Returns before any slider is set while an edit is open, so a value being dragged is not
    // overwritten by the published state. The first refresh after the edit closes fills the
    // sliders.
    if (! on || edits.editing())
        return;
    // Clamps the selection into 0 to count - 1. For example, selectedPoint 7 with a count of 5
    // becomes 4.
    if (selectedPoint < 0)
        selectedPoint = 0;
    if (selectedPoint >= contour.count)
        selectedPoint = contour.count - 1;
    const auto& point = contour.points[(size_t) selectedPoint];
    // holdCurve marks a step/hold segment. The curve slider then shows 0 and is disabled, and the
    // mode box selects item 2.
    const bool step = point.curve == tesk::Breakpoints::holdCurve;
    const bool last = selectedPoint == contour.count - 1;
    // The first and last points have fixed times (pointChanged pins them to 0 and 1) and cannot be
    // deleted. The last point also has no outgoing segment, so it has no curve or mode.
    const bool interior = selectedPoint > 0 && ! last;
    // The flag makes pointChanged and curveModeChosen ignore anything raised while these controls
    // are set from the published contour.
    updating = true;
    pointSliders[timeSlider].setValue (point.x, juce::dontSendNotification);
    pointSliders[valueSlider].setValue (point.y, juce::dontSendNotification);
    pointSliders[curveSlider].setValue (step ? 0.0f : point.curve, juce::dontSendNotification);
    curveModeBox.setSelectedId (step ? 2 : 1, juce::dontSendNotification);
    pointSliders[timeSlider].setEnabled (interior);
    deleteButton.setEnabled (interior);
    curveModeBox.setEnabled (! last);
    pointSliders[curveSlider].setEnabled (! last && ! step);
    pointSliders[valueSlider].setEnabled (true);
    updating = false;
}

void ModulationWorkshop::stepChosen()
{
    if (updating)
        return;
    // Any open edit is closed before the rows are rebound. ID 0, meaning nothing selected, maps to
    // step 0 through the max.
    endEdit();
    selectedStep = std::max (0, stepBox.getSelectedId() - 1);
    configure();
}

void ModulationWorkshop::stepValueChanged()
{
    if (updating || ! stepValueDrag.current())
        return; // outside its drag's edit: the next refresh shows the published value again
    const auto published = processor.currentShape (tesk::sequencerSource);
    // When no shape is published, or it is shorter than the selected step, nothing is written.
    if (published == nullptr || selectedStep < 0 || selectedStep >= (int) published->size())
        return;
    // Copies the published values, replaces the one step, and publishes the whole shape again
    // through shape().
    auto values = *published;
    values[(size_t) selectedStep] = (float) stepValueSlider.getValue();
    shape (values);
}

void ModulationWorkshop::shapeChosen()
{
    const int id = shapeBox.getSelectedId();
    if (id < 1)
        return;
    beginEdit();
    tesk::MotionShape values {};
    // Samples built-in shape id - 1 at phase i / 32. For example, sample 8 is read at phase 0.25.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = tesk::motionShapes (id - 1, (double) i / 32.0);
    shape (values);
    endEdit();
    // Goes back to nothing selected so the box shows "Load shape..." again. This also lets
    // choosing the same shape a second time fire onChange.
    shapeBox.setSelectedId (0, juce::dontSendNotification);
}

void ModulationWorkshop::deletePoint()
{
    if (! contourShown())
        return;
    beginEdit();
    auto c = processor.readBreakpoints (source);
    // Only interior points are removed. For example, with a count of 5 and point 2 selected,
    // points 3 and 4 move down to 2 and 3, slot 4 is cleared and the count becomes 4. The
    // selection stays at 2, and the min keeps it in range.
    if (selectedPoint > 0 && selectedPoint < c.count - 1)
    {
        for (int i = selectedPoint; i < c.count - 1; ++i)
            c.points[(size_t) i] = c.points[(size_t) i + 1];
        c.points[(size_t) c.count - 1] = {};
        --c.count;
        selectedPoint = std::min (c.count - 1, selectedPoint);
        publishPoints (c);
    }
    endEdit();
    refreshPointControls();
}

void ModulationWorkshop::curveModeChosen()
{
    if (updating || ! contourShown())
        return;
    beginEdit();
    auto c = processor.readBreakpoints (source);
    if (selectedPoint >= 0 && selectedPoint < c.count)
    {
        // Mode item 2 stores holdCurve. Item 1 stores the curve slider's value, which
        // refreshPointControls set to 0 for a held point, so switching back from hold gives curve
        // 0.
        c.points[(size_t) selectedPoint].curve = curveModeBox.getSelectedId() == 2
                                                     ? tesk::Breakpoints::holdCurve
                                                     : (float) pointSliders[curveSlider].getValue();
        publishPoints (c);
    }
    endEdit();
}

void ModulationWorkshop::pointChanged (int k)
{
    if (updating || ! tesk::isLfoSource (source))
        return;
    // A change outside a drag (arrow keys, an assistive tool) is an edit of its own. One inside a drag
    // belongs to the drag's edit, and once that has closed the rest of the drag changes nothing.
    auto& drag = pointDrags[(size_t) k];
    const bool ownEdit = ! drag.held();
    // A change of its own is bracketed by beginEdit and endEdit around this one write.
    if (ownEdit)
        beginEdit();
    else if (! drag.current())
        return;

    auto c = processor.readBreakpoints (source);
    const int i = selectedPoint;
    if (i >= 0 && i < c.count)
    {
        auto& point = c.points[(size_t) i];
        const float v = (float) pointSliders[(size_t) k].getValue();
        if (k == curveSlider)
        {
            point.curve = v;
        }
        else
        {
            // Only the moved slider's coordinate changes; the other coordinate is taken from the
            // stored point.
            float x = k == timeSlider ? v : point.x;
            const float y = k == valueSlider ? v : point.y;
            // The first point is pinned to 0 and the last to 1, and an interior point is clamped
            // between its neighbours. For example, with neighbours at 0.25 and 0.5, a time of 0.7
            // becomes 0.5 and a time of 0.1 becomes 0.25, so points stay in time order and may
            // equal a neighbour.
            if (i == 0)
                x = 0.0f;
            else if (i == c.count - 1)
                x = 1.0f;
            else
                x = std::max (c.points[(size_t) i - 1].x, std::min (c.points[(size_t) i + 1].x, x));
            point.x = x;
            point.y = juce::jlimit (-1.0f, 1.0f, y);
        }
        publishPoints (c);
    }
    if (ownEdit)
        endEdit();
}
