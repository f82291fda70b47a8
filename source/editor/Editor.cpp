/*
 * Builds the editor window: it creates every control, puts each on the canvas or a panel, and
 * binds each one to its parameter. It then restores the comparison state and sizes the window. The
 * constructor's build calls run in a fixed order, because later steps need earlier ones: the
 * panels move controls that buildParameterControls made, and the title needs the layout. The
 * destructor stores the active comparison slot, then unhooks the editor from the theme, the
 * routing gesture, MIDI learn, the timer, the list model and the look. Small members here open the
 * unison and filter panels, wire up the LFO, route page and envelope selectors, and run wave
 * imports.
 */
#include "editor/Editor.h"

#include "editor/ParameterChoices.h"
#include "processor/Processor.h"
#include "ui/Fonts.h"

namespace
{
const juce::String initialStatus ("Draw a waveform. Shape it. Make it move.");
const juce::String clockTip ("Host-tempo division. Choose playback mode separately. Free Hz enables rate modulation. "
                             "Standalone uses 120 BPM. Random sources follow LFO 3.");
const juce::String extraDestinationTip ("C-F target overrides the left destination. Use left target restores A/B "
                                        "routing. Removed oscillators retain silent routes until re-added.");
const juce::String routeDirectionTip ("Choose which oscillator modulates the other. Modulation remains active when "
                                      "the modulator level is zero.");
const juce::String settingsTip ("Polyphony, pitch-bend range, Panic, processing load, interface size and MIDI assignments");
} // namespace

