/*
 * A global test environment that, before any test, points HOME at a temporary folder and records
 * how the appearance starts up. It writes a theme file, calls initialiseTheme, rewrites the file
 * with other values and calls it again, then stores both results and the number of observer
 * notifications in startup. Afterwards it deletes the file and resets the appearance, and
 * startupAppearance gives tests that record.
 */
#include "UiEnvironment.h"

#include <gtest/gtest.h>

#include "support/TemporaryHome.h"
#include "ui/Appearance.h"
#include "processor/UserDataFolder.h"

namespace tesk::test
{
namespace
{
StartupAppearance startup;

struct CountingObserver : ui::ThemeObserver
{
    int calls = 0;
    void appearanceChanged() override { ++calls; }
};

// Runs before the first test, so the appearance's once-per-process start-up is still to come.
class UiEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        const auto file = userDataFolder().getChildFile ("ui-theme.txt");
        file.getParentDirectory().createDirectory();

        CountingObserver observer;
        ui::themeObservers.add (&observer);
        file.replaceWithText ("3 4");
        ui::initialiseTheme();
        startup.theme = ui::themeId;
        startup.accent = ui::accentId;

        // Different values here show whether the repeated call reads the file again.
        file.replaceWithText ("5 1");
        ui::initialiseTheme();
        startup.themeAfterRepeat = ui::themeId;
        startup.accentAfterRepeat = ui::accentId;
        startup.observerCalls = observer.calls;
        ui::themeObservers.remove (&observer);

        file.deleteFile();
        // Every later test starts from appearance 0, 0.
        ui::setAppearance (0, 0, false);
    }

    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<TemporaryHome> home;
};

[[maybe_unused]] auto* const environment = testing::AddGlobalTestEnvironment (new UiEnvironment);
} // namespace

const StartupAppearance& startupAppearance() { return startup; }

juce::File userDataFolder() { return tesk::vintrelUserDataFolder(); }
} // namespace tesk::test
