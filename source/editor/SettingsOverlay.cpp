/*
 * The settings overlay. It has boxes for interface size, theme, colours, polyphony and pitch-bend
 * range, a MIDI assignment list with buttons, panic and system-info buttons, and an update panel.
 * Box and button handlers write straight into processor atomics or the ui appearance. A timer at
 * refreshHz calls refresh while the overlay is visible. refresh pulls those values back into the
 * boxes without notifications, updates the load line, and rebuilds the assignment list only when
 * the assignments differ. hitTest lets clicks inside passThrough reach what lies beneath.
 */
#include "editor/SettingsOverlay.h"

#include "library/FactoryLibrary.h"
#include "processor/ParameterTable.h"
#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "ui/Card.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "updates/Config.h"

namespace
{
// Each scale item's id is its percent value, so the selected id is the scale itself.
constexpr int scaleSteps[] { 70, 85, 100, 115, 125 };
// Each polyphony item's id is its note count.
constexpr int polyphonySteps[] { 1, 2, 4, 8 };
// This is added to the library size to give the factory preset count shown in the footer.
constexpr int builtInSounds = 6; // the factory rows before the library's patches

const juce::String noAssignments ("No MIDI assignments");
const juce::String learnHint ("Right-click a sound control to learn a new assignment.");

bool isScaleStep (int scale)
{
    return std::find (std::begin (scaleSteps), std::end (scaleSteps), scale) != std::end (scaleSteps);
}

bool isPolyphonyStep (int polyphony)
{
    return std::find (std::begin (polyphonySteps), std::end (polyphonySteps), polyphony) != std::end (polyphonySteps);
}

juce::String displayName (int parameter)
{
    return tesk::specs[(size_t) parameter].name;
}

// A key packs channel * 128 + CC. For example, key 263 shows "CC 7 / ch 2".
juce::String assignmentText (int parameter, int key)
{
    return displayName (parameter) + "  /  CC " + juce::String (key % 128) + "  /  ch " + juce::String (key / 128);
}

// The final true shortens text that does not fit with an ellipsis.
void drawText (juce::Graphics& g, const juce::String& text, float height, int style, juce::Colour colour,
               juce::Rectangle<int> area)
{
    g.setColour (colour);
    g.setFont (ui::font (height, style));
    g.drawText (text, area, juce::Justification::centredLeft, true);
}
} // namespace

SettingsOverlay::SettingsOverlay (TeskProcessor& owner)
    : processor (owner),
      factoryPresets ((int) tesk::factoryLibrary().size() + builtInSounds)
{
    setComponentID ("settingsPanel");
    setWantsKeyboardFocus (true);
    setUpBoxes();
    setUpButtons();
    for (auto* label : { &settingsAudioStatus, &learnStatus })
        label->setFont (ui::font (12.0f));
    settingsAudioStatus.setComponentID ("settingsAudioStatus");
    settingsAudioStatus.setColour (juce::Label::textColourId, ui::activePalette.text);
    settingsAudioStatus.setTooltip (
        "Smoothed processing time for this plugin as a percentage of one audio block's available time. 100% means "
        "the block deadline. Not total system CPU; includes scheduling delays. Active notes include release tails.");
    learnStatus.setColour (juce::Label::textColourId, ui::activePalette.dimText);
    learnStatus.setJustificationType (juce::Justification::centredLeft);
    // Children are added and refresh runs before the timer starts, so the first frame already
    // shows the processor's state.
    addChildren();
    refresh();
    startTimerHz (refreshHz);
}

SettingsOverlay::~SettingsOverlay()
{
    // Stopping the timer first keeps a last tick from running refresh during destruction.
    stopTimer();
}

