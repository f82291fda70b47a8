#include "BrowserFixture.h"

#include "editor/FavoriteRow.h"
#include "library/FactoryCatalogue.h"

namespace
{
using Browser = browsertest::BrowserFixture;

int factoryIndex (const juce::ValueTree& state)
{
    return state.getProperty ("factoryIndex", 0);
}
} // namespace

// The rows: factory row i is factory index i with the library's texts; user rows follow in the store's order.
TEST_F (Browser, ListsEveryFactorySoundThenTheUserPresets)
{
    savePreset ("zeta");
    savePreset ("Alpha", "Pads");
    reopen();
    ASSERT_EQ (editor->factoryCount, tesk::numFactorySounds);
    ASSERT_EQ (editor->presets.size(), (size_t) tesk::numFactorySounds + 2);
    for (int i = 0; i < editor->factoryCount; ++i)
    {
        const auto& p = editor->presets[(size_t) i];
        ASSERT_EQ (p.factoryIndex, i);
        ASSERT_EQ (p.category, juce::String (tesk::factoryClassifications[(size_t) i].category)) << i;
        ASSERT_EQ (p.notes, juce::String (tesk::factoryClassifications[(size_t) i].tags)) << i;
    }
    EXPECT_EQ (editor->presets[0].name, "Init sine");
    EXPECT_EQ (editor->presets[5].name, "Moving sculpture");
    EXPECT_EQ (editor->presets[448].name, "Alpha");
    EXPECT_EQ (editor->presets[448].category, "User / Pads");
    EXPECT_EQ (editor->presets[449].name, "zeta");
    EXPECT_EQ (editor->visibleRows.size(), editor->presets.size());

    // Category box: the two filters, "All categories", the 14 factory categories, then the user ones sorted.
    auto& box = editor->presetCategory;
    EXPECT_EQ (box.getItemText (0), "Favorites");
    EXPECT_EQ (box.getItemId (1), TeskEditor::userPresetsCategoryId);
    EXPECT_EQ (box.getItemId (2), TeskEditor::allCategoriesId);
    EXPECT_EQ (box.getItemText (3), "Bass / Heavy");
    EXPECT_EQ (box.getItemId (16), 15);
    EXPECT_EQ (box.getItemText (17), "User / Keys");
    EXPECT_EQ (box.getItemId (18), TeskEditor::firstUserCategoryId + 1);
    EXPECT_EQ (box.getItemText (18), "User / Pads");
}

// Each filter narrows the others: category, tag, search (which reads the tags too), favourites.
TEST_F (Browser, FiltersCombine)
{
    chooseCategory (3); // "Bass / Sub & 808"
    ASSERT_EQ (editor->presetCategory.getText(), "Bass / Sub & 808");
    int expected = 0;
    for (const auto& c : tesk::factoryClassifications)
        expected += juce::String (c.category) == "Bass / Sub & 808" ? 1 : 0;
    EXPECT_EQ ((int) editor->visibleRows.size(), expected);
    for (const int row : editor->visibleRows)
        EXPECT_EQ (editor->presets[(size_t) row].category, "Bass / Sub & 808");

    chooseCategory (TeskEditor::allCategoriesId);
    chooseTag (2); // "Bass": every bass category, and more
    const auto bassRows = visibleNames();
    for (const auto& p : editor->presets)
    {
        if (p.category.startsWith ("Bass /"))
        {
            EXPECT_TRUE (bassRows.contains (p.name)) << p.name;
        }
    }
    EXPECT_TRUE (visibleNames().size() > 0);
    chooseTag (1);

    // A factory row found by one of its tags alone, not by its name or category.
    int taggedOnly = -1;
    juce::String tag;
    for (int i = 0; i < editor->factoryCount && taggedOnly < 0; ++i)
    {
        const auto& p = editor->presets[(size_t) i];
        for (const auto& t : juce::StringArray::fromTokens (p.notes, ";", {}))
            if (! p.name.containsIgnoreCase (t.trim()) && ! p.category.containsIgnoreCase (t.trim()))
            {
                taggedOnly = i;
                tag = t.trim();
                break;
            }
    }
    ASSERT_GE (taggedOnly, 0);
    search (tag);
    EXPECT_TRUE (visibleNames().contains (editor->presets[(size_t) taggedOnly].name)) << tag;
    search ("  init SINE ");
    EXPECT_EQ (visibleNames(), juce::StringArray ("Init sine"));
    search ({});

    // Favourites, by the box or the button; the button keeps the category.
    ASSERT_TRUE (FavoritesStore (favouritesFile).set ("Init sine", true));
    const auto user = savePreset ("Mine");
    ASSERT_TRUE (FavoritesStore (favouritesFile).set ("user:" + user.id, true));
    for (int i = 0; i < 24; ++i)
        editor->poll();
    chooseCategory (TeskEditor::favouritesCategoryId);
    EXPECT_EQ (visibleNames(), juce::StringArray ("Init sine", "Mine"));
    chooseCategory (TeskEditor::userPresetsCategoryId);
    EXPECT_EQ (visibleNames(), juce::StringArray ("Mine"));
    chooseCategory (TeskEditor::allCategoriesId);
    editor->favoritesOnly.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (visibleNames(), juce::StringArray ("Init sine", "Mine"));
    chooseCategory (TeskEditor::userPresetsCategoryId);
    EXPECT_EQ (visibleNames(), juce::StringArray ("Mine"));
}

