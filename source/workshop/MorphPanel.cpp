/*
 * Overlay that rebuilds a frame range of the viewed oscillator's wave bank from two drawn or
 * loaded endpoint waves, and moves or animates that oscillator's scan parameter across the range.
 * The panel keeps a pointer to the bank it last read. current() compares it with the processor's
 * published bank before each action; any difference reloads the endpoints and refuses the action.
 * Building goes through waveView.replaceMorphRange, after which the panel re-binds to the new bank
 * itself. Animate writes an LFO and an Off route slot chosen by morph::chooseAnimation and
 * remembers the slot so Stop can switch it off. A timer re-runs refresh to follow changes made
 * elsewhere.
 */
#include "workshop/MorphPanel.h"

#include <algorithm>
#include <cmath>

#include "library/BuiltInShapes.h"
#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "ui/Card.h"
#include "ui/Fonts.h"
#include "ui/MorphFrame.h"
#include "workshop/MorphAnimation.h"

namespace
{
constexpr int maxFrames = 16;
constexpr int maxCount = 14;
constexpr int defaultCount = 3;
// Style IDs are 1-based; buildMorph passes the ID minus one as the style index.
constexpr int defaultStyleId = 2; // "Spectral blend"

const juce::String tableChangedText = "Table changed: endpoints refreshed. Choose a range before building again.";
} // namespace

MorphPanel::MorphPanel (WaveView& view) : waveView (view), processor (view.processor)
{
    setComponentID ("morphPanel");
    setWantsKeyboardFocus (true);
    setUpControls();
    bindActions();
    reload();
    startTimerHz (refreshHz);
}

MorphPanel::~MorphPanel()
{
    // Stopping the timer first keeps refresh from running while the panel is torn down.
    stopTimer();
    // A drag cut short by closing the panel still ends its host gesture.
    positionDragEnded();
}

//======================================================================================================
// Construction

void MorphPanel::setUpControls()
{
    const std::pair<juce::Component*, const char*> children[] {
        { &startWave, "morphStartWave" },     { &endWave, "morphEndWave" },
        { &startFrameBox, "morphStartFrame" }, { &endFrameBox, "morphEndFrame" },
        { &startShapeBox, "morphStartShape" }, { &endShapeBox, "morphEndShape" },
        { &styleBox, "easyMorphStyle" },       { &countBox, "easyMorphCount" },
        { &matchButton, "easyMorphMatch" },    { &buildButton, "buildEasyMorph" },
        { &animateButton, "animateMorph" },    { &stopButton, "stopMorph" },
        { &doneButton, "closeMorph" },         { &undoButton, "easyMorphUndo" },
        { &redoButton, "easyMorphRedo" },      { &positionSlider, "morphPosition" },
        { &messageLabel, "morphMessage" },
    };
    for (auto [child, id] : children)
    {
        addAndMakeVisible (*child);
        child->setComponentID (id);
    }

    messageLabel.setColour (juce::Label::textColourId, ui::activePalette.text);
    messageLabel.setFont (ui::font (12.0f));
    messageLabel.setBorderSize ({ 1, 0, 1, 0 }); // flush with the headings above it, not a label's 5 pixels in

    for (auto* box : { &startShapeBox, &endShapeBox })
    {
        for (int i = 0; i < tesk::numBuiltInShapes; ++i)
            box->addItem (tesk::waveShapes.names[(size_t) i], i + 1);
        box->setTextWhenNothingSelected ("Load shape...");
    }
    for (int i = 0; i < tesk::numMorphStyles; ++i)
        styleBox.addItem (tesk::morphStyleNames[(size_t) i], i + 1);
    styleBox.setSelectedId (defaultStyleId, juce::dontSendNotification);
    // Item ID equals the count, so the selected ID can be used directly as the number of
    // intermediate frames.
    for (int k = 1; k <= maxCount; ++k)
        countBox.addItem (juce::String (k) + " intermediate frames", k);
    countBox.setSelectedId (defaultCount, juce::dontSendNotification);
    chosenCount = defaultCount;

    positionSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    positionSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 28);
    positionSlider.setRange (0.0, 100.0, 0.01);
    positionSlider.setTextValueSuffix (" %");
    positionSlider.setTooltip ("Moves the existing oscillator Position between the displayed endpoint frames. Play a "
                               "MIDI note to hear it. Modulation can move the sound beyond this base value.");
    animateButton.setTooltip ("Add a 0.25 Hz sine LFO using an unused LFO and an Off matrix slot. Existing active "
                              "Position modulation is preserved.");
    matchButton.setTooltip ("Bake endpoint RMS matching into generated frames, subject to unity peak and 8x gain limits.");
    buildButton.setTooltip ("Replace the selected frame range with these two endpoints and generated frames. Frames "
                            "outside the range are preserved. Undo restores the complete previous table.");
}

