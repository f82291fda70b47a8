/*
 * Builds the overlay's controls and connects each one to a WaveView operation followed by refresh.
 * It also paints the card with a title and hints that differ for an oscillator's view (kind 0 or
 * above) and a motion source's view (negative kind). refresh sets the enabled state of undo, redo
 * and the frame buttons from the view's counts, and rebuilds the frame list only when the frame
 * count changes. Every fixed bound in paint and resized lies inside the card drawn at 230,166,
 * which is 920 wide and 608 high.
 */
#include "ui/DrawingOverlay.h"

#include "library/BuiltInShapes.h"
#include "ui/Appearance.h"
#include "ui/Card.h"
#include "ui/Fonts.h"
#include "ui/MorphFrame.h"

namespace
{
// Add and Duplicate are disabled at this count, and a morph is disabled if its blends would pass
// it.
constexpr int maxFrames = 16;
// The morph count box offers 1 to 14 blends.
constexpr int maxMorphCount = 14;
constexpr int defaultMorphCount = 3;
constexpr int defaultMorphStyleId = 2; // "Spectral blend"
} // namespace

// The controls are created, then their handlers are set, then refresh runs once before the timer
// starts.
DrawingOverlay::DrawingOverlay (WaveView& view) : waveView (view)
{
    setComponentID ("waveWorkshop");
    setUpControls();
    bindActions();
    // Not showing yet: the owner gives it focus once it stands on screen.
    setWantsKeyboardFocus (true);
    refresh();
    startTimerHz (refreshHz);
}

DrawingOverlay::~DrawingOverlay()
{
    stopTimer();
}

void DrawingOverlay::setUpControls()
{
    addAndMakeVisible (waveView); // leaves its previous parent
    const std::pair<juce::Component*, const char*> children[] {
        { &closeDrawing, "closeDrawing" },   { &waveUndo, "waveUndo" },
        { &waveRedo, "waveRedo" },           { &addFrame, "addFrame" },
        { &duplicateFrame, "duplicateFrame" }, { &deleteFrame, "deleteFrame" },
        { &morphFrames, "morphFrames" },     { &workshopShape, "workshopShape" },
        { &workshopFrame, "workshopFrame" }, { &morphCount, "morphCount" },
        { &morphStyle, "morphStyle" },       { &morphMatchLevel, "morphMatchLevel" },
    };
    for (auto [child, id] : children)
    {
        addAndMakeVisible (*child);
        child->setComponentID (id);
    }

    // Item ids start at 1 because a ComboBox uses id 0 for nothing selected. The morph button's
    // handler subtracts 1 to get the style index back.
    for (int i = 0; i < tesk::numMorphStyles; ++i)
        morphStyle.addItem (tesk::morphStyleNames[(size_t) i], i + 1);
    // No notification is sent, so setting the default runs no handler.
    morphStyle.setSelectedId (defaultMorphStyleId, juce::dontSendNotification);
    morphStyle.setTooltip ("Linear: sample crossfade. Spectral: magnitude and phase blend. Sweep: harmonics rise up "
                           "to 4x and return. Switch: low-to-high harmonic replacement.");

    morphMatchLevel.setToggleState (false, juce::dontSendNotification);
    morphMatchLevel.setTooltip ("Match generated frames to interpolated endpoint RMS, capped at unity peak and 8x "
                                "correction. Endpoints stay unchanged. This is not perceived-loudness matching.");

    // A negative kind lists the motion shapes and any other kind the wave shapes. Both lists are
    // read for numBuiltInShapes names.
    const auto& shapes = waveView.kind < 0 ? tesk::motionShapes : tesk::waveShapes;
    for (int i = 0; i < tesk::numBuiltInShapes; ++i)
        workshopShape.addItem (shapes.names[(size_t) i], i + 1);
    workshopShape.setTextWhenNothingSelected ("Load shape...");
    workshopShape.setTooltip ("Replace only this frame / motion shape. Drawing stays available. Undo restores the "
                              "previous shape.");

    // Each item's id is its blend count, so the selected id is the count itself.
    for (int n = 1; n <= maxMorphCount; ++n)
        morphCount.addItem (juce::String (n) + (n == 1 ? " blend" : " blends"), n);
    morphCount.setSelectedId (defaultMorphCount, juce::dontSendNotification);
    // This mirrors the box, so refresh never has to ask it.
    chosenMorphCount = defaultMorphCount;

    morphFrames.setTooltip ("Insert the selected transformation between this frame and its next neighbor. Both "
                            "endpoints are preserved. Maximum 16 frames.");
}