// What an empty list says, and that "Random" waits for rows.
TEST_F (Browser, EmptyListsSayWhy)
{
    struct Case
    {
        int category;
        bool favouritesButton;
        const char* search;
        const char* text;
    };
    const Case cases[] {
        { TeskEditor::userPresetsCategoryId, false, "", "Use Save patch to add your own sounds" },
        { TeskEditor::userPresetsCategoryId, false, "pad", "No matching presets" },
        { TeskEditor::allCategoriesId, true, "", "Star presets to add favorites" },
        { TeskEditor::favouritesCategoryId, false, "", "Star presets to add favorites" },
        { TeskEditor::userPresetsCategoryId, true, "", "Star presets to add favorites" },
        { TeskEditor::favouritesCategoryId, false, "pad", "No matching presets" },
        { TeskEditor::allCategoriesId, false, "no such sound anywhere", "No matching presets" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + " " + c.search);
        editor->favoritesOnly.setToggleState (c.favouritesButton, juce::dontSendNotification);
        search (c.search);
        chooseCategory (c.category);
        EXPECT_TRUE (editor->visibleRows.empty());
        EXPECT_EQ (editor->emptyBrowserLabel.getText(), c.text);
        EXPECT_TRUE (editor->emptyBrowserLabel.isVisible());
        EXPECT_FALSE (editor->randomPreset.isEnabled());
        editor->loadRandomPreset(); // nothing to pick from: nothing happens
    }
    editor->favoritesOnly.setToggleState (false, juce::dontSendNotification);
    search ({});
    chooseCategory (TeskEditor::allCategoriesId);
    EXPECT_FALSE (editor->emptyBrowserLabel.isVisible());
    EXPECT_TRUE (editor->randomPreset.isEnabled());
}

// "<" and ">" walk the filtered list and wrap at both ends; from a sound not listed, ">" starts at the first
// row and "<" at the last.
TEST_F (Browser, StepsWrapAtBothEnds)
{
    chooseCategory (5); // "Bass / Growl & Vowel"
    const auto rows = editor->visibleRows;
    ASSERT_GE (rows.size(), 3u);
    editor->loadFactory (rows.back());
    editor->nextPreset.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return editor->currentRow == rows.front(); }));
    EXPECT_EQ (factoryIndex (processor->parameters.state), rows.front());
    editor->stepPreset (-1);
    EXPECT_EQ (editor->currentRow, rows.back());
    editor->stepPreset (-1);
    EXPECT_EQ (editor->currentRow, rows[rows.size() - 2]);
    EXPECT_EQ (selectedRow(), rows[rows.size() - 2]);

    editor->loadFactory (0); // "Init sine" is not in this category
    editor->stepPreset (1);
    EXPECT_EQ (editor->currentRow, rows.front());
    editor->loadFactory (0);
    editor->stepPreset (-1);
    EXPECT_EQ (editor->currentRow, rows.back());
}

