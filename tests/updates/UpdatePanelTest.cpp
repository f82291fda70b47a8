/*
 * Drives UpdatePanel through a Manager whose fetches go to a FakeTransport backed by the test's
 * FakeServer, then inspects the panel's children by component id. It checks the check button's
 * text and enabled state, the visibility of the two link buttons, and the status label's text,
 * colour and tooltip. The panel reads the manager's snapshot when refresh is called and on its 500
 * ms timer, and the tests call both directly instead of running a window. Further cases check
 * which links open for each check result and count palette colours in pictures painted at scales 1
 * and 1.5.
 */
#include "UpdateFixtures.h"

#include "ui/Appearance.h"
#include "ui/Look.h"
#include "support/MessageLoop.h"
#include "support/Pixels.h"
#include "updates/UpdatePanel.h"

using namespace update_fixtures;
using tesk::updates::Manager;
using tesk::updates::Response;
using tesk::updates::Snapshot;

namespace
{
// The panel's children by their fixed ids, and what a test looks at.
struct PanelView
{
    // Held by reference, so the panel must outlive the view.
    UpdatePanel& panel;

    // Finds a child by component id and casts it to a button; the ids used are checkForUpdates,
    // viewUpdate and updateReleaseNotes.
    juce::TextButton& button (const juce::String& id)
    {
        auto* b = dynamic_cast<juce::TextButton*> (panel.findChildWithID (id));
        EXPECT_NE (b, nullptr) << id;
        return *b;
    }
    // Takes the first Label among the children, in child order, as the status.
    juce::Label& status()
    {
        for (auto* child : panel.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;
        ADD_FAILURE() << "no status label";
        // A static fallback lets the method still return a reference after recording the failure,
        // so the test runs on and reports its other expectations.
        static juce::Label none;
        return none;
    }
    juce::Colour statusColour() { return status().findColour (juce::Label::textColourId); }
};

// The panel's 2 Hz timer, reached through its private base (a display test calls a timer's work directly:
// a bare test display cannot put a window on screen).
juce::Timer& timerOf (UpdatePanel& panel) { return (juce::Timer&) panel; }

class UpdatePanelTest : public testing::Test
{
protected:
    // The manager's cache folder, new for each test.
    TemporaryFolder temporary;
    // Shared by the test and every transport it hands out, so answers and holds can be set after a
    // manager exists.
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    // Named after the running test, and configFor appends a fresh Uuid to the link, so no two
    // tests share a cache key.
    tesk::updates::Config config = configFor (testing::UnitTest::GetInstance()->current_test_info()->name());