void DrawingOverlay::bindActions()
{
    // Id 0, which follows the clearing below, loads nothing.
    workshopShape.onChange = [this]
    {
        if (const int id = workshopShape.getSelectedId(); id > 0)
            waveView.applyShape (id - 1);
        // Cleared so that choosing the same shape again loads it again.
        workshopShape.setSelectedId (0, juce::dontSendNotification);
        refresh();
    };
    workshopFrame.onChange = [this]
    {
        // Id 0 selects no frame, but it is still stored.
        shownFrameId = workshopFrame.getSelectedId();
        if (shownFrameId > 0)
            waveView.selectFrame (shownFrameId - 1);
        refresh();
    };
    morphCount.onChange = [this]
    {
        chosenMorphCount = morphCount.getSelectedId();
        refresh();
    };
    // insertFrame (false) is behind "Add sine" and insertFrame (true) behind "Duplicate".
    addFrame.onClick = [this] { waveView.insertFrame (false); refresh(); };
    duplicateFrame.onClick = [this] { waveView.insertFrame (true); refresh(); };
    deleteFrame.onClick = [this] { waveView.deleteFrame(); refresh(); };
    morphFrames.onClick = [this]
    {
        waveView.morphFrames (chosenMorphCount, morphStyle.getSelectedId() - 1,
                              morphMatchLevel.getToggleState());
        refresh();
    };
    waveUndo.onClick = [this] { waveView.undo(); refresh(); };
    waveRedo.onClick = [this] { waveView.redo(); refresh(); };
    // close only calls onClose, and the overlay stays alive through it.
    closeDrawing.onClick = [this] { close(); };
}

void DrawingOverlay::close()
{
    if (onClose)
        onClose();
}

void DrawingOverlay::refresh()
{
    // Undo and redo are updated for both kinds of view before the early return below.
    waveUndo.setEnabled (waveView.canUndo());
    waveRedo.setEnabled (waveView.canRedo());

    // A motion view hides every frame control and returns, so its frame state stays as it was last
    // set.
    const bool oscillator = oscillatorView();
    for (juce::Component* c : { (juce::Component*) &workshopFrame, (juce::Component*) &addFrame,
                                (juce::Component*) &duplicateFrame, (juce::Component*) &deleteFrame,
                                (juce::Component*) &morphFrames, (juce::Component*) &morphCount,
                                (juce::Component*) &morphStyle, (juce::Component*) &morphMatchLevel })
        c->setVisible (oscillator);
    if (! oscillator)
        return;

    const int frames = waveView.frameCount();
    // Example: 4 frames give items "Frame 1 / 4" to "Frame 4 / 4" with ids 1 to 4.
    if (listedFrames != frames)
    {
        workshopFrame.clear (juce::dontSendNotification);
        for (int i = 1; i <= frames; ++i)
            workshopFrame.addItem ("Frame " + juce::String (i) + " / " + juce::String (frames), i);
        listedFrames = frames;
        // clear removed the selection, so resetting this makes the check below select the current
        // frame again.
        shownFrameId = 0;
    }
    const int selected = waveView.selectedFrame();
    // The frame index plus 1 is the box id.
    if (shownFrameId != selected + 1)
    {
        workshopFrame.setSelectedId (selected + 1, juce::dontSendNotification);
        shownFrameId = selected + 1;
    }

    // Example: 13 frames with 3 blends allows a morph (16 frames), but 4 blends would make 17 and
    // disables it. Selecting the last frame also disables it, because that frame has no next
    // neighbour.
    addFrame.setEnabled (frames < maxFrames);
    duplicateFrame.setEnabled (frames < maxFrames);
    deleteFrame.setEnabled (frames >= 2);
    morphFrames.setEnabled (selected < frames - 1 && frames + chosenMorphCount <= maxFrames);
}