void MorphPanel::bindActions()
{
    const auto shapeBox = [] (juce::ComboBox& box, MorphEndpoint& endpoint)
    {
        // The shape box works as a one-shot menu. It loads the choice, then silently returns to
        // "Load shape...", so the same shape can be chosen again and the reset does not call this
        // handler.
        box.onChange = [&box, &endpoint]
        {
            if (const int id = box.getSelectedId(); id > 0)
                endpoint.loadShape (id - 1);
            box.setSelectedId (0, juce::dontSendNotification);
        };
    };
    shapeBox (startShapeBox, startWave);
    shapeBox (endShapeBox, endWave);

    for (auto* endpoint : { &startWave, &endWave })
        endpoint->onChange = [this]
        {
            // Any endpoint edit marks the build as pending; nothing reaches the table until Build.
            draftChanged = true;
            setMessage ("Endpoint draft changed. Click Build morph to hear it; Done discards unbuilt edits.");
            refresh();
        };

    startFrameBox.onChange = [this] { chooseFrame (true); };
    endFrameBox.onChange = [this] { chooseFrame (false); };

    const auto settingChanged = [this]
    {
        draftChanged = true;
        setMessage ("Morph settings changed. Click Build morph to apply them.");
        refresh();
    };
    styleBox.onChange = settingChanged;
    countBox.onChange = [this, settingChanged]
    {
        chosenCount = countBox.getSelectedId();
        settingChanged();
    };
    matchButton.onClick = settingChanged;

    buildButton.onClick = [this] { buildMorph(); };
    animateButton.onClick = [this] { animateMorph(); };
    stopButton.onClick = [this] { stopAddedRoute(); };
    undoButton.onClick = [this] { historyStep (false); };
    redoButton.onClick = [this] { historyStep (true); };
    doneButton.onClick = [this] { close(); };

    // Drag start and end bracket a single host gesture; value changes in between are written into
    // it.
    positionSlider.onDragStart = [this] { positionDragStarted(); };
    positionSlider.onValueChange = [this] { positionChanged(); };
    positionSlider.onDragEnd = [this] { positionDragEnded(); };
}

//======================================================================================================
// The table and the range

std::shared_ptr<const tesk::Bank> MorphPanel::publishedBank() const
{
    // A negative kind, a view of something other than an oscillator, gives no bank.
    return waveView.kind >= 0 ? processor.currentBank (waveView.kind) : nullptr;
}

int MorphPanel::frames() const noexcept
{
    // A missing bank counts as one frame. A bank's own count is clamped to 1-16.
    return bank != nullptr ? std::clamp (bank->frames, 1, maxFrames) : 1;
}

int MorphPanel::scanParameter() const noexcept
{
    // The scan parameter is the first parameter of the viewed oscillator, with the kind clamped to
    // 0-5.
    return tesk::oscillatorFirstParams[(size_t) std::clamp (waveView.kind, 0, 5)];
}

float MorphPanel::parameterValue (int param) const
{
    return processor.parameterValues[(size_t) param]->load();
}