    // respond is set before the manager is built because a configured manager starts checking at
    // once, as the next test sees "Checking..." right after construction. Body and status are
    // captured by value, and each call replaces the answer for every transport on this server.
    std::unique_ptr<Manager> managerAnswering (const juce::String& body, int status = 200)
    {
        server->respond = [body, status] { return Response { status, body, {} }; };
        return std::make_unique<Manager> (config, temporary.folder, std::make_unique<FakeTransport> (server));
    }
};
} // namespace

TEST_F (UpdatePanelTest, ThisBuildShowsThatChecksAreNotConfigured)
{
    // Built with no configuration, so checks are not configured and the button stays disabled.
    Manager manager;
    UpdatePanel panel (manager);
    PanelView view { panel };
    EXPECT_EQ (panel.getComponentID(), "updatePanel");
    EXPECT_FALSE (view.button ("checkForUpdates").isEnabled());
    EXPECT_EQ (view.button ("checkForUpdates").getButtonText(), "Check for Updates");
    EXPECT_FALSE (view.button ("viewUpdate").isVisible());
    EXPECT_FALSE (view.button ("updateReleaseNotes").isVisible());
    EXPECT_EQ (view.status().getText(), "Update checks are not configured for this build.");
    EXPECT_EQ (view.statusColour(), ui::activePalette.dimText);
    EXPECT_EQ (view.status().getTooltip(), "Update checks are not configured for this build.");
}

TEST_F (UpdatePanelTest, ShowsTheCheckUnderWayAndItsResultWithinHalfASecond)
{
    // Holds the fetch until release() so the panel can be seen mid-check.
    server->holdUntilReleased = true;
    auto manager = managerAnswering (manifestOffering ("1.5.0"));
    UpdatePanel panel (*manager);
    PanelView view { panel };
    EXPECT_TRUE (timerOf (panel).isTimerRunning());
    EXPECT_EQ (timerOf (panel).getTimerInterval(), 500);

    EXPECT_EQ (view.button ("checkForUpdates").getButtonText(), "Checking...");
    EXPECT_FALSE (view.button ("checkForUpdates").isEnabled());
    EXPECT_FALSE (view.button ("viewUpdate").isVisible());

    // Lets the held fetch go on to its answer; settled then polls for at most five seconds.
    server->release();
    const auto result = settled (*manager);
    ASSERT_EQ (result.state, Snapshot::updateAvailable);

    // Hidden (as in a closed settings overlay), a tick leaves the controls as they were.
    timerOf (panel).timerCallback();
    // The panel was never put on screen, so the timer tick leaves the mid-check text in place.
    EXPECT_EQ (view.button ("checkForUpdates").getButtonText(), "Checking...");

    // On screen the next tick, at most half a second later, reads the result.
    panel.refresh();

    EXPECT_TRUE (view.button ("checkForUpdates").isEnabled());
    EXPECT_EQ (view.button ("checkForUpdates").getButtonText(), "Check for Updates");
    EXPECT_TRUE (view.button ("viewUpdate").isVisible());
    EXPECT_TRUE (view.button ("updateReleaseNotes").isVisible());
    EXPECT_EQ (view.status().getText(), "Update Available: Vintrel 1.5.0 is available.\nRelease 1.5.0 notes.");
    EXPECT_EQ (view.statusColour(), ui::activePalette.accent1);
    // The tooltip adds the last successful check, formatted with date, time and seconds on a
    // 12-hour clock, as the last toString argument is false.
    EXPECT_EQ (view.status().getTooltip(), "Vintrel 1.5.0 is available.\nLast successful check: "
                                               + juce::Time (result.lastSuccess).toString (true, true, true, false));

    // A manual click reaches the manager as a manual check: within a minute of the last attempt it is
    // answered without a fetch. The worker may answer before the click's own refresh reads the snapshot, so
    // the test waits for the answer rather than for the short "Checking..." between.
    view.button ("checkForUpdates").onClick();
    // Runs the message loop until the manager stops checking, so the click's work is done before
    // the panel is refreshed.
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return ! manager->snapshot().checking; }));
    panel.refresh();
    EXPECT_TRUE (view.button ("checkForUpdates").isEnabled());
    EXPECT_TRUE (view.status().getText().contains ("Checked recently. Please wait a minute before retrying."))
        << view.status().getText();
    // Still one request: the recheck within a minute was answered without reaching the transport.
    EXPECT_EQ (server->requestCount(), 1);
}

TEST_F (UpdatePanelTest, AFailedRecheckReplacesOnlyTheSecondLine)
{
    // A cached success 25 hours back. The failure line below shows that a cache this old leads the
    // manager to fetch again.
    const auto cachedSuccess = juce::Time::currentTimeMillis() - 25 * hour;
    // The manager looks for its cache under config.cacheKey() plus ".json" in its folder, so this
    // file is what it finds at construction.
    tesk::updates::writeCache (temporary.folder.getChildFile (config.cacheKey() + ".json"),
                               { cachedSuccess, cachedSuccess, manifestOffering ("1.5.0") });
    auto manager = managerAnswering ({}, 404);
    // The 404 does not clear the cached result, which stays updateAvailable.
    ASSERT_EQ (settled (*manager).state, Snapshot::updateAvailable);

    UpdatePanel panel (*manager);
    PanelView view { panel };
    EXPECT_EQ (view.status().getText(), "Update Available: Vintrel 1.5.0 is available.\n"
                                        "Update server unavailable. Please try again later. Showing the last successful result.");
    EXPECT_EQ (view.statusColour(), ui::activePalette.accent1);
    EXPECT_TRUE (view.button ("viewUpdate").isVisible());
    // The tooltip's time is the cached success, not the failed attempt.
    EXPECT_TRUE (view.status().getTooltip().endsWith (juce::Time (cachedSuccess).toString (true, true, true, false)));
}