// This picks up changes not made through these controls, such as drawing in the view.
void DrawingOverlay::timerCallback()
{
    refresh();
}

bool DrawingOverlay::keyPressed (const juce::KeyPress& key)
{
    // Escape is consumed here and closes the overlay.
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    // Keys that are not undo or redo return false, so they pass on to other components.
    const auto history = ui::historyKey (key);
    if (history == ui::HistoryKey::redo)
        waveView.redo();
    else if (history == ui::HistoryKey::undo)
        waveView.undo();
    else
        return false;
    refresh();
    return true;
}

void DrawingOverlay::paint (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    // No keepClear is given, so the veil at 0.7 alpha covers the whole overlay.
    ui::paintVeilAndCard (g, 0.7f, { 230.0f, 166.0f, 920.0f, 608.0f });

    const bool oscillator = oscillatorView();
    juce::String title;
    // Kind 0 names oscillator A and kind 1 names B. Kind -4 is the sequencer and every other
    // negative kind is the LFO.
    if (oscillator)
        title = "OSCILLATOR " + juce::String::charToString ((juce::juce_wchar) ('A' + waveView.kind)) + " / WAVETABLE EDITOR";
    else
        title = waveView.kind == -4 ? "SEQUENCER / SHAPE EDITOR" : "LFO / SHAPE EDITOR";
    g.setColour (palette.text);
    g.setFont (ui::font (18.0f, juce::Font::bold));
    g.drawText (title, 254, 182, 540, 30, juce::Justification::centredLeft, true);

    g.setColour (palette.dimText);
    g.setFont (ui::font (12.0f));
    if (oscillator)
        g.drawText ("Draw or load two neighboring waves; select the first, choose a style, then Insert morph.",
                    254, 318, 872, 24, juce::Justification::centredLeft, true);
    else
        g.drawText ("Load a starting shape, then draw to customise it.", 254, 279, 872, 24,
                    juce::Justification::centredLeft, true);
    g.drawText (oscillator ? "Play and move Position to audition. Endpoints stay intact; Undo restores the table. "
                             "Maximum 16 frames."
                           : "Shapes affect only the selected motion source. Up to 24 edits can be undone.",
                254, 706, 872, 23, juce::Justification::centredLeft, true);
    g.setFont (ui::font (11.0f));
    g.drawText ("Drag to draw. Undo / redo: Ctrl+Z / Ctrl+Y. History lasts while this editor stays open.", 254, 734,
                872, 22, juce::Justification::centredLeft, true);
}

void DrawingOverlay::resized()
{
    // The oscillator view starts lower to leave room for the second row of controls at y 278,
    // which a motion view hides.
    if (oscillatorView())
        waveView.setBounds (254, 352, 872, 338);
    else
        waveView.setBounds (254, 316, 872, 374);
    waveUndo.setBounds (848, 184, 82, 28);
    waveRedo.setBounds (942, 184, 82, 28);
    closeDrawing.setBounds (1036, 184, 90, 28);
    workshopShape.setBounds (254, 232, 162, 30);
    workshopFrame.setBounds (428, 232, 138, 30);
    addFrame.setBounds (578, 232, 90, 30);
    duplicateFrame.setBounds (678, 232, 96, 30);
    deleteFrame.setBounds (784, 232, 76, 30);
    morphStyle.setBounds (254, 278, 200, 30);
    morphMatchLevel.setBounds (468, 278, 192, 30);
    morphCount.setBounds (870, 278, 112, 30);
    morphFrames.setBounds (992, 278, 134, 30);
}
