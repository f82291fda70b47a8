/*
 * Shows the shared manager's snapshot and turns button clicks into check requests and browser
 * launches. A timer refreshes the controls and collects browser processes that have ended.
 */
#include "updates/UpdatePanel.h"

#include "ui/Appearance.h"
#include "ui/Fonts.h"
#include "updates/LinkOpener.h"
#include "updates/OfficialUrl.h"

#include <algorithm>

using tesk::updates::Snapshot;

UpdatePanel::UpdatePanel (tesk::updates::Manager& m)
    : launcher (tesk::updates::openInBrowser), manager (m)
{
    setComponentID ("updatePanel");
    checkForUpdates.setComponentID ("checkForUpdates");
    viewUpdate.setComponentID ("viewUpdate");
    updateReleaseNotes.setComponentID ("updateReleaseNotes");
    status.setFont (ui::font (14.0f));
    status.setBorderSize ({ 1, 0, 1, 0 }); // flush with the button and the card's texts above it

    for (auto* child : std::initializer_list<juce::Component*> { &checkForUpdates, &viewUpdate, &updateReleaseNotes, &status })
        addAndMakeVisible (child);

    checkForUpdates.onClick = [this] {
        manager.check (true);
        // Re-reads the snapshot at once instead of waiting up to half a second for the timer.
        refresh();
    };
    viewUpdate.onClick = [this] { open (false); };
    updateReleaseNotes.onClick = [this] { open (true); };

    refresh();
    startTimerHz (2);
}

UpdatePanel::~UpdatePanel()
{
    stopTimer();
}

void UpdatePanel::refresh()
{
    const auto s = manager.snapshot();
    const bool available = s.state == Snapshot::updateAvailable;

    // Stays disabled while a check runs and when checks are not configured.
    checkForUpdates.setEnabled (s.state != Snapshot::notConfigured && ! s.checking);
    checkForUpdates.setButtonText (s.checking ? "Checking..." : "Check for Updates");
    viewUpdate.setVisible (available);
    updateReleaseNotes.setVisible (available);

    const auto& palette = ui::activePalette;
    status.setColour (juce::Label::textColourId, available ? palette.accent1 : palette.dimText);

    // A later failure note replaces the release's own message on the second line.
    juce::String text = s.message;
    if (available)
        text = "Update Available: Vintrel " + s.release.version + " is available.\n"
               + (s.message.startsWith ("Vintrel ") ? s.release.message : s.message);
    status.setText (text, juce::dontSendNotification);

    juce::String tooltip = s.message;
    // lastSuccess is 0 when no check has succeeded, and then the tooltip has no last-check line.
    if (s.lastSuccess >= 1)
        tooltip << "\nLast successful check: " << juce::Time (s.lastSuccess).toString (true, true, true, false);
    status.setTooltip (tooltip);
}

void UpdatePanel::open (bool releaseNotes)
{
    const auto s = manager.snapshot();
    const auto& url = releaseNotes ? s.release.releaseNotesUrl : s.release.updateUrl;
    // Checks the state and the link again at click time, so a link from a stale snapshot or from
    // an untrusted host is never opened.
    if (s.state != Snapshot::updateAvailable || ! tesk::updates::officialUrl (url, manager.configuration().allowedHosts))
        return;
    if (launcher == nullptr)
        return;
    // Only a started process is kept, so that timerCallback can collect it once it ends.
    if (auto process = launcher (url))
        launched.push_back (std::move (process));
}

void UpdatePanel::resized()
{
    // Fixed layout with 14-pixel gaps: 0 + 176 + 14 gives 190, and 190 + 135 + 14 gives 339. The
    // status label sits below the buttons, tall enough for two lines.
    checkForUpdates.setBounds (0, 0, 176, 28);
    viewUpdate.setBounds (190, 0, 135, 28);
    updateReleaseNotes.setBounds (339, 0, 145, 28);
    status.setBounds (0, 31, getWidth(), 49);
}

void UpdatePanel::timerCallback()
{
    // Collecting ended browser starters leaves no defunct processes behind in the host.
    launched.erase (std::remove_if (launched.begin(), launched.end(), [] (auto& p) { return ! p->isRunning(); }),
                    launched.end());
    // Refreshes only while on screen, but ended processes are collected either way.
    if (isShowing())
        refresh();
}