void SettingsOverlay::setUpBoxes()
{
    settingsScale.setComponentID ("settingsScale");
    for (const int step : scaleSteps)
        settingsScale.addItem (juce::String (step) + "%", step);
    settingsScale.onChange = [this]
    {
        const int id = settingsScale.getSelectedId();
        // Id 0 appears when refresh shows a custom scale as text, and is ignored here, so no scale
        // is sent.
        if (id >= 70 && onScale)
            onScale (id);
    };

    settingsTheme.setComponentID ("settingsTheme");
    // Ids are index + 1 because a ComboBox id of 0 means nothing selected, which the handler below
    // skips.
    for (int n = 0; n < ui::numThemes; ++n)
        settingsTheme.addItem (ui::themeNames[(size_t) n], n + 1);
    settingsTheme.setTooltip ("Appearance only. Remembered across sessions for Vintrel windows; sound presets are "
                              "unaffected.");
    settingsTheme.onChange = [this]
    {
        if (settingsTheme.getSelectedId() < 1)
            return;
        // Only the theme changes here. The current accent is passed through unchanged.
        ui::setAppearance (settingsTheme.getSelectedId() - 1, ui::accentId, true);
        repaint();
    };

    settingsAccent.setComponentID ("settingsAccent");
    for (int n = 0; n < ui::numAccents; ++n)
        settingsAccent.addItem (ui::accentNames[(size_t) n], n + 1);
    settingsAccent.setTooltip ("Colours for oscillator waves, envelopes, LFOs, routing and controls. Choose "
                               "independently of the background; Monochrome keeps neutral accents.");
    settingsAccent.onChange = [this]
    {
        if (settingsAccent.getSelectedId() < 1)
            return;
        ui::setAppearance (ui::themeId, settingsAccent.getSelectedId() - 1, true);
        repaint();
    };

    settingsPolyphony.setComponentID ("settingsPolyphony");
    for (const int n : polyphonySteps)
        settingsPolyphony.addItem (juce::String (n) + (n == 1 ? " note" : " notes"), n);
    settingsPolyphony.setTooltip ("Maximum played notes in Poly mode. Fewer notes reduce worst-case CPU use. Lowering "
                                  "this can cut existing notes. Mono modes remain one note.");
    settingsPolyphony.onChange = [this]
    {
        const int id = settingsPolyphony.getSelectedId();
        // This rejects id 0 and any value that is not one of the offered steps before it writes to
        // the processor.
        if (! isPolyphonyStep (id))
            return;
        processor.maxPolyphony = id;
        // Polyphony and pitch-bend range are not host parameters, so the host is told separately
        // that state changed.
        noteHostChange();
    };

    settingsPitchBend.setComponentID ("settingsPitchBend");
    for (int n = 1; n <= 24; ++n)
        settingsPitchBend.addItem ("+/- " + juce::String (n) + (n == 1 ? " semitone" : " semitones"), n);
    settingsPitchBend.setTooltip ("Pitch-wheel range in semitones for every oscillator and MIDI channel. Changing "
                                  "this while the wheel is held retunes the note immediately.");
    settingsPitchBend.onChange = [this]
    {
        const int id = settingsPitchBend.getSelectedId();
        if (id < 1 || id > 24)
            return;
        processor.pitchBendRange = id;
        noteHostChange();
    };

    settingsMappings.setComponentID ("settingsMappings");
    settingsMappings.setTextWhenNothingSelected (noAssignments);
    settingsMappings.setTextWhenNoChoicesAvailable (noAssignments);
    // Remove is enabled only while an assignment is selected.
    settingsMappings.onChange = [this] { removeMapping.setEnabled (settingsMappings.getSelectedId() >= 1); };
}

void SettingsOverlay::setUpButtons()
{
    settingsPanic.setComponentID ("settingsPanic");
    settingsPanic.setTooltip ("Stop this instance's notes, sustain and queued MIDI for one audio block. Reset pitch "
                              "wheel, mod wheel and pressure; preserve patch and MIDI assignments.");
    settingsPanic.onClick = [this]
    {
        // This clears the on-screen keyboard's held notes. The audio side acts on the
        // panicRequested flag.
        processor.keyboardState.reset();
        processor.panicRequested = true;
    };

    copySystemInfo.setComponentID ("copySystemInfo");
    copySystemInfo.setTooltip ("Copy version, build, host detection, OS and audio details for a bug report. Nothing "
                               "is sent or saved.");
    copySystemInfo.onClick = [this]
    {
        juce::SystemClipboard::copyTextToClipboard (processor.systemInfo());
        copySystemInfo.setButtonText ("Copied");
    };

    removeMapping.setComponentID ("removeMapping");
    removeMapping.onClick = [this]
    {
        // Item ids are parameter + 1, so subtracting 1 gives the parameter whose assignment is
        // removed.
        removeAssignment (settingsMappings.getSelectedId() - 1);
        refresh();
    };
    clearMappings.setComponentID ("clearMappings");
    clearMappings.onClick = [this]
    {
        clearAssignments();
        refresh();
    };
    cancelLearning.setComponentID ("cancelLearning");
    cancelLearning.onClick = [this]
    {
        // -1 means no parameter is waiting to learn a CC.
        processor.midiLearnTarget = -1;
        refresh();
    };
    closeSettings.setComponentID ("closeSettings");
    closeSettings.onClick = [this]
    {
        if (onClose)
            onClose();
    };
}