TeskEditor::TeskEditor (TeskProcessor& owner, juce::File favouritesFile, juce::File userPresetFolder)
    : juce::AudioProcessorEditor (owner),
      teskProcessor (owner),
      appearanceKey (ui::appearanceKey()),
      waveA (owner, 0),
      waveB (owner, 1),
      lfoDraw (owner, -1),
      ampEnvelope (owner, EnvelopeView::amplitudeEnvelope, ui::activePalette.accent1),
      modEnvelope (owner, EnvelopeView::modulationEnvelope1, ui::activePalette.accent3),
      keyboard (owner.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      tooltipWindow (this, 700),
      favorites (favouritesFile),
      userPresets (userPresetFolder)
{
    // The stored interface size is read first and applied only once the window is fully built.
    const int scale = teskProcessor.uiScale.load();

    // The look is removed again in the destructor before the look member is destroyed.
    setLookAndFeel (&look);
    waveA.setComponentID ("waveA");
    waveB.setComponentID ("waveB");
    lfoDraw.setComponentID ("lfoDraw");
    addAndMakeVisible (canvas);
    settingsButton.setComponentID ("settingsButton");
    settingsButton.setTooltip (settingsTip);
    canvas.addAndMakeVisible (settingsButton);
    settingsButton.onClick = [this] { toggleSettings(); };
    canvas.onPaint = [this] (juce::Graphics& g) { paintCanvas (g); };

    for (auto* view : std::initializer_list<juce::Component*> { &waveA, &waveB, &lfoDraw, &ampEnvelope, &modEnvelope })
        canvas.addAndMakeVisible (view);
    canvas.addAndMakeVisible (importFrameSize);
    buildBrowser();
    statusMessage.setComponentID ("statusMessage");
    statusMessage.setFont (ui::font (11.0f));
    statusMessage.setColour (juce::Label::textColourId, ui::activePalette.dimText);
    statusMessage.setBorderSize ({ 1, 0, 1, 0 }); // the line's whole width holds text
    report (initialStatus);
    canvas.addAndMakeVisible (statusMessage);
    canvas.addAndMakeVisible (importA);
    canvas.addAndMakeVisible (importB);
    canvas.addAndMakeVisible (keyboard);
    buildWaveButtons();
    canvas.addAndMakeVisible (lfoSelect);
    canvas.addAndMakeVisible (routePage);
    canvas.addAndMakeVisible (envSelect);

    importA.onClick = [this] { chooseImport (0); };
    // Import B targets whichever oscillator slot waveB currently shows. Import A always targets
    // slot 0.
    importB.onClick = [this] { chooseImport (waveB.kind); };

    importFrameSize.addItemList ({ "256 samples", "512 samples", "1024 samples", "2048 samples" }, 1);
    // Id 3 selects 1024 samples, because the import computes 128 << id.
    importFrameSize.setSelectedId (3, juce::sendNotificationAsync);
    importFrameSize.setTooltip ("Samples per frame for WAV/AIFF imports");

    // Any drawing edit marks the sound edited, shows the view's message and refreshes the title.
    for (auto* view : { &waveA, &waveB, &lfoDraw })
        view->onStatus = [this] (const juce::String& text)
        {
            edited = true;
            report (text);
            updateTitle();
        };

    buildSelectors();
    buildParameterControls();
    bindControlMenu();
    buildRouteRows();
    for (int p = 133; p <= 144; ++p)
        parameterBoxes[(size_t) p]->setTooltip (extraDestinationTip);
    parameterBoxes[16]->setTooltip (routeDirectionTip);

    spectrumView = std::make_unique<SpectrumView> (teskProcessor);
    canvas.addAndMakeVisible (*spectrumView);
    // Expanding or collapsing the spectrum changes the layout, so the whole editor is laid out
    // again.
    spectrumView->onExpandedChanged = [this] { resized(); };
    outputMeter = std::make_unique<OutputMeter> (teskProcessor);
    canvas.addAndMakeVisible (*outputMeter);
    buildKeyboard();
    buildFilterFxPanel();
    buildReesePanel();

    buildOscillatorSelector();
    // The order matters here. The browser opens on the loaded sound, that sound becomes the
    // unedited reference, and stale comparison slots are reset. Only then is the edit flag read
    // back from the processor's active slot, so reopening the window keeps it.
    openOnTheLoadedSound();
    rememberState();
    resetComparisonIfStale();
    edited = teskProcessor.comparisonEdited[teskProcessor.activeComparison == 0 ? 0 : 1];
    refreshComparisonButtons();
    buildShapeBoxes();
    buildCables();

    setResizable (true, true);
    // The limits scale the design size. 1380 x 940 allows 966 x 658 at 70% up to 1725 x 1175 at
    // 125%.
    setResizeLimits (designWidth * minimumScale / 100, designHeight * minimumScale / 100,
                     designWidth * maximumScale / 100, designHeight * maximumScale / 100);
    // The scale is recorded before setSize, so this first size counts as already applied.
    appliedScale = scale;
    setSize (designWidth * scale / 100, designHeight * scale / 100);
    updateTitle(); // laid out first: whether the title is cut decides its tooltip

    // Theme changes and the 24 Hz poll start last, once every control they touch exists.
    ui::themeObservers.add (this);
    startTimerHz (24);
}

TeskEditor::~TeskEditor()
{
    // The slot is captured only while the comparison still belongs to the loaded sound. If another
    // sound was loaded meanwhile, the next editor resets the slots anyway.
    if (teskProcessor.comparisonGeneration == teskProcessor.presetGeneration.load())
        captureComparison();
    ui::themeObservers.remove (this);
    // An open wire drag is ended before the routing edit is closed. The learn target is cleared so
    // that no MIDI learn stays armed without a window.
    finishWireGesture();
    teskProcessor.endRoutingEdit();
    teskProcessor.midiLearnTarget.exchange (-1);
    stopTimer();
    // The editor is the list's own model, so it is detached before the editor's members go.
    presetBrowser.setModel (nullptr);
    setLookAndFeel (nullptr);
}

void TeskEditor::buildFilterFxPanel()
{
    filterFxPanel = std::make_unique<FilterFxPanel> (teskProcessor);
    canvas.addChildComponent (*filterFxPanel);
    // These bounds are in design (canvas) coordinates, like every other placement.
    filterFxPanel->setBounds (230, 65, 1134, 770);
    filterFxPanel->onClose = [this] { filterFxPanel->setVisible (false); };
    filterFxButton.setComponentID ("filterFxButton");
    filterFxButton.onClick = [this] { showFilterFxPanel(); };
    canvas.addAndMakeVisible (filterFxButton);

    // Adding each control to the panel takes it off the canvas, so it shows only inside the panel.
    for (int p = FilterFxPanel::firstParameter; p <= FilterFxPanel::lastParameter; ++p)
    {
        auto* control = controlOf (p);
        filterFxPanel->addAndMakeVisible (control);
        control->setBounds (FilterFxPanel::controlBounds (p));
    }
    // The routes' filter-FX destinations are edited through the route rows' target boxes.
    for (int p = FilterFxPanel::lastParameter + 1; p < tesk::numParams; ++p)
        parameterBoxes[(size_t) p]->setVisible (false);
}

void TeskEditor::buildReesePanel()
{
    reesePanel = std::make_unique<ReesePanel>();
    reesePanel->setComponentID ("reesePanel");
    canvas.addChildComponent (*reesePanel);
    reesePanel->setBounds (0, 0, designWidth, designHeight);
    // These controls made by buildParameterControls are moved into the unison panel at fixed
    // design positions.
    reesePanel->addAndMakeVisible (*parameterBoxes[94]);
    parameterBoxes[94]->setBounds (445, 370, 240, 34);
    reesePanel->addAndMakeVisible (*parameterControls[95]);
    parameterControls[95]->setBounds (455, 430, 200, 140);
    reesePanel->addAndMakeVisible (*parameterControls[96]);
    parameterControls[96]->setBounds (715, 430, 200, 140);
    reesePanel->onClose = [this] { reesePanel->setVisible (false); };
    reeseButton.setComponentID ("reeseButton");
    reeseButton.onClick = [this] { showReesePanel(); };
    canvas.addAndMakeVisible (reeseButton);
}

void TeskEditor::showReesePanel()
{
    closeOverlays();
    hideSettings();
    if (savePanel != nullptr)
        savePanel->setVisible (false);
    reesePanel->setVisible (true);
    reesePanel->toFront (true);
    // Focus is taken only when the panel is actually on screen.
    if (reesePanel->isShowing())
        reesePanel->grabKeyboardFocus();
}

void TeskEditor::showFilterFxPanel()
{
    closeOverlays();
    hideSettings();
    reesePanel->setVisible (false);
    filterFxPanel->setVisible (true);
    filterFxPanel->toFront (true);
    // The panel paints opaque: the wires to its controls are drawn, and clicked, on the layer above it.
    wireOverlay.toFront (false);
}

void TeskEditor::buildKeyboard()
{
    keyboard.setAvailableRange (24, 108);
    keyboard.setLowestVisibleKey (36);
    keyboard.setKeyWidth (20.0f);
    keyboard.setScrollButtonsVisible (true);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffdddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff222222));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, ui::activePalette.accent1);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
                        ui::activePalette.accent1.withAlpha (0.3f));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xff555555));
}