// "Random" never picks the row already playing; with only that row listed it plays it again.
TEST_F (Browser, RandomAvoidsTheCurrentRow)
{
    chooseCategory (4); // "Bass / Reese"
    ASSERT_GE (editor->visibleRows.size(), 2u);
    editor->loadFactory (editor->visibleRows.front());
    for (int i = 0; i < 12; ++i)
    {
        const int before = editor->currentRow;
        editor->loadRandomPreset();
        ASSERT_NE (editor->currentRow, before);
        ASSERT_NE (std::find (editor->visibleRows.begin(), editor->visibleRows.end(), editor->currentRow),
                   editor->visibleRows.end());
    }

    chooseCategory (TeskEditor::allCategoriesId);
    search ("Init sine");
    ASSERT_EQ (editor->visibleRows.size(), 1u);
    editor->loadFactory (0);
    const auto generation = processor->presetGeneration.load();
    editor->loadRandomPreset();
    EXPECT_EQ (editor->currentRow, 0);
    EXPECT_NE (processor->presetGeneration.load(), generation);
}

// Loading a row: the sound, the title, both comparison slots, the status line; selecting a list row loads
// it, and the browser's own reselection loads nothing.
TEST_F (Browser, SelectingARowLoadsIt)
{
    const int row = rowNamed (editor->presets[7].name);
    editor->presetBrowser.selectRow (row);
    EXPECT_EQ (factoryIndex (processor->parameters.state), 7);
    EXPECT_EQ (title(), editor->presets[7].name);
    EXPECT_TRUE (categoryLine().endsWith ("  /  FACTORY"));
    EXPECT_EQ (processor->activeComparison, 1);
    EXPECT_EQ (processor->comparisonSlots[0], processor->comparisonSlots[1]);
    EXPECT_EQ (processor->comparisonSlots[0], presetInformation());
    EXPECT_TRUE (status().isNotEmpty());

    const auto generation = processor->presetGeneration.load();
    editor->refreshBrowser();
    EXPECT_EQ (selectedRow(), 7);
    EXPECT_EQ (processor->presetGeneration.load(), generation);

    editor->loadFactory (0);
    EXPECT_EQ (status(), "Loaded Init sine"); // a built-in sound has no description
    editor->presetBrowser.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (factoryIndex (processor->parameters.state), 1);

    search ("Init sine");
    editor->presetSearch.onReturnKey();
    EXPECT_EQ (editor->currentRow, 0);
    editor->presetSearch.onEscapeKey();
    settle();
    EXPECT_EQ (editor->presetSearch.getText(), "");
    EXPECT_EQ (editor->visibleRows.size(), editor->presets.size());
}

