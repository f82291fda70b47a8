#pragma once

// The plug-in's only window. Every control is a member, made a child of one content component (canvas) that
// keeps the 1380 x 940 design size and is scaled as a whole into the window. The window learns what changes
// outside it only from its own 24 Hz poll; it registers no listener on the processor.
//
// Each feature keeps its member functions in a file of its own: layout (EditorLayout), art (EditorCanvasArt),
// the poll (EditorPoll), the preset browser (EditorBrowser), preset identity and A/B (EditorIdentity), the
// save panel and patch files (EditorPatchFiles), cables and wires (EditorCables, EditorCableGestures), route
// rows (EditorRoutes), the control menu (EditorControlMenu), the route amount panel (EditorRouteAmount), the
// overlays (EditorOverlays), the oscillator selector (EditorOscillators), the wave buttons (EditorWaveButtons)
// and the settings overlay (EditorSettings).
//
// Threads: message thread only (the host creates and destroys it there, before the processor goes). It
// reads the processor's atomics and published objects and writes host parameters through their parameter
// objects; it never runs on, locks against or waits for the audio thread.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "processor/ParameterTable.h"
#include "processor/RoutingTools.h"
#include "editor/CableJack.h"
#include "editor/CableLayer.h"
#include "editor/ControlMenu.h"
#include "editor/FavoritesStore.h"
#include "editor/FilterFxPanel.h"
#include "editor/ReesePanel.h"
#include "editor/SettingsOverlay.h"
#include "editor/RouteAmountPanel.h"
#include "editor/UserPresetStore.h"
#include "editor/UserSavePanel.h"
#include "ui/Appearance.h"
#include "ui/Canvas.h"
#include "ui/Card.h"
#include "ui/DrawingOverlay.h"
#include "ui/EnvelopeView.h"
#include "ui/Look.h"
#include "ui/MidiComboBox.h"
#include "ui/OutputMeter.h"
#include "ui/ParameterControl.h"
#include "ui/SpectrumView.h"
#include "ui/WaveView.h"
#include "updates/Manager.h"
#include "workshop/ModulationWorkshop.h"
#include "workshop/MorphPanel.h"

class TeskProcessor;