void SettingsOverlay::addChildren()
{
    for (auto* child : std::initializer_list<juce::Component*> {
             &updatePanel, &settingsScale, &settingsTheme, &settingsAccent, &settingsMappings, &closeSettings,
             &removeMapping, &clearMappings, &cancelLearning, &learnStatus, &settingsPolyphony, &settingsPitchBend,
             &settingsPanic, &settingsAudioStatus, &copySystemInfo })
        addAndMakeVisible (child);
}

void SettingsOverlay::noteHostChange()
{
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails {}.withNonParameterStateChanged (true));
}

void SettingsOverlay::removeAssignment (int parameter)
{
    if (parameter < 0 || parameter >= tesk::numParams)
        return;
    processor.midiMap[(size_t) parameter] = -1;
    int waiting = parameter;
    // The learn target is cleared only if it is still this parameter, so learning for another
    // parameter keeps waiting.
    processor.midiLearnTarget.compare_exchange_strong (waiting, -1);
}

void SettingsOverlay::clearAssignments()
{
    for (auto& key : processor.midiMap)
        key = -1;
    processor.midiLearnTarget = -1;
}

void SettingsOverlay::refresh()
{
    // No notifications, so syncing the boxes does not run their onChange handlers and write the
    // values back.
    settingsTheme.setSelectedId (ui::themeId + 1, juce::dontSendNotification);
    settingsAccent.setSelectedId (ui::accentId + 1, juce::dontSendNotification);
    settingsPolyphony.setSelectedId (processor.maxPolyphony.load(), juce::dontSendNotification);
    settingsPitchBend.setSelectedId (processor.pitchBendRange.load(), juce::dontSendNotification);

    const float load = processor.cpuLoad.load();
    settingsAudioStatus.setText ("Processing load: " + juce::String (load, 1) + "%   /   Active notes: "
                                     + juce::String (processor.activeVoices.load()) + "   /   Block: "
                                     + juce::String (processor.lastBlockSize.load()) + " samples",
                                 juce::dontSendNotification);
    // The load text turns accent 1 at 100% or more, the block deadline.
    settingsAudioStatus.setColour (juce::Label::textColourId,
                                   load >= 100.0f ? ui::activePalette.accent1 : ui::activePalette.text);

    const int scale = processor.uiScale.load();
    // A scale that is not a step is shown as custom text, which leaves the selected id at 0.
    if (isScaleStep (scale))
        settingsScale.setSelectedId (scale, juce::dontSendNotification);
    else
        settingsScale.setText (juce::String (scale) + "% (custom)", juce::dontSendNotification);

    refreshMappings();
    removeMapping.setEnabled (settingsMappings.getSelectedId() >= 1);
    clearMappings.setEnabled (! mappingKeys.isEmpty());
    const int target = processor.midiLearnTarget.load();
    // A target of numParams or above does not name a parameter, but it still enables Cancel
    // because it is 0 or more.
    const bool waiting = target >= 0 && target < tesk::numParams;
    cancelLearning.setEnabled (target >= 0);
    learnStatus.setText (waiting ? "Waiting for a MIDI CC: " + displayName (target) : learnHint,
                         juce::dontSendNotification);
    repaint();
}

// Rebuilt only when the assignments changed, so a selection survives the refreshes while it stays assigned.
void SettingsOverlay::refreshMappings()
{
    juce::StringArray keys;
    std::vector<std::pair<int, int>> assigned;
    for (int p = 0; p < tesk::numParams; ++p)
    {
        const int key = processor.midiMap[(size_t) p].load();
        if (key < 0)
            continue;
        // The "parameter:key" strings identify the current assignments, so a key change on the
        // same parameter also causes a rebuild.
        keys.add (juce::String (p) + ":" + juce::String (key));
        assigned.emplace_back (p, key);
    }
    if (keys == mappingKeys)
        return;
    const int selected = settingsMappings.getSelectedId();
    settingsMappings.clear (juce::dontSendNotification);
    bool stillListed = false;
    for (const auto& [p, key] : assigned)
    {
        settingsMappings.addItem (assignmentText (p, key), p + 1);
        stillListed = stillListed || p + 1 == selected;
    }
    const int choose = stillListed ? selected : (assigned.empty() ? 0 : assigned.front().first + 1);
    settingsMappings.setSelectedId (choose, juce::dontSendNotification);
    mappingKeys = keys;
}