void MorphPanel::fillFrameBoxes()
{
    for (auto* box : { &startFrameBox, &endFrameBox })
    {
        // Cleared without notification, so rebuilding the list does not trigger chooseFrame.
        box->clear (juce::dontSendNotification);
        for (int i = 1; i <= frames(); ++i)
            box->addItem ("Frame " + juce::String (i), i);
    }
    startFrameBox.setSelectedId (startIndex + 1, juce::dontSendNotification);
    endFrameBox.setSelectedId (endIndex + 1, juce::dontSendNotification);
}

void MorphPanel::reload()
{
    // A view of something other than an oscillator has no bank here: the panel then shows one silent frame
    // and every action is refused.
    bank = publishedBank();
    const int f = frames();
    // Starts at the view's selected frame but no later than the second-to-last frame, so an end
    // frame can follow. Example: 8 frames with frame 7 selected give start 6 and end 7. With one
    // frame both indices are 0.
    startIndex = std::min (f < 3 ? 0 : f - 2, waveView.selectedFrame());
    endIndex = std::min (f - 1, startIndex + 1);
    fillFrameBoxes();
    readEndpoints();
}

void MorphPanel::readEndpoints()
{
    // Each endpoint copies 1024 samples from its frame. Without a bank the endpoints go silent.
    for (auto [endpoint, frame] : { std::pair { &startWave, startIndex }, std::pair { &endWave, endIndex } })
    {
        if (bank != nullptr)
            std::copy (bank->samples[frame], bank->samples[frame] + MorphEndpoint::size, endpoint->samples.begin());
        else
            endpoint->samples.fill (0.0f);
        endpoint->repaint();
    }
    // Re-reading the endpoints discards any unbuilt drafts.
    draftChanged = false;
    setMessage ("Choose shapes or draw both waves, then Build morph. Play a note and move Morph Position.");
    // Building keeps the start and end frames and replaces the frames between them, giving frames
    // - (end - start) + 1 + count frames. Limiting that to 16 allows a count of at most room.
    // Example: 8 frames with range 2-3 give room 8. When room is 0 or less the count is left
    // alone, and tooManyFrames disables Build.
    const int room = 15 - frames() + (endIndex - startIndex);
    if (room > 0 && chosenCount > room)
    {
        countBox.setSelectedId (room, juce::dontSendNotification);
        chosenCount = room;
    }
    refresh();
}

bool MorphPanel::current()
{
    // Compared by pointer: any newly published bank, even with the same contents, counts as a
    // change.
    if (publishedBank() == bank)
        return true;
    // After an outside table change the panel forgets its animation route, so Stop will not touch
    // that slot.
    addedSlot = -1;
    reload();
    setMessage (tableChangedText);
    return false;
}

void MorphPanel::chooseFrame (bool start)
{
    if (! current())
        return;
    if (start)
    {
        // With nothing selected (ID 0) the box counts as frame 1. A start moved past the end pulls
        // the end along; the else branch does the same in reverse.
        startIndex = std::max (1, startFrameBox.getSelectedId()) - 1;
        if (endIndex < startIndex)
            endIndex = startIndex;
    }
    else
    {
        endIndex = std::max (1, endFrameBox.getSelectedId()) - 1;
        if (startIndex > endIndex)
            startIndex = endIndex;
    }
    startFrameBox.setSelectedId (startIndex + 1, juce::dontSendNotification);
    endFrameBox.setSelectedId (endIndex + 1, juce::dontSendNotification);
    readEndpoints();
}

bool MorphPanel::tooManyFrames() const
{
    // True when the result would exceed 16 frames. Example: 16 frames, range 0-1 and one
    // intermediate give 1 + 16 + 0 - 1 - 1 = 15, so Build is refused; the result would have 17
    // frames.
    return chosenCount + frames() + startIndex - endIndex - 1 >= 15;
}

bool MorphPanel::routeStillAdded() const
{
    if (addedSlot < 0)
        return false;
    // The route counts as still added only while its slot keeps the LFO source the panel wrote and
    // still targets the scan parameter. A route edited elsewhere is then left alone by Stop.
    std::array<float, tesk::numParams> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = processor.parameterValues[i]->load();
    const float source = values[(size_t) tesk::slotParams[(size_t) addedSlot]];
    return std::isfinite (source) && (int) source == addedSource
           && tesk::routeTarget (values, addedSlot + 1) == scanParameter();
}

