#pragma once

// The plug-in's only window. Every control is a member, made a child of one content component (canvas) that
// keeps the 1380 x 940 design size and is scaled as a whole into the window. The window learns what changes
// outside it only from its own 24 Hz poll; it registers no listener on the processor.
//
// Not here yet, each with its own place in the constructor, the poll and the destructor: the preset browser
// with its stores and A/B buttons, the routing cables and route rows, the control menu, the overlays and the
// settings overlay.
//
// Threads: message thread only (the host creates and destroys it there, before the processor goes). It
// reads the processor's atomics and published objects and writes host parameters through their parameter
// objects; it never runs on, locks against or waits for the audio thread.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "processor/ParameterTable.h"
#include "editor/FavoritesStore.h"
#include "editor/FilterFxPanel.h"
#include "editor/ReesePanel.h"
#include "editor/UserPresetStore.h"
#include "editor/UserSavePanel.h"
#include "ui/Appearance.h"
#include "ui/Canvas.h"
#include "ui/EnvelopeView.h"
#include "ui/Look.h"
#include "ui/MidiComboBox.h"
#include "ui/OutputMeter.h"
#include "ui/ParameterControl.h"
#include "ui/SpectrumView.h"
#include "ui/WaveView.h"
#include "updates/Manager.h"
#include "workshop/ModulationWorkshop.h"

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

    // The overlays, the oscillator selector, the wave buttons and the settings overlay.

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

    // The overlays, the oscillator selector, the wave buttons and the settings overlay.

    JUCE_DECLARE_WEAK_REFERENCEABLE (TeskEditor)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TeskEditor)
};