// A user preset whose file went, or whose sound the processor refuses, keeps the current sound.
TEST_F (Browser, ABadUserPresetKeepsTheSound)
{
    const auto gone = savePreset ("Gone");
    const auto refused = savePreset ("Refused");
    reopen();
    editor->loadFactory (3);

    ASSERT_TRUE (gone.file.deleteFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (refused.file.loadFileAsData (bytes));
    auto xml = tesk::readBinaryXml (bytes.getData(), (int) bytes.getSize());
    xml->setAttribute ("version", 9999);
    storetest::writeFile (refused.file, storetest::bytesOf (*xml));

    struct Case
    {
        const char* name;
        const char* message;
    };
    for (const Case c : { Case { "Gone", "Could not read user preset. Current sound retained." },
                          Case { "Refused", "Invalid user preset. Current sound retained." } })
    {
        SCOPED_TRACE (c.name);
        const auto before = presetInformation();
        const auto generation = processor->presetGeneration.load();
        editor->loadFactory (rowNamed (c.name));
        EXPECT_EQ (status(), c.message);
        EXPECT_EQ (processor->presetGeneration.load(), generation);
        EXPECT_EQ (presetInformation(), before);
        EXPECT_EQ (editor->currentRow, 3);
        EXPECT_EQ (title(), editor->presets[3].name);
    }
}

// A state holding a user preset opens the browser on "User presets" with that preset's row selected;
// any other opens on "All categories".
TEST_F (Browser, AUserPresetStateOpensOnTheUserPresets)
{
    EXPECT_EQ (editor->presetCategory.getSelectedId(), TeskEditor::allCategoriesId);
    const auto saved = savePreset ("Dusk", "Pads", "Slow.");
    reopen();
    editor->loadFactory (rowNamed ("Dusk"));
    EXPECT_EQ (identity ("userPresetId").toString(), saved.id);
    EXPECT_EQ (title(), "Dusk");
    EXPECT_EQ (categoryLine(), "USER / PADS  /  LOCAL");
    EXPECT_EQ (status(), "Slow.");

    reopen();
    EXPECT_EQ (editor->presetCategory.getSelectedId(), TeskEditor::userPresetsCategoryId);
    EXPECT_EQ (selectedRow(), rowNamed ("Dusk"));
    EXPECT_EQ (title(), "Dusk");

    // The same through a host restoring a project into a fresh instance.
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    editor.reset();
    processor = std::make_unique<TeskProcessor>();
    processor->setStateInformation (block.getData(), (int) block.getSize());
    open();
    EXPECT_EQ (editor->presetCategory.getSelectedId(), TeskEditor::userPresetsCategoryId);
    EXPECT_EQ (selectedRow(), rowNamed ("Dusk"));
}

// Once a second the poll rereads both stores: another instance's new preset and new star show on the 24th
// tick, and the playing user preset keeps its row wherever it now sorts.
TEST_F (Browser, ThePollReloadsBothStoresEvery24thTick)
{
    savePreset ("Middle");
    reopen();
    editor->loadFactory (rowNamed ("Middle"));
    const int before = editor->currentRow;

    savePreset ("Ahead");
    ASSERT_TRUE (FavoritesStore (favouritesFile).set ("Init sine", true));
    for (int tick = 1; tick <= 23; ++tick)
        editor->poll();
    EXPECT_EQ (rowNamed ("Ahead"), -1);
    EXPECT_TRUE (editor->favouriteStore().getKeys().isEmpty());

    editor->poll();
    EXPECT_NE (rowNamed ("Ahead"), -1);
    EXPECT_EQ (editor->favouriteStore().getKeys(), juce::StringArray ("Init sine"));
    EXPECT_EQ (editor->currentRow, before + 1);
    EXPECT_EQ (editor->presets[(size_t) editor->currentRow].name, "Middle");
    EXPECT_EQ (selectedRow(), editor->currentRow);

    // A touched file alone is a change too, and so is a star removed elsewhere; a quiet second is not.
    ASSERT_TRUE (FavoritesStore (favouritesFile).set ("Init sine", false));
    for (int tick = 1; tick <= 24; ++tick)
        editor->poll();
    EXPECT_TRUE (editor->favouriteStore().getKeys().isEmpty());
}

// A selected user category that disappears falls back to "User presets".
TEST_F (Browser, AVanishedUserCategoryFallsBackToUserPresets)
{
    const auto saved = savePreset ("Lone", "Strings");
    reopen();
    const int id = editor->presetCategory.getItemId (editor->presetCategory.getNumItems() - 1);
    ASSERT_EQ (editor->presetCategory.getItemText (editor->presetCategory.getNumItems() - 1), "User / Strings");
    chooseCategory (id);
    EXPECT_EQ (visibleNames(), juce::StringArray ("Lone"));
    ASSERT_TRUE (saved.file.deleteFile());
    for (int tick = 1; tick <= 24; ++tick)
        editor->poll();
    EXPECT_EQ (editor->presetCategory.getSelectedId(), TeskEditor::userPresetsCategoryId);
    EXPECT_EQ (editor->emptyBrowserLabel.getText(), "Use Save patch to add your own sounds");
}