void MorphPanel::refresh()
{
    if (! current())
        return;
    undoButton.setEnabled (waveView.canUndo());
    redoButton.setEnabled (waveView.canRedo());
    buildButton.setEnabled (! tooManyFrames());
    // Made once: the 12 Hz refresh allocates nothing while nothing changes.
    static const juce::String buildText { "Build morph" }, draftText { "Build morph *" };
    buildButton.setButtonText (draftChanged ? draftText : buildText);

    // While the slider is held or in a gesture, the user's value is not overwritten by the polled
    // one.
    if (positionGesture == nullptr && ! positionSlider.isMouseButtonDown())
    {
        double position = 0.0;
        // The scan value times (frames - 1) is a frame position, shown as a percentage of the
        // start-to-end span. Example: 5 frames, value 0.5, range 1-3 give (2 - 1) / 2 = 50%. A
        // range of a single frame shows 0.
        if (startIndex < endIndex)
            position = std::clamp (((frames() - 1) * (double) parameterValue (scanParameter()) - startIndex)
                                       / (endIndex - startIndex) * 100.0, 0.0, 100.0);
        positionSlider.setValue (position, juce::dontSendNotification);
    }

    if (! routeStillAdded())
        addedSlot = -1;
    stopButton.setEnabled (addedSlot >= 0);
    repaint();
}

void MorphPanel::timerCallback()
{
    refresh();
}

//======================================================================================================
// Actions