class TeskEditor : public juce::AudioProcessorEditor,
                   public ui::ThemeObserver,
                   private juce::Timer,
                   private juce::ListBoxModel
{
public:
    static constexpr int designWidth = 1380;
    static constexpr int designHeight = 940;
    static constexpr int minimumScale = 70;
    static constexpr int maximumScale = 125;

    /** An empty favourites file or user preset folder selects the default one in the per-user data folder. */
    TeskEditor (TeskProcessor& processor, juce::File favouritesFile, juce::File userPresetFolder);
    ~TeskEditor() override;

    void paint (juce::Graphics&) override;
    /** Scales the design canvas into the window, stores the interface size, and places every control. */
    void resized() override;
    /** The static art under the controls: panels, headings and the route numbers of the shown page. */
    void paintCanvas (juce::Graphics&);

    /** Resizes the window to TeskProcessor::uiScale when that differs from the scale last applied or stored
        here (a size chosen in the settings, a restored state). A host that keeps the window at another size,
        or refuses the resize, gets one request per change, not one per call. */
    void applyInterfaceScale();
    void appearanceChanged() override;

    const juce::File& favouritesFile() const noexcept { return favorites.getFile(); }
    const juce::File& userPresetFolder() const noexcept { return userPresets.getFolder(); }

    /** Opens the wave import dialog for oscillator slot 0-5. The frame size is taken from importFrameSize
        now; the chosen file is handled by importChosenFile when the dialog closes, if the editor still
        exists. A dialog still open from before is closed without effect. */
    void chooseImport (int slot);

    /** Imports a chosen file into an oscillator slot and reports the result in the status line; returns the
        text shown. An empty file (a cancelled dialog) does nothing and returns an empty text. */
    juce::String importChosenFile (int slot, const juce::File& file, int frameSize);

    /** One tick of the 24 Hz poll: everything that changed outside the window's own controls (automation, a
        loaded sound, MIDI learn, publications, the update checker, the interface size) and edit detection. */
    void poll();

    /** Shows the unison panel, or the filter and effects panel, over the canvas with keyboard focus, after
        closing any open overlay. */
    void showReesePanel();
    void showFilterFxPanel();

    /** Closes the open full-canvas overlay, if any, so that a panel can take the canvas. */
    void closeOverlays();

    /** Stores the current sound into the active comparison slot, marking it edited when it differs. */
    void captureComparison();

    /** Puts text into the status line: one full sentence, kept until the next report. */
    void report (const juce::String& text);

    // The processor; the framework's base already names its own pointer `processor`.
    TeskProcessor& teskProcessor;
    juce::SharedResourcePointer<tesk::updates::Manager> updateManager;
    ui::Look look;
    int appearanceKey = 0;
    ui::Canvas canvas;
    std::unique_ptr<SpectrumView> spectrumView;
    std::unique_ptr<OutputMeter> outputMeter;
    WaveView waveA;
    WaveView waveB;
    WaveView lfoDraw;
    EnvelopeView ampEnvelope;
    EnvelopeView modEnvelope;
    std::array<std::unique_ptr<ParameterControl>, tesk::numParams> parameterControls; // continuous parameters
    std::array<std::unique_ptr<ui::MidiComboBox>, tesk::numParams> parameterBoxes;    // discrete parameters
    // After the controls and boxes they bind, so they let go first.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> boxAttachments;
    std::vector<std::unique_ptr<juce::ParameterAttachment>> sourceAttachments; // route sources, slot order
    bool updatingRouteTargets = false; // the route rows' refill sets it; source box changes are ignored then
    juce::ComboBox importFrameSize; // ids 1-4: 256, 512, 1024, 2048 samples per frame
    juce::Label statusMessage;
    juce::TextButton importA { "Import" }, importB { "Import" };
    juce::TextButton filterFxButton { "FILTER + FX" };
    juce::TextButton settingsButton { "Settings" };
    juce::TextButton reeseButton { "Reese..." };
    juce::ComboBox lfoSelect, routePage, envSelect;
    juce::MidiKeyboardComponent keyboard;
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<juce::FileChooser> fileChooser; // keeps the running dialog alive
    // At most one full-canvas overlay at a time; the drawing overlay and the morph panel join it here.
    std::unique_ptr<ModulationWorkshop> workshop;
    std::unique_ptr<ReesePanel> reesePanel;       // hidden child, shown by "Reese..."
    std::unique_ptr<FilterFxPanel> filterFxPanel; // hidden child, shown by "FILTER + FX"
    bool edited = false;             // the sound differs from what was loaded
    int pollTicks = 0;               // 0-23: the stores reload once a second
    uint32_t lastStateGeneration = 0; // TeskProcessor::stateGeneration at the last value snapshot
    std::array<float, tesk::numParams> valueSnapshot {};
    bool interactionsOpen = false; // the C-F source controls replace the A/B interaction controls
    int selectedMotion = 0;        // 0-2 LFO 1-3, 3 the sequencer
    int selectedRoutePage = 0;     // routes 1-4, 5-8, 9-12
    int selectedModEnvelope = 0;   // envelope 1 or 2

    // The preset browser, the preset identity, A/B comparison, favourites and the save panel.
    /** One browser row: a factory sound (factoryIndex 0-447, notes = its tags joined by "; ") or a user
        preset (factoryIndex -1, userId its identifier, category "User / " + its category). */
    struct Preset
    {
        int factoryIndex = -1;
        juce::String name, category, userId, notes;

        /** What favourites store and the browser finds a row again by: "user:" + userId, else the name. */
        juce::String key() const { return userId.isNotEmpty() ? "user:" + userId : name; }
    };

    static constexpr int favouritesCategoryId = 10000;
    static constexpr int userPresetsCategoryId = 10001;
    static constexpr int allCategoriesId = 1;
    static constexpr int firstUserCategoryId = 20000;

    juce::TextEditor presetSearch;
    juce::ComboBox presetTag;
    juce::TextButton favoritesOnly { "Favorites" }, randomPreset { "Random" };
    juce::TextButton compareA { "A" }, compareB { "B" }, copyAtoB { "A>B" };
    juce::ComboBox presetCategory;
    juce::ListBox presetBrowser { "Preset library" };
    juce::Label patchTitle, patchCategoryLabel;
    juce::Label emptyBrowserLabel;
    juce::TextButton previousPreset { "<" }, nextPreset { ">" };
    juce::TextButton savePatch { "Save patch" }, openPatch { "Open patch" };
    std::unique_ptr<UserSavePanel> savePanel; // made anew by every "Save patch"
    std::vector<Preset> presets;  // factory rows first (row = factory index), then the user rows
    std::vector<int> visibleRows; // rows passing the filters, in row order: list row r is presets[visibleRows[r]]
    int factoryCount = 0;
    juce::String lastIdentity;    // preset identity last taken in
    bool updatingBrowser = false; // the browser's own selection changes load nothing
    int currentRow = -1;          // the row of the loaded sound, -1 none
    juce::String displayName, displayCategory;

    /** Rebuilds the user rows and the category box's user categories from the user preset store. */
    void refreshUserLibrary();
    /** Filters the rows again, reselects the current one and sets the empty-list text. */
    void refreshBrowser();
    /** Loads the sound of a row, factory or user; a user preset that cannot be read keeps the sound. */
    void loadFactory (int row);
    /** Loads the visible row delta places from the current one, wrapping at both ends. */
    void stepPreset (int delta);
    /** Loads a visible row other than the current one, or the only one again. */
    void loadRandomPreset();
    /** What a star click does: stars or unstars the key; the list follows later through the message loop. */
    void toggleFavourite (const juce::String& key, bool starred);

    /** The identity the state carries: factory index, user identifier, name, category, notes, joined by "|". */
    juce::String presetIdentity() const;
    /** Name, category and browser row of the loaded sound, from the identity the state carries. */
    void restoreDisplayIdentity();
    /** Takes the identity, the parameter values and the state generation as the unedited sound. */
    void rememberState();
    /** Both comparison slots become the current sound, neither edited, B playing. */
    void resetComparison();
    void refreshComparisonButtons();
    /** Plays slot 0 (A) or 1 (B), keeping the edits of the slot left. */
    void switchComparison (int slot);
    /** "A>B": B becomes a copy of A, then B plays. */
    void copyComparisonAtoB();
    void updateTitle();

    /** Opens a fresh save panel filled from the current sound. */
    void showUserSave();
    /** Saves the panel's variation into the user presets; a refusal stays in the panel. */
    void saveUserVariation();
    /** Opens the patch file dialog: save exports the sound (with the save panel's name when set), else opens. */
    void choosePreset (bool save);
    /** The dialog's result: exports to or opens the chosen file. An empty file (cancelled) does nothing.
        meta is the identity an export writes into the file when its name is not empty. */
    void patchFileChosen (bool save, const juce::File& file, const UserPresetStore::Entry& meta);
    /** Whether exporting to a chosen file must first ask about replacing the file its ".tesk" name names. */
    static bool asksBeforeReplacing (const juce::File& chosen);
    /** The answer to that question: 1 ("Replace") exports, if the editor is still there; anything else
        writes and says nothing. */
    static void replaceAnswered (const juce::WeakReference<TeskEditor>& editor, const juce::File& target,
                                 const UserPresetStore::Entry& meta, int result);
    const FavoritesStore& favouriteStore() const noexcept { return favorites; }

    // The cables and wires, the route rows, the control menu and the route amount panel.
    /** The drawn shape of one route, in canvas coordinates. */
    struct WireGeometry
    {
        juce::Path path;
        juce::Point<float> start, end;
        juce::Rectangle<float> badge;
        int source = 0;  // ModulationSource, 0-14
        int target = -1; // parameter index
    };
    /** The cable being dragged from a jack; source 0 when none. */
    struct CableDrag
    {
        int source = 0;
        int target = -1;
        juce::Point<float> start, end, press;
    };
    std::array<ui::MidiComboBox, tesk::numRouteSlots> routeTarget;
    std::array<juce::TextButton, tesk::numRouteSlots> routeMute;
    juce::TextButton interactions { "C-F > A/B..." };
    std::array<CableJack, 16> cableSource; // 0 motion, 1 modulation envelope, 2-3 macros, 4 + slot the rows
    CableLayer wireOverlay;
    juce::TextButton showWiring { "Show wiring" };
    juce::TextButton routingUndo { "Undo" }, routingRedo { "Redo" };
    juce::ComboBox wireSourceFilter; // id 1 all sources, id s + 1 source s
    std::unique_ptr<RouteAmountPanel> routeAmountPanel; // made on first use
    CableDrag cableDrag;
    RouteMenuEntry wireGesture;      // the selected wire (route -1 when none); `muted` unused
    int hoverTarget = -1;            // target whose control is under the mouse while wires are shown
    float wireDragStartY = 0.0f, wireDragStartAmount = 0.0f;
    juce::RangedAudioParameter* wireGestureParameter = nullptr; // depth whose gesture a wire drag holds open
    /** Shows a menu asynchronously and calls back with the chosen id (0 dismissed); tests put a recorder here. */
    std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)> openMenu =
        [] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> done)
    { juce::PopupMenu (menu).showMenuAsync (options, std::move (done)); };

    /** The parameter route slot 0-11 modulates. */
    int resolvedTarget (int slot) const;
    /** A route slot's wire and badge; false when the slot shows none. The badge keeps clear of `texts`
        (shownTextAreas(), asked once for all the wires a caller lays out). */
    bool wireGeometry (int slot, WireGeometry& g, const std::vector<juce::Rectangle<float>>& texts) const;
    bool wireGeometry (int slot, WireGeometry& g) const { return wireGeometry (slot, g, shownTextAreas()); }
    /** The route slot whose badge or wire is at a canvas point, or -1. */
    int wireAt (juce::Point<float> p) const;
    /** The shown modulation target whose control is at a canvas point, or -1. */
    int targetUnder (juce::Point<int> p);
    /** The parameter a cable dropped at a canvas point connects to, or -1. */
    int cableTargetAt (juce::Point<float> p) const;
    void paintCables (juce::Graphics&);
    /** Shows only the wires of one source (0 all) and switches wiring on. */
    void filterWireSource (int source);
    void cableEvent (int jack, const juce::MouseEvent&, int code);
    void wireEvent (const juce::MouseEvent&, int code);
    bool wireSelectionCurrent() const;
    /** Ends an open wire amount drag: its host gesture and its routing edit. */
    void finishWireGesture();
    /** The wire menu of the selected route, and what its choice does (the route as captured when it opened). */
    juce::PopupMenu wireMenu (bool muted) const;
    void wireMenuResult (const RouteMenuEntry& route, int id);
    void refreshRoutingTargets();
    void refreshRoutingTools();
    /** The control menu of a parameter: its routes and MIDI learn, shown at target. */
    void showMidiMenu (int param, juce::Component& target);
    juce::PopupMenu midiMenu (int param, std::vector<RouteMenuEntry>& entries);
    void midiMenuResult (int param, const std::vector<RouteMenuEntry>& entries, int id);
    /** The destination parameter a route row's target box stands for now. */
    int targetBoxParameter (int slot) const;
    void showRouteAmount (int slot);

    // The overlays, the oscillator selector, the wave buttons and the settings overlay.
    // Overlay openers: each closes the other full-canvas overlays first (Expand on an LFO drawing opens the
    // workshop at that source; Expand while a drawing overlay is open leaves it as it is).
    void expandDrawing (WaveView& view);
    void showModulationWorkshop (int source);
    void showMorph (WaveView& view);
    /** Shows extra oscillator k (1 B to 5 F) in waveB; one not enabled shows B. Changing the shown
        oscillator closes the overlays, which may be editing the previous one's wave. */
    void selectOscillator (int k);
    /** Rebuilds the oscillator selector when the set of enabled extra oscillators changed. */
    void refreshOscillators();
    void addExtraOscillator();
    void removeExtraOscillator();
    /** Opens the settings overlay (made on first use) or hides it, giving focus back to the button. */
    void toggleSettings();

    std::unique_ptr<DrawingOverlay> drawingOverlay;
    std::unique_ptr<MorphPanel> morphPanel;
    std::unique_ptr<SettingsOverlay> settingsOverlay;
    juce::ComboBox oscillatorSelect;
    juce::TextButton addOscillator { "+" }, removeOscillator { "-" };
    std::array<juce::ComboBox, 3> shapeChoice; // waveA, waveB, lfoDraw
    juce::TextButton undoA { "Undo" }, undoB { "Undo" }, undoLfo { "Undo" };
    juce::TextButton warpedA { "Warped" }, warpedB { "Warped" };
    juce::TextButton morphA { "Morph..." }, morphB { "Morph..." };
    juce::TextButton expandA { "Expand" }, expandB { "Expand" }, expandLfo { "Expand" }, expandMod { "Expand" },
        expandAmp { "Expand" };
    int oscillatorMask = -1; // enabled extra oscillators last seen, bit 0 C to bit 3 F
    // The update checker the poll reads: the shared one; a test puts one of its own here.
    tesk::updates::Manager* updateChecker = &updateManager.get();

