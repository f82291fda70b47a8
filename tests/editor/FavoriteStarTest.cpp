#include "BrowserFixture.h"

#include "editor/FavoriteRow.h"
#include "support/Pixels.h"

namespace
{
using FavoriteStars = browsertest::BrowserFixture;

FavoriteRow* rowComponent (TeskEditor& editor, int listRow)
{
    return dynamic_cast<FavoriteRow*> (editor.presetBrowser.getComponentForRowNumber (listRow));
}

juce::String fileText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}
} // namespace

// Each shown row carries a star named after its key; a click writes the file and, later, turns the star on.
TEST_F (FavoriteStars, AClickStarsTheRowAndAnotherUnstarsIt)
{
    const auto saved = savePreset ("Mine");
    reopen();
    editor->setSize (1380, 940);
    editor->presetBrowser.updateContent();

    auto* row = rowComponent (*editor, 0);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->star.getComponentID(), "favorite-Init sine");
    EXPECT_EQ (row->star.getTooltip(), "Add to Favorites: Init sine");
    EXPECT_FALSE (row->star.getToggleState());
    row->star.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return rowComponent (*editor, 0)->star.getToggleState(); }));
    EXPECT_EQ (rowComponent (*editor, 0)->star.getTooltip(), "Remove from Favorites: Init sine");
    EXPECT_EQ (fileText (favouritesFile), "Init sine");

    // A user preset is starred by its identifier, whatever its name.
    search ("Mine");
    ASSERT_EQ (editor->visibleRows.size(), 1u);
    EXPECT_EQ (rowComponent (*editor, 0)->star.getComponentID(), "favorite-user:" + saved.id);
    rowComponent (*editor, 0)->star.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return rowComponent (*editor, 0)->star.getToggleState(); }));
    EXPECT_EQ (fileText (favouritesFile), "Init sine\r\nuser:" + saved.id);

    search ({});
    rowComponent (*editor, 0)->star.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return ! rowComponent (*editor, 0)->star.getToggleState(); }));
    EXPECT_EQ (fileText (favouritesFile), "user:" + saved.id);
    EXPECT_EQ (editor->favouriteStore().getKeys(), juce::StringArray ("user:" + saved.id));
}

// While another process holds the favourites lock the click says so, and the star keeps its state.
TEST_F (FavoriteStars, ALockHeldElsewhereKeepsTheStar)
{
    editor->setSize (1380, 940);
    editor->presetBrowser.updateContent();
    storetest::LockHeldElsewhere holder ("VintrelFavorites-" + juce::String (favouritesFile.getFullPathName().hashCode64()));
    ASSERT_TRUE (holder.holding());
    editor->toggleFavourite ("Init sine", false);
    EXPECT_EQ (status(), "Could not save favorites. Check folder access.");
    tesk::test::runLoopFor (50);
    EXPECT_FALSE (rowComponent (*editor, 0)->star.getToggleState());
    EXPECT_FALSE (favouritesFile.exists());
    holder.release();

    editor->toggleFavourite ("Init sine", false);
    EXPECT_EQ (fileText (favouritesFile), "Init sine");
}

// The list as a musician sees it: the selected row's wash and bar, names, categories and stars.
TEST_F (FavoriteStars, PaintsTheRows)
{
    ASSERT_TRUE (FavoritesStore (favouritesFile).set ("Bent / asymmetric", true));
    reopen();
    editor->setSize (1380, 940);
    editor->loadFactory (0);
    tesk::test::PixelReader pixels (tesk::test::paintComponent (editor->presetBrowser, 2.0f));
    const auto& palette = ui::activePalette;
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (2 * 4, 2 * 22), palette.accent1, 24)); // the bar of row 0
    // The starred row's star is filled at its centre; the plain one is hollow there.
    const auto centreOf = [&] (int listRow)
    {
        auto& star = rowComponent (*editor, listRow)->star;
        return editor->presetBrowser.getLocalArea (&star, star.getLocalBounds()).getCentre() * 2;
    };
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (centreOf (1).x, centreOf (1).y), palette.accent1, 24));
    EXPECT_FALSE (tesk::test::closeTo (pixels.at (centreOf (2).x, centreOf (2).y), palette.accent1, 24));
    tesk::test::savePng (pixels.picture(), juce::File::getSpecialLocation (juce::File::tempDirectory)
                                               .getChildFile ("vintrel-editor-browser.png"));
}