void MorphPanel::write (int param, float value)
{
    // Each call is its own host gesture. The value is given in the parameter's own units and
    // converted to the normalised range here.
    auto* parameter = processor.parameters.getParameter (tesk::specs[(size_t) param].id);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

void MorphPanel::positionDragStarted()
{
    // A drag or a typed value is one host gesture, however many values it passes through.
    if (positionGesture != nullptr || ! current())
        return;
    positionGesture = processor.parameters.getParameter (tesk::specs[(size_t) scanParameter()].id);
    positionGesture->beginChangeGesture();
}

void MorphPanel::positionDragEnded()
{
    if (positionGesture == nullptr)
        return;
    positionGesture->endChangeGesture();
    positionGesture = nullptr;
}

void MorphPanel::positionChanged()
{
    if (! current())
        return;
    // Inverse of the mapping in refresh. Example: 5 frames, range 1-3 at 50% give (1 + 1) / 4 =
    // 0.5. The floor of 2 avoids dividing by zero in a one-frame bank.
    const float scan = (float) ((startIndex + (endIndex - startIndex) * positionSlider.getValue() / 100.0)
                                / (std::max (2, frames()) - 1));
    // Inside a drag the value goes into the open gesture; otherwise write wraps it in a gesture of
    // its own.
    if (positionGesture != nullptr)
        positionGesture->setValueNotifyingHost (positionGesture->convertTo0to1 (scan));
    else
        write (scanParameter(), scan);
}

void MorphPanel::buildMorph()
{
    if (! current())
        return;
    const int count = chosenCount;
    if (! waveView.replaceMorphRange (startIndex, endIndex, startWave.samples, endWave.samples, count,
                                      styleBox.getSelectedId() - 1, matchButton.getToggleState()))
    {
        setMessage ("Not enough room: select a wider frame range or fewer intermediate frames (maximum 16 total).");
        return;
    }
    // Re-binding to the bank the build published keeps the next current() from treating the
    // panel's own build as an outside change.
    bank = publishedBank();
    // The new end frame follows the intermediates. Example: start 2 with three intermediates puts
    // them at 3-5 and the end at 6.
    endIndex = startIndex + count + 1;
    fillFrameBoxes();
    draftChanged = false;
    setMessage ("Morph built. Hold a note and sweep Morph Position, or click Animate. Undo restores the previous table.");
    refresh();
}

void MorphPanel::animateMorph()
{
    if (! current())
        return;
    // Animation needs built frames, so unbuilt drafts are refused.
    if (draftChanged)
        return setMessage ("Build your endpoint drafts first, then Animate.");
    if (endIndex <= startIndex)
        return setMessage ("Build at least two endpoint frames first.");

    std::array<float, tesk::numParams> values;
    std::array<bool, tesk::numParams> mapped;
    for (size_t i = 0; i < values.size(); ++i)
    {
        values[i] = processor.parameterValues[i]->load();
        // A negative MIDI assignment means the parameter is unmapped.
        mapped[i] = processor.midiMap[i].load() >= 0;
    }
    std::array<bool, 3> contours;
    for (int l = 0; l < 3; ++l)
        contours[(size_t) l] = processor.readBreakpoints (l).enabled;

    const int scan = scanParameter();
    const auto choice = morph::chooseAnimation (values, scan, mapped, contours);
    if (choice.outcome == morph::AnimationChoice::Outcome::positionModulated)
        return setMessage ("Position already has active modulation. Adjust its existing Amount in the modulation matrix.");
    if (choice.outcome != morph::AnimationChoice::Outcome::ready)
        return setMessage ("Animate needs an unused LFO and an unmapped Off modulation slot. Existing assignments are preserved.");

    const int l = choice.lfo, j = choice.slot, k = waveView.kind;
    tesk::MotionShape sine {};
    // One sine cycle over the 32 points, published as the chosen LFO's shape.
    for (int i = 0; i < 32; ++i)
        sine[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / 32.0);
    processor.publishShape (sine, l);
    write (tesk::rateParams[(size_t) l], animationRateHz);
    write (morph::lfoClockParam (l), 0.0f);
    write (morph::lfoPlaybackParam (l), 0.0f);
    write (morph::lfoPhaseParam (l), 0.0f);

    // Middles and halves in floating point: a two-frame range has a half of 0.5 frames, not 0.
    const double span = frames() - 1;
    // Centres the scan parameter in the range. Example: 5 frames, range 1-3 give 2 / 4 = 0.5.
    write (scan, (float) ((startIndex + endIndex) / 2.0 / span));
    const auto slot = morph::slotParameters (j);
    // Depth is zeroed before the destinations are rewritten, and the source is written last. The
    // slot, still Off, is switched on only once its destination and depth are in place.
    write (slot[2], 0.0f);
    write (slot[5], 0.0f);
    write (slot[4], 0.0f);
    write (slot[6], 0.0f);
    // Oscillators 0 and 1 set this destination to 0 and choose their target through the A/B
    // destination below; others write 8k - 15, so k = 3 gives 9.
    write (slot[3], k < 2 ? 0.0f : (float) (8 * k - 15));
    if (k < 2)
        write (slot[1], k == 0 ? 0.0f : 6.0f);
    // Half the range in scan units: with 5 frames and range 1-3 this is 0.25, the distance from
    // the centre written above to either end frame.
    write (slot[2], (float) ((endIndex - startIndex) / 2.0 / span));
    const int source = morph::lfoSources[(size_t) l];
    write (slot[0], (float) source);

    // The slot and source are remembered so routeStillAdded can recognise the route later.
    addedSlot = j;
    addedSource = source;
    setMessage ("Animating with LFO " + juce::String (l + 1) + " at 0.25 Hz, route " + juce::String (j + 1)
                + ". Hold a note. Stop added route disables it.");
    refresh();
}

void MorphPanel::stopAddedRoute()
{
    if (! current())
        return;
    if (routeStillAdded())
    {
        // Only the slot's source is set to Off. Its destinations, depth and the LFO settings stay
        // as written.
        write (tesk::slotParams[(size_t) addedSlot], 0.0f);
        setMessage ("Added animation route disabled. Other routes and LFO settings retained.");
    }
    // Cleared even when the route had already been changed elsewhere, so Stop stays disabled
    // afterwards.
    addedSlot = -1;
    refresh();
}

void MorphPanel::historyStep (bool redo)
{
    // The panel's own undo publishes a bank; that is no outside change, so the panel re-binds and re-reads it
    // itself, keeping the animation route it added (undo does not undo Animate).
    const bool wasCurrent = publishedBank() == bank;
    if (redo)
        waveView.redo();
    else
        waveView.undo();
    // If the bank was already stale before the step, nothing is re-bound here. refresh then sees
    // the mismatch through current(), reloads and forgets the added route.
    if (wasCurrent && publishedBank() != bank)
        reload();
    refresh();
}

void MorphPanel::close()
{
    // The panel never closes itself; closing is left to whoever set onClose.
    if (onClose)
        onClose();
}

void MorphPanel::setMessage (const juce::String& text)
{
    messageLabel.setText (text, juce::dontSendNotification);
}

bool MorphPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    // Undo and redo keys go through historyStep; other keys return false and are passed on.
    const auto history = ui::historyKey (key);
    if (history == ui::HistoryKey::none)
        return false;
    historyStep (history == ui::HistoryKey::redo);
    return true;
}

