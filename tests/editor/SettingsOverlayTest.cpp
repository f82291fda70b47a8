/*
 * Drives the settings overlay the way a user would, through the editor's Settings button and the
 * overlay's own controls. Between actions, the overlay's private 4 Hz timer is fired by hand. The
 * fixture creates a processor and an editor. open() creates or reshows the overlay, and tick()
 * runs one refresh so values changed elsewhere show up. The tests cover the interface size,
 * polyphony and pitch bend, appearance, MIDI assignments and learning, load and audio status,
 * panic, the clipboard report, and painting. The appearance is global, so the test that changes it
 * sets it back at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/ComboBoxText.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "support/TemporaryFolder.h"
#include "ui/Appearance.h"
#include "ui/Palette.h"
#include "updates/UpdateFixtures.h"

namespace
{
// What a closed box shows: its text, or the text for no selection.
using tesk::test::shownText;

// Records what the processor tells its host.
struct HostRecorder : juce::AudioProcessorListener
{
    // Counts only host notifications that report a non-parameter state change with no parameter
    // info, program or latency change.
    int parameterChanges = 0, nonParameterChanges = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged && ! details.parameterInfoChanged && ! details.programChanged
            && ! details.latencyChanged)
            ++nonParameterChanges;
    }
};

struct SettingsOverlayTest : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    // Clicks the Settings button only when the overlay is missing or hidden, so calling it while
    // open never toggles it closed.
    SettingsOverlay& open()
    {
        // On the first call the click creates the overlay; after that it shows the same object
        // again.
        if (editor->settingsOverlay == nullptr || ! editor->settingsOverlay->isVisible())
            editor->settingsButton.onClick();
        return *editor->settingsOverlay;
    }

    // One tick of the overlay's own 4 Hz refresh, through its private base.
    void tick (SettingsOverlay& overlay) { ((juce::Timer&) overlay).timerCallback(); }

    void choose (juce::ComboBox& box, int id) { box.setSelectedId (id, juce::sendNotificationSync); }
};
} // namespace

// The overlay covers the canvas but lets the Settings button under it through: the button still closes it.
TEST_F (SettingsOverlayTest, OpensOverTheCanvasAndTheSettingsButtonUnderItClosesIt)
{
    auto& overlay = open();
    EXPECT_EQ (overlay.getComponentID(), "settingsPanel");
    EXPECT_EQ (overlay.getParentComponent(), &editor->canvas);
    EXPECT_EQ (overlay.getBounds(), editor->canvas.getLocalBounds());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (editor->settingsButton.getToggleState());

    // The button keeps working under the overlay because hit testing at its bounds returns the
    // button, not the overlay.
    const auto button = editor->settingsButton.getBounds();
    EXPECT_EQ (editor->canvas.getComponentAt (button.getCentre()), &editor->settingsButton);
    EXPECT_EQ (editor->canvas.getComponentAt (button.getTopLeft()), &editor->settingsButton);
    // One pixel up and left of the button, outside its bounds, the overlay takes the hit.
    EXPECT_EQ (editor->canvas.getComponentAt (button.getTopLeft() - juce::Point<int> (1, 1)), &overlay);
    EXPECT_EQ (editor->canvas.getComponentAt (1200, 600), &overlay); // the veil catches the rest

    // The button is left unveiled, the rest darkened.
    const auto veiled = tesk::test::paintComponent (editor->canvas);
    overlay.setVisible (false);
    // The canvas is painted again with the overlay hidden, so both images differ only by the veil.
    const auto bare = tesk::test::paintComponent (editor->canvas);
    overlay.setVisible (true);
    for (const auto& point : { button.getCentre(), button.getTopLeft() + juce::Point<int> (4, 4) })
        EXPECT_EQ (veiled.getPixelAt (point.x, point.y), bare.getPixelAt (point.x, point.y));
    // Two pixels left of the button, the veil darkens the canvas, so the two images must differ
    // there.
    EXPECT_NE (veiled.getPixelAt (button.getX() - 2, button.getCentreY()),
               bare.getPixelAt (button.getX() - 2, button.getCentreY()));

    editor->settingsButton.onClick();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (editor->settingsButton.getToggleState());
    // Reopening returns the same address, which shows the overlay was reshown and not rebuilt.
    EXPECT_EQ (&open(), &overlay); // shown again, never made twice
}

TEST_F (SettingsOverlayTest, EscapeAndCloseHideIt)
{
    auto& overlay = open();
    // Escape is consumed and hides the overlay.
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (overlay.isVisible());
    open();
    // Other keys are not consumed and leave the overlay open.
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (overlay.isVisible());
    overlay.closeSettings.onClick();
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (SettingsOverlayTest, SettingsButtonReadsUpdateWhileAnUpdateIsAvailable)
{
    using namespace update_fixtures;
    const auto folder = tesk::test::uniqueTemporaryFolder ("settings-update");
    auto server = std::make_shared<FakeServer>();
    // Every request to the fake server answers 200 with a manifest that offers an update, so the
    // manager reaches updateAvailable.
    server->respond = [] { return tesk::updates::Response { 200, manifestOffering ("1.5.0"), {} }; };
    {
        tesk::updates::Manager manager (configFor ("SettingsButtonReadsUpdate"), folder,
                                        std::make_unique<FakeTransport> (server));
        // The manager checks in the background, so the message loop is run for up to 5000 ms until
        // the state changes.
        ASSERT_TRUE (tesk::test::runLoopUntil (
            [&] { return manager.snapshot().state == tesk::updates::Snapshot::updateAvailable; }, 5000));

        auto* shared = editor->updateChecker;
        // The editor is pointed at the local manager and, before the scope ends, back at its own
        // checker, so it never keeps the destroyed manager.
        editor->updateChecker = &manager;
        editor->poll();
        EXPECT_EQ (editor->settingsButton.getButtonText(), "Update!");
        editor->updateChecker = shared;
        editor->poll();
        EXPECT_EQ (editor->settingsButton.getButtonText(), "Settings");
    } // the manager's worker is joined before its folder goes
    folder.deleteRecursively();
}

TEST_F (SettingsOverlayTest, ShowsAndSetsTheInterfaceSize)
{
    // 93 is not one of the listed sizes, so the box shows it as custom with no item selected (id
    // 0).
    processor->uiScale = 93;
    editor->poll();
    auto& overlay = open();
    EXPECT_EQ (overlay.settingsScale.getText(), "93% (custom)");
    EXPECT_EQ (overlay.settingsScale.getSelectedId(), 0);
    // Item ids equal the percentage: at 85 % the 1380 x 940 window becomes 1173 x 799.
    choose (overlay.settingsScale, 85);
    EXPECT_EQ (editor->getWidth(), 1173);
    EXPECT_EQ (editor->getHeight(), 799);
    EXPECT_EQ (processor->uiScale.load(), 85);
    // The refresh after the choice drops the custom text and shows the listed size.
    tick (overlay);
    EXPECT_EQ (overlay.settingsScale.getText(), "85%");
}

TEST_F (SettingsOverlayTest, PolyphonyAndPitchBendReachTheHostAsNonParameterChanges)
{
    HostRecorder host;
    processor->addListener (&host);
    auto& overlay = open();
    EXPECT_EQ (overlay.settingsPolyphony.getText(), "8 notes");
    EXPECT_EQ (overlay.settingsPitchBend.getText(), "+/- 2 semitones");
    // Ids equal the values: id 1 means one voice and id 24 means a bend of plus or minus 24
    // semitones.
    choose (overlay.settingsPolyphony, 1);
    EXPECT_EQ (processor->maxPolyphony.load(), 1);
    EXPECT_EQ (overlay.settingsPolyphony.getText(), "1 note");
    choose (overlay.settingsPitchBend, 24);
    EXPECT_EQ (processor->pitchBendRange.load(), 24);
    // Each choice reached the host once as a non-parameter change, and none as a parameter change.
    EXPECT_EQ (host.nonParameterChanges, 2);
    EXPECT_EQ (host.parameterChanges, 0);

    // Values set elsewhere are shown on the next refresh, which acts on nothing.
    processor->maxPolyphony = 4;
    processor->pitchBendRange = 1;
    // Values written directly to the processor show up only after the refresh, and the unchanged
    // count below shows the refresh told the host nothing.
    tick (overlay);
    EXPECT_EQ (overlay.settingsPolyphony.getText(), "4 notes");
    EXPECT_EQ (overlay.settingsPitchBend.getText(), "+/- 1 semitone");
    EXPECT_EQ (host.nonParameterChanges, 2);
    processor->removeListener (&host);

    // The editor's voice mode box follows on its next tick.
    editor->poll();
    // Parameter box 75 is the voice mode box, and its first item follows the new polyphony of 4.
    EXPECT_EQ (editor->parameterBoxes[75]->getItemText (0), "Poly / 4 voices");
}

// Theme and colours apply to the whole process at once; the boxes show the appearance in effect.
TEST_F (SettingsOverlayTest, ChoosesTheAppearance)
{
    auto& overlay = open();
    // Theme and accent ids in the store are zero-based, so each box selects id + 1: choosing 3 and
    // 5 gives 2 and 4.
    EXPECT_EQ (overlay.settingsTheme.getSelectedId(), ui::themeId + 1);
    EXPECT_EQ (overlay.settingsTheme.getNumItems(), 8);
    EXPECT_EQ (overlay.settingsAccent.getNumItems(), 6);
    choose (overlay.settingsTheme, 3);
    choose (overlay.settingsAccent, 5);
    EXPECT_EQ (ui::themeId, 2);
    EXPECT_EQ (ui::accentId, 4);
    // The editor's stored appearance key matches the global one, which shows it repainted with the
    // new colours.
    EXPECT_EQ (ui::appearanceKey(), editor->appearanceKey); // the editor took the new colours
    // The appearance is changed from outside; the refresh then shows theme 1 as id 2 and accent 0
    // as id 1.
    ui::setAppearance (1, 0, false);
    tick (overlay);
    EXPECT_EQ (overlay.settingsTheme.getSelectedId(), 2);
    EXPECT_EQ (overlay.settingsAccent.getSelectedId(), 1);
    // The global appearance is reset so later tests start from the defaults.
    ui::setAppearance (0, 0, false);
}

TEST_F (SettingsOverlayTest, ListsNoAssignmentsWithTheirButtonsDisabled)
{
    auto& overlay = open();
    EXPECT_EQ (shownText (overlay.settingsMappings), "No MIDI assignments");
    EXPECT_FALSE (overlay.removeMapping.isEnabled());
    EXPECT_FALSE (overlay.clearMappings.isEnabled());
    EXPECT_FALSE (overlay.cancelLearning.isEnabled());
    EXPECT_EQ (overlay.assignmentCount(), "0 assignments saved with this project");
    EXPECT_EQ (overlay.learnStatus.getText(), "Right-click a sound control to learn a new assignment.");
}

// Assignments learned while the overlay is open appear on its next refresh; the selection stays while its
// parameter is assigned, then falls to the first assignment.
TEST_F (SettingsOverlayTest, FollowsAssignmentsAndKeepsTheSelectionWhileItStaysAssigned)
{
    auto& overlay = open();
    // Assignments are written straight into the processor's map; -1 in a slot means unassigned.
    processor->midiMap[5] = 130;
    processor->midiMap[9] = 7;
    tick (overlay);
    ASSERT_EQ (overlay.settingsMappings.getNumItems(), 2);
    EXPECT_EQ (overlay.settingsMappings.getItemText (0),
               juce::String (tesk::specs[5].name) + "  /  CC 2  /  ch 1");
    // The first assignment is selected by default; an item's id is its parameter index plus one,
    // so parameter 5 has id 6.
    EXPECT_EQ (overlay.settingsMappings.getSelectedId(), 6);
    EXPECT_EQ (overlay.assignmentCount(), "2 assignments saved with this project");
    EXPECT_TRUE (overlay.removeMapping.isEnabled());
    EXPECT_TRUE (overlay.clearMappings.isEnabled());

    // Selects parameter 9 (id 10); adding parameter 20 must keep that selection.
    choose (overlay.settingsMappings, 10);
    processor->midiMap[20] = 3;
    tick (overlay);
    EXPECT_EQ (overlay.settingsMappings.getNumItems(), 3);
    EXPECT_EQ (overlay.settingsMappings.getSelectedId(), 10);
    // Unassigning parameter 9 drops its item, and the next refresh falls back to the first
    // assignment, id 6.
    processor->midiMap[9] = -1;
    tick (overlay);
    EXPECT_EQ (overlay.settingsMappings.getSelectedId(), 6);

    // Clearing sets every slot of the map to -1.
    overlay.clearMappings.onClick();
    for (const auto& key : processor->midiMap)
        EXPECT_EQ (key.load(), -1);
    EXPECT_EQ (shownText (overlay.settingsMappings), "No MIDI assignments");
}

TEST_F (SettingsOverlayTest, RemovingTheWaitingParametersAssignmentCancelsTheLearn)
{
    processor->midiMap[5] = 130;
    processor->midiMap[9] = 7;
    // A learn is already waiting for parameter 9 before the overlay opens, so the first refresh
    // shows it.
    processor->midiLearnTarget = 9;
    auto& overlay = open();
    EXPECT_TRUE (overlay.cancelLearning.isEnabled());
    EXPECT_EQ (overlay.learnStatus.getText(), "Waiting for a MIDI CC: " + juce::String (tesk::specs[9].name));

    // Removes parameter 5's assignment; the learn for 9 is unaffected.
    choose (overlay.settingsMappings, 6); // not the waiting one: the learn goes on
    overlay.removeMapping.onClick();
    EXPECT_EQ (processor->midiMap[5].load(), -1);
    EXPECT_EQ (processor->midiLearnTarget.load(), 9);

    // After the removal the selection moves to the remaining assignment, parameter 9.
    EXPECT_EQ (overlay.settingsMappings.getSelectedId(), 10);
    // Removing the assignment of the parameter the learn waits for also cancels that learn.
    overlay.removeMapping.onClick();
    EXPECT_EQ (processor->midiMap[9].load(), -1);
    EXPECT_EQ (processor->midiLearnTarget.load(), -1);
    EXPECT_FALSE (overlay.cancelLearning.isEnabled());
    EXPECT_FALSE (overlay.removeMapping.isEnabled());

    // A new learn started elsewhere enables Cancel learning on the next refresh.
    processor->midiLearnTarget = 3;
    tick (overlay);
    overlay.cancelLearning.onClick();
    EXPECT_EQ (processor->midiLearnTarget.load(), -1);
}

TEST_F (SettingsOverlayTest, TheLoadLineTurnsToTheFirstAccentAtFullLoad)
{
    struct Case
    {
        float load;
        bool accent;
    };
    auto& overlay = open();
    processor->activeVoices = 3;
    processor->lastBlockSize = 256;
    // The accent starts exactly at 100: 99.94 stays in the text colour, while 100 and 140 switch
    // to the accent.
    for (const auto& c : { Case { 99.94f, false }, Case { 100.0f, true }, Case { 140.0f, true }, Case { 0.0f, false } })
    {
        SCOPED_TRACE (c.load);
        processor->cpuLoad = c.load;
        tick (overlay);
        EXPECT_EQ (overlay.settingsAudioStatus.findColour (juce::Label::textColourId),
                   c.accent ? ui::activePalette.accent1 : ui::activePalette.text);
    }
    // The last case leaves the load at 0, shown with one decimal as "0.0%".
    EXPECT_EQ (overlay.settingsAudioStatus.getText(),
               "Processing load: 0.0%   /   Active notes: 3   /   Block: 256 samples");
}

TEST_F (SettingsOverlayTest, AudioInformationWaitsForTheEngine)
{
    auto& overlay = open();
    // Before prepareToPlay the overlay reports that the engine is not running instead of a sample
    // rate.
    EXPECT_EQ (overlay.audioInformation(), "Audio engine is not running");
    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (overlay.audioInformation(),
               "Sample rate: 48000 Hz   /   Latency: " + juce::String (processor->getLatencySamples()) + " samples");
    // Resources are released so the processor is not left prepared when it is destroyed.
    processor->releaseResources();
}

TEST_F (SettingsOverlayTest, PanicStopsTheKeyboardAndAsksTheEngine)
{
    auto& overlay = open();
    processor->keyboardState.noteOn (1, 60, 0.8f);
    overlay.settingsPanic.onClick();
    EXPECT_TRUE (processor->panicRequested.load());
    // The 0xffff mask checks all 16 channels, so the note must be off everywhere, not only on
    // channel 1.
    EXPECT_FALSE (processor->keyboardState.isNoteOnForChannels (0xffff, 60));
}

TEST_F (SettingsOverlayTest, CopySystemInfoPutsTheReportOnTheClipboard)
{
    auto& overlay = open();
    // The clipboard is filled with other text first, so the check below cannot pass on earlier
    // content.
    juce::SystemClipboard::copyTextToClipboard ("something else");
    overlay.copySystemInfo.onClick();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), processor->systemInfo());
    EXPECT_EQ (overlay.copySystemInfo.getButtonText(), "Copied");
    // A refresh does not reset the button text, which still reads "Copied".
    tick (overlay);
    EXPECT_EQ (overlay.copySystemInfo.getButtonText(), "Copied");
}

// A smoke look at the whole card, at 100 % and at 70 %.
TEST_F (SettingsOverlayTest, PaintsItsCard)
{
    auto& overlay = open();
    for (const float scale : { 1.0f, 0.7f })
    {
        const auto image = tesk::test::paintComponent (editor->canvas, scale);
        // The image scales with the canvas: 1380 px at 100 % and 966 px at 70 %.
        EXPECT_EQ (image.getWidth(), juce::roundToInt (1380 * scale));
        EXPECT_TRUE (tesk::test::closeTo (image.getPixelAt (juce::roundToInt (310 * scale), juce::roundToInt (300 * scale)),
                                          ui::activePalette.surface));
        // Images are saved only when the environment variable names a folder.
        if (auto folder = juce::SystemStats::getEnvironmentVariable ("VINTREL_PNG_FOLDER", {}); folder.isNotEmpty())
            tesk::test::savePng (image, juce::File (folder).getChildFile ("settings-" + juce::String (scale) + ".png"));
    }
    EXPECT_TRUE (overlay.isVisible());
}