void TeskEditor::buildParameterControls()
{
    // Each parameter gets exactly one control: a combo box when discrete, otherwise a
    // ParameterControl in the other array.
    for (int p = 0; p < tesk::numParams; ++p)
    {
        if (tesk::discreteParam (p))
        {
            buildChoiceBox (p);
            continue;
        }
        const auto style = tesk::controlStyle (p);
        auto control = std::make_unique<ParameterControl> (teskProcessor, p, style.label,
                                                           ui::activePalette.role (style.accentRole), style.horizontal);
        canvas.addAndMakeVisible (*control);
        parameterControls[(size_t) p] = std::move (control);
    }
}

void TeskEditor::buildChoiceBox (int p)
{
    const auto& spec = tesk::specs[(size_t) p];
    auto box = std::make_unique<ui::MidiComboBox>();
    box->setComponentID (spec.id);
    // Item ids start at 1, so a box's id is the choice index + 1.
    box->addItemList (tesk::parameterChoices (p, teskProcessor.maxPolyphony.load()), 1);
    box->setTooltip (p >= 46 && p <= 48 ? clockTip : juce::String (spec.name));
    canvas.addAndMakeVisible (*box);

    if (tesk::sourceParam (p))
    {
        // Two one-way bindings, so that a choice is one undoable routing step and automation only shows.
        auto* shown = box.get();
        // A user's choice becomes one routing edit through the processor. It is ignored while the
        // route rows refill the boxes, and when nothing is selected (id 0).
        box->onChange = [this, p, shown]
        {
            if (! updatingRouteTargets && shown->getSelectedId() > 0)
                teskProcessor.editRoutingParameter (p, (float) (shown->getSelectedId() - 1));
        };
        // The parameter only drives the box, without notification, so automation never triggers a
        // routing edit. The initial update shows the current value right away.
        auto attachment = std::make_unique<juce::ParameterAttachment> (
            *teskProcessor.parameterObjects[(size_t) p],
            [shown] (float value) { shown->setSelectedId ((int) value + 1, juce::dontSendNotification); });
        attachment->sendInitialUpdate();
        sourceAttachments.push_back (std::move (attachment));
    }
    else
    {
        boxAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            teskProcessor.parameters, spec.id, *box));
    }
    parameterBoxes[(size_t) p] = std::move (box);
}

// A whole sound loaded while no editor was open leaves the slots of the sound before: both start again as
// the current sound, B active.
void TeskEditor::resetComparisonIfStale()
{
    auto& p = teskProcessor;
    if (p.comparisonGeneration != p.presetGeneration.load())
        resetComparison();
}