//======================================================================================================
// Look

void MorphPanel::paint (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    // The message follows an appearance change like the painted texts (an unchanged colour repaints nothing).
    messageLabel.setColour (juce::Label::textColourId, palette.text);
    // Dims the whole canvas, then draws the card at fixed coordinates that match the bounds set in
    // resized.
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    g.setColour (palette.surface);
    g.fillRoundedRectangle (230.0f, 160.0f, 920.0f, 620.0f, 10.0f);

    const auto text = [&g] (const juce::String& s, float points, int x, int y, int w, int h)
    {
        g.setFont (ui::font (points));
        g.drawText (s, x, y, w, h, juce::Justification::centredLeft, true);
    };
    g.setColour (palette.text);
    // Letter A-F from the oscillator kind, clamped to 0-5.
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + std::clamp (waveView.kind, 0, 5)));
    text ("OSCILLATOR " + letter + " / MORPH", 20.0f, 254, 177, 490, 30);
    text ("START WAVE - draw or load", 13.0f, 254, 220, 400, 24);
    text ("END WAVE - draw or load", 13.0f, 704, 220, 400, 24);
    text ("Morph Position - play a note, then sweep", 13.0f, 254, 550, 600, 24);
    text ("Build replaces only the selected frame range. Outside frames stay intact. Maximum 16 frames.", 12.0f, 254,
          702, 870, 22);
    text ("Endpoint drawings are drafts until Build. Undo / redo restores tables; it does not undo Animate.", 12.0f,
          254, 731, 870, 22);
    // Shown under the same condition that disables Build in refresh.
    if (tooManyFrames())
        text ("Too many frames: choose fewer intermediates or a wider endpoint range.", 12.0f, 254, 676, 870, 22);
}

void MorphPanel::resized()
{
    // Fixed pixel bounds inside the card painted at 230, 160, 920 by 620.
    undoButton.setBounds (848, 180, 82, 28);
    redoButton.setBounds (942, 180, 82, 28);
    doneButton.setBounds (1036, 180, 90, 28);
    startFrameBox.setBounds (254, 250, 120, 28);
    startShapeBox.setBounds (384, 250, 280, 28);
    endFrameBox.setBounds (704, 250, 120, 28);
    endShapeBox.setBounds (834, 250, 292, 28);
    startWave.setBounds (254, 290, 410, 185);
    endWave.setBounds (704, 290, 422, 185);
    styleBox.setBounds (254, 497, 190, 30);
    countBox.setBounds (454, 497, 190, 30);
    matchButton.setBounds (659, 497, 200, 30);
    buildButton.setBounds (936, 497, 190, 30);
    positionSlider.setBounds (254, 583, 640, 32);
    animateButton.setBounds (918, 552, 208, 30);
    stopButton.setBounds (918, 590, 208, 30);
    messageLabel.setBounds (254, 632, 872, 40);
}