private:
    int shownPolyphony = -1; // the polyphony the voice mode's first item names
    int appliedScale = 100; // the interface size last applied to the window or stored from its size
    FavoritesStore favorites;
    UserPresetStore userPresets;

    void timerCallback() override;
    void takeValueSnapshot();
    void showPolyphony();
    void reportLearnedController();
    void takeInNewSound();
    void scanParameters (int learnTarget);
    void enableFreeRates();
    void buildKeyboard();
    void buildFilterFxPanel();
    void buildReesePanel();
    void buildSelectors();
    void placeFixed();
    std::vector<ui::CardLine> canvasLines() const;
    std::vector<ui::CardLine> headingLines() const;
    /** Where the canvas's own texts fall, as far as the art knows now. */
    std::vector<juce::Rectangle<float>> canvasTextAreas() const;
    void placeOscillators();
    void placeInteractions();
    void placeEnvelopes();
    void placeMotion();
    void placeRoutes();
    void place (int parameter, juce::Rectangle<int> bounds, bool visible);
    juce::Component* controlOf (int parameter) const;
    void buildParameterControls();
    void buildChoiceBox (int p);
    void resetComparisonIfStale();

    // The preset browser, the preset identity, A/B comparison, favourites and the save panel.
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void buildBrowser();
    void placeBrowser();
    void reloadStores();
    void buildFactoryRows();
    void fillCategoryBox();
    void buildComparison();
    void buildPatchButtons();
    void openOnTheLoadedSound();
    void reportLoaded (const Preset& row);
    void exportPatch (const juce::File& target, const UserPresetStore::Entry& meta);
    void openPatchFile (const juce::File& file);
    void takeInNewIdentity();
    void refreshAfterSwitch();
    juce::ValueTree state() const;

    // The cables and wires, the route rows, the control menu and the route amount panel.
    void bindControlMenu();
    void buildRouteRows();
    void buildCables();
    void placeRouteRow (int slot, juce::Rectangle<int> target, bool shown);
    void placeCables();
    void changeRouteTarget (int slot);
    void stepRouting (bool undo);
    void showWiringChanged();
    void checkWireSelection();
    void findHoverTarget();
    bool targetShown (int parameter) const;
    juce::Rectangle<int> canvasBounds (const juce::Component& c) const;
    juce::Point<float> centreOf (const juce::Component& c) const;
    int jackSource (int jack) const;
    void pressWire (const juce::MouseEvent&);
    void dragWire (const juce::MouseEvent&);
    void releaseCable();
    juce::Rectangle<float> badgeOn (const juce::Path& wire, float preferred, float width,
                                    const std::vector<juce::Rectangle<float>>& texts) const;
    std::vector<juce::Rectangle<float>> shownTextAreas() const;
    void paintWire (juce::Graphics&, int slot, const WireGeometry&);
    void paintCableFeedback (juce::Graphics&);

    // The overlays, the oscillator selector, the wave buttons and the settings overlay.
    void buildWaveButtons();
    void buildOscillatorSelector();
    void buildShapeBoxes();
    bool oscillatorEnabled (int k) const;
    void setOscillatorEnabled (int k, bool enabled);
    void placeWaveButtons();
    void followWaveHistories();
    void deleteDrawingOverlay();
    void showOverlay (juce::Component& overlay);
    /** An overlay's close callback: posts the close, which does nothing once the editor is gone. */
    std::function<void()> postedClose (bool morph);
    void hideSettings();

    int drawingViewIndex = -1; // the drawn view's place among the canvas's children before the overlay took it

    JUCE_DECLARE_WEAK_REFERENCEABLE (TeskEditor)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TeskEditor)
};