juce::String SettingsOverlay::audioInformation() const
{
    const double rate = processor.sampleRate.load();
    // Written as a negation so that NaN also counts as not running.
    if (! (rate > 0.0))
        return "Audio engine is not running";
    return "Sample rate: " + juce::String (juce::roundToInt (rate)) + " Hz   /   Latency: "
           + juce::String (processor.getLatencySamples()) + " samples";
}

juce::String SettingsOverlay::assignmentCount() const
{
    // This counts the assignments from the last refreshMappings, not a fresh scan.
    return juce::String (mappingKeys.size()) + " assignments saved with this project";
}

void SettingsOverlay::timerCallback()
{
    // A hidden overlay skips refreshing.
    if (isVisible())
        refresh();
}

bool SettingsOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}

bool SettingsOverlay::hitTest (int x, int y)
{
    // Returning false inside passThrough sends those clicks to the components behind the overlay.
    return ! passThrough.contains (x, y);
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    ui::paintVeilAndCard (g, 0.72f, { 300.0f, 90.0f, 780.0f, 760.0f }, passThrough);
    g.setColour (palette.outline);
    // These divider lines separate the interface, audio/performance, MIDI and information sections
    // of the card.
    for (const float y : { 186.0f, 276.0f, 440.0f, 628.0f })
        g.drawLine (326.0f, y, 1056.0f, y);

    const int bold = juce::Font::bold;
    drawText (g, "SETTINGS", 22.0f, bold, palette.text, { 326, 109, 580, 32 });
    drawText (g, "Vintrel " + tesk::updates::Config::configured().identity(), 12.0f, 0, palette.dimText,
              { 326, 148, 690, 24 });
    drawText (g, "INTERFACE", 12.0f, bold, palette.accent1, { 326, 198, 340, 22 });
    drawText (g, "Interface size", 14.0f, 0, palette.text, { 326, 229, 110, 26 });
    drawText (g, "Theme", 14.0f, 0, palette.text, { 560, 229, 62, 26 });
    drawText (g, "Colours", 14.0f, 0, palette.text, { 824, 229, 88, 26 });
    drawText (g, "AUDIO / PERFORMANCE", 12.0f, bold, palette.accent2, { 326, 287, 540, 23 });
    drawText (g, "Maximum polyphony", 14.0f, 0, palette.text, { 326, 316, 400, 28 });
    drawText (g, "Pitch-bend range", 14.0f, 0, palette.text, { 326, 354, 400, 28 });
    drawText (g, "Lower polyphony reduces CPU for dense chords.", 12.0f, 0, palette.dimText, { 510, 393, 540, 23 });
    drawText (g, "Mono modes still play one note. Lowering the limit can cut held notes.", 11.0f, 0, palette.dimText,
              { 326, 418, 730, 18 });
    drawText (g, "MIDI CONTROLLER", 12.0f, bold, palette.accent4, { 326, 452, 450, 23 });
    drawText (g, assignmentCount(), 12.0f, 0, palette.dimText, { 326, 479, 730, 23 });
    drawText (g, "AUDIO INFORMATION", 12.0f, bold, palette.accent2, { 326, 640, 700, 23 });
    drawText (g, audioInformation(), 13.0f, 0, palette.text, { 326, 669, 730, 24 });
    drawText (g,
              "Up to 6 oscillators / 4x oversampling / " + juce::String (factoryPresets) + " factory presets", 13.0f,
              0, palette.text, { 326, 728, 730, 24 });
}

void SettingsOverlay::resized()
{
    closeSettings.setBounds (968, 110, 88, 30);
    settingsScale.setBounds (440, 226, 100, 32);
    settingsTheme.setBounds (626, 226, 180, 32);
    settingsAccent.setBounds (914, 226, 142, 32);
    settingsPolyphony.setBounds (846, 315, 210, 30);
    settingsPitchBend.setBounds (846, 353, 210, 30);
    settingsPanic.setBounds (326, 392, 172, 28);
    settingsMappings.setBounds (326, 509, 500, 34);
    removeMapping.setBounds (838, 509, 218, 34);
    cancelLearning.setBounds (326, 556, 180, 32);
    clearMappings.setBounds (518, 556, 180, 32);
    learnStatus.setBounds (322, 594, 734, 26);
    copySystemInfo.setBounds (872, 638, 184, 28);
    settingsAudioStatus.setBounds (322, 698, 734, 26);
    updatePanel.setBounds (326, 756, 730, 84);
}