TEST_F (UpdatePanelTest, OpensOnlyTheLinksOfAnAvailableUpdate)
{
    // Trusted links that a shell would act on: they reach the launcher exactly as written.
    const juce::String update ("https://updates.example.com/get/$(id)`id`\"q\";a|b&c");
    const juce::String notes ("https://updates.example.com/notes/$(id)");
    // JSON::toString quotes and escapes each link, so the quote inside the update link stays valid
    // JSON within the manifest.
    const auto body = manifestOffering ("1.5.0")
                          .replace ("\"https://updates.example.com/get/1.5.0\"", juce::JSON::toString (update))
                          .replace ("\"https://updates.example.com/notes/1.5.0\"", juce::JSON::toString (notes));

    // Only an available update opens anything, and then both links in order. Up to date, a release
    // for another platform and a server error open none.
    const struct { const char* what; juce::String body; int status; juce::StringArray opened; } cases[] = {
        { "update available", body, 200, { update, notes } },
        { "up to date", body.replace ("1.5.0", "1.4.0"), 200, {} },
        { "no compatible release", body.replace ("\"linux\"", "\"macos\""), 200, {} },
        { "failed", {}, 500, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new config per case gives each manager its own cache key. The temporary folder is
        // shared by the loop, so a later case would otherwise read an earlier case's cache.
        config = configFor (juce::String ("links-") + c.what);
        auto manager = managerAnswering (c.body, c.status);
        settled (*manager);
        UpdatePanel panel (*manager);
        PanelView view { panel };
        juce::StringArray launched;
        // Records each link and returns an empty process, so nothing is launched.
        panel.launcher = [&] (const juce::String& url) {
            launched.add (url);
            return std::unique_ptr<juce::ChildProcess>();
        };

        EXPECT_EQ (view.button ("viewUpdate").isVisible(), ! c.opened.isEmpty());
        panel.open (false);
        // Since the expected order is update then notes, open(false) reaches the update link and
        // open(true) the release notes.
        panel.open (true);
        EXPECT_EQ (launched, c.opened);
    }
}

namespace
{
// The panel as the settings overlay shows it: on the palette's background, drawn through the kit's look.
struct Backdrop : juce::Component
{
    // Fills the palette's background so colour counts measure the panel against what the overlay
    // shows.
    void paint (juce::Graphics& g) override { g.fillAll (ui::activePalette.background); }
};

juce::Image paintAt (UpdatePanel& panel, float scale, const char* name)
{
    ui::Look look;
    Backdrop backdrop;
    backdrop.setLookAndFeel (&look);
    backdrop.setBounds (0, 0, 730, 84);
    // The panel is added only for this picture and removed after, so it is not left as the child
    // of a backdrop that ends with this function.
    backdrop.addAndMakeVisible (panel);
    panel.setBounds (backdrop.getLocalBounds());
    const auto image = tesk::test::paintComponent (backdrop, scale);
    backdrop.removeChildComponent (&panel);
    // Cleared so the backdrop holds no pointer to look while both are destroyed.
    backdrop.setLookAndFeel (nullptr);
    if (const char* folder = std::getenv ("VINTREL_TEST_PICTURES"))
        tesk::test::savePng (image, juce::File (folder).getChildFile (juce::String (name) + "@" + juce::String (scale) + ".png"));
    return image;
}
} // namespace

TEST_F (UpdatePanelTest, PaintsTheStatusInItsColourAtEveryScale)
{
    auto available = managerAnswering (manifestOffering ("1.5.0"));
    ASSERT_EQ (settled (*available).state, Snapshot::updateAvailable);
    UpdatePanel shown (*available);
    Manager notConfigured;
    UpdatePanel quiet (notConfigured);
    const auto palette = ui::activePalette;

    for (const float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        // Scales a rectangle given in panel units to image pixels: at 1.5, (0, 0, 176, 28) becomes
        // (0, 0, 264, 42).
        const auto area = [scale] (int x, int y, int w, int h) { return juce::Rectangle<int> (x, y, w, h) * scale; };

        const tesk::test::PixelReader update (paintAt (shown, scale, "update-available"));
        // Needs more than 20 accent pixels in the first line's band (y 31 to 55) and in the
        // second's (55 to 80). The text colour marks the two link buttons.
        EXPECT_GT (update.countNear (area (0, 31, 730, 24), palette.accent1), 20) << "first line not in the accent";
        EXPECT_GT (update.countNear (area (0, 55, 730, 25), palette.accent1), 20) << "second line missing";
        EXPECT_GT (update.countNear (area (190, 0, 135, 28), palette.text), 20) << "no View Update button";
        EXPECT_GT (update.countNear (area (339, 0, 145, 28), palette.text), 20) << "no Release Notes button";
        // With a tolerance of 8, no pixel in the status area may be near the dim text colour.
        EXPECT_EQ (update.countNear (area (0, 31, 730, 49), palette.dimText, 8), 0);

        const tesk::test::PixelReader off (paintAt (quiet, scale, "not-configured"));
        EXPECT_GT (off.countNear (area (0, 31, 730, 24), palette.dimText), 20);
        EXPECT_EQ (off.countNear (area (0, 31, 730, 49), palette.accent1, 8), 0);
        // No surface-coloured pixel right of the check button means the hidden link buttons drew
        // nothing. Over 100 such pixels in the check button's own area show it was painted.
        EXPECT_EQ (off.countNear (area (186, 0, 544, 30), palette.surface, 2), 0) << "a hidden link button was painted";
        EXPECT_GT (off.countNear (area (0, 0, 176, 28), palette.surface, 2), 100) << "the check button is missing";
    }
}
