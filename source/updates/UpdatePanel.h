#pragma once

// The update section of the settings overlay: a "Check for Updates" button, two link buttons shown only
// while an update is available, and a two-line status label with the full status as its tooltip. It
// re-reads the shared manager's snapshot twice a second while it is on screen and opens a link only after
// checking it again against the configured trusted hosts.
//
// Threads: message thread only. It reads the manager's snapshot and queues checks; it never waits for the
// network.

#include "updates/Manager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class UpdatePanel : public juce::Component, private juce::Timer
{
public:
    /** The manager is held alive by the owner (the settings overlay) for the panel's whole life. */
    explicit UpdatePanel (tesk::updates::Manager& manager);
    ~UpdatePanel() override;

    /** Reads the manager's snapshot into the controls. */
    void refresh();

    /** Opens the available update's download page, or its release notes, when the link is still trusted. */
    void open (bool releaseNotes);

    void resized() override;

    /** Starts the browser on a trusted link; tests put a recorder here. */
    std::function<std::unique_ptr<juce::ChildProcess> (const juce::String&)> launcher;

private:
    tesk::updates::Manager& manager;
    juce::TextButton checkForUpdates { "Check for Updates" };
    juce::TextButton viewUpdate { "View Update" };
    juce::TextButton updateReleaseNotes { "Release Notes" };
    juce::Label status;
    std::vector<std::unique_ptr<juce::ChildProcess>> launched; // browser starters not yet collected

    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatePanel)
};