void TeskEditor::captureComparison()
{
    auto& p = teskProcessor;
    juce::MemoryBlock info;
    p.getPresetInformation (info);
    // Any nonzero active comparison selects slot 1 (B).
    const int slot = p.activeComparison == 0 ? 0 : 1;
    // The new state is compared with the slot's old contents before they are replaced. Once a slot
    // is marked edited it stays marked while edited is true.
    p.comparisonEdited[slot] = edited || info != p.comparisonSlots[slot];
    p.comparisonSlots[slot] = std::move (info);
}

// A sentence longer than the line's two lines is narrowed, then cut; the tooltip always carries it whole.
void TeskEditor::report (const juce::String& text)
{
    statusMessage.setText (text, juce::dontSendNotification);
    statusMessage.setTooltip (text);
}

void TeskEditor::paint (juce::Graphics& g)
{
    g.fillAll (ui::activePalette.background);
}

void TeskEditor::buildSelectors()
{
    lfoSelect.setComponentID ("lfoSelect");
    lfoSelect.addItemList ({ "LFO 1", "LFO 2", "LFO 3", "Sequencer" }, 1);
    lfoSelect.setSelectedId (1, juce::dontSendNotification);
    lfoSelect.setTooltip ("Select an independent drawable LFO. Each retriggers with the note.");
    lfoSelect.onChange = [this]
    {
        // The id is clamped so that an empty selection (0) acts as LFO 1. The view's kind is the
        // negative id, so LFO 1 is -1, as in the constructor.
        const int id = juce::jlimit (1, 4, lfoSelect.getSelectedId());
        selectedMotion = id - 1;
        lfoDraw.kind = -id;
        resized();
        lfoDraw.repaint();
    };

    routePage.setComponentID ("routePage");
    routePage.addItemList ({ "Routes 1 - 4", "Routes 5 - 8", "Routes 9 - 12" }, 1);
    routePage.setSelectedId (1, juce::dontSendNotification);
    routePage.onChange = [this]
    {
        selectedRoutePage = juce::jlimit (1, 3, routePage.getSelectedId()) - 1;
        resized();
        canvas.repaint();
    };

    envSelect.setComponentID ("envSelect");
    envSelect.addItemList ({ "MOD ENVELOPE 1", "MOD ENVELOPE 2" }, 1);
    envSelect.setSelectedId (1, juce::dontSendNotification);
    envSelect.onChange = [this]
    {
        // Id 2 picks envelope 2, and anything else picks envelope 1.
        selectedModEnvelope = envSelect.getSelectedId() == 2 ? 1 : 0;
        modEnvelope.firstParameter = selectedModEnvelope == 0 ? EnvelopeView::modulationEnvelope1
                                                              : EnvelopeView::modulationEnvelope2;
        resized();
        modEnvelope.repaint();
    };
}

void TeskEditor::appearanceChanged()
{
    const int key = ui::appearanceKey();
    // Nothing is repainted when the appearance key has not changed. The colour refresh is given
    // the old key before it is replaced.
    if (key == appearanceKey)
        return;
    look.refreshColours();
    ui::refreshComponentColours (*this, appearanceKey);
    appearanceKey = key;
    sendLookAndFeelChange();
    repaint();
}

void TeskEditor::chooseImport (int slot)
{
    fileChooser = std::make_unique<juce::FileChooser> ("Import wavetable: WAV/AIFF, 1-16 complete frames", juce::File(),
                                                       "*.wav;*.aif;*.aiff", true);
    // Fixed now: changing the box while the dialog is open does not change this import.
    const int frameSize = 128 << importFrameSize.getSelectedId();
    // The callback holds only a weak reference, so a dialog that closes after the editor is gone
    // does nothing.
    const juce::WeakReference<TeskEditor> editor (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor, slot, frameSize] (const juce::FileChooser& chooser)
                              {
                                  if (auto* owner = editor.get())
                                      owner->importChosenFile (slot, chooser.getResult(), frameSize);
                              });
}

juce::String TeskEditor::importChosenFile (int slot, const juce::File& file, int frameSize)
{
    if (file == juce::File())
        return {};
    const auto error = teskProcessor.importWave (slot, file, frameSize);
    // An empty error text from the processor means the import succeeded.
    const auto text = error.isEmpty() ? juce::String ("Wavetable imported. Frames are embedded when you save.") : error;
    report (text);
    return text;
}
