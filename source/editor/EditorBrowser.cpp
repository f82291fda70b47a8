// The preset browser: the library column's rows (every factory sound, then the user presets), their
// filters, the list the editor is the model of, and loading a row.

#include "editor/Editor.h"

#include <algorithm>

#include "editor/FavoriteRow.h"
#include "editor/PresetNames.h"
#include "editor/PresetTags.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryLibrary.h"
#include "processor/Processor.h"
#include "ui/Fonts.h"

namespace
{
// User rows get this prefix on their category, so a user category never equals a factory category
// string in the category box, in the category filter or in search.
const juce::String userCategoryPrefix ("User / ");

// Gives the library text for a factory row, or an empty string when the index falls before
// firstLibraryFactoryIndex or past the end of factoryLibrary(). Library entry k is looked up as
// factoryIndex - firstLibraryFactoryIndex.
const char* libraryDescription (int factoryIndex)
{
    if (factoryIndex < tesk::firstLibraryFactoryIndex)
        return "";
    const auto& library = tesk::factoryLibrary();
    const auto entry = (size_t) (factoryIndex - tesk::firstLibraryFactoryIndex);
    return entry < library.size() ? library[entry].description : "";
}
} // namespace

void TeskEditor::buildBrowser()
{
    const auto& palette = ui::activePalette;
    presetSearch.setComponentID ("presetSearch");
    presetSearch.setFont (ui::font (13.0f));
    presetSearch.setTextToShowWhenEmpty ("Search presets...", palette.dimText);
    // Each keystroke refilters the list. Escape clears the text with notification, so it also
    // comes back through this refresh.
    presetSearch.onTextChange = [this] { refreshBrowser(); };
    presetSearch.onReturnKey = [this]
    {
        // Return loads the top row of the filtered list, if there is one.
        if (! visibleRows.empty())
            loadFactory (visibleRows.front());
    };
    presetSearch.onEscapeKey = [this] { presetSearch.setText ({}, true); };
    canvas.addAndMakeVisible (presetSearch);

    presetCategory.setComponentID ("presetCategory");
    canvas.addAndMakeVisible (presetCategory);
    buildFactoryRows();
    fillCategoryBox();
    // The selection is set before onChange is assigned, so building the box does not trigger a
    // refresh.
    presetCategory.setSelectedId (allCategoriesId, juce::dontSendNotification);
    presetCategory.onChange = [this] { refreshBrowser(); };

    presetBrowser.setComponentID ("presetBrowser");
    // The editor is the list's model. getNumRows, paintListBoxItem, refreshComponentForRow and
    // selectedRowsChanged all read visibleRows.
    presetBrowser.setModel (this);
    presetBrowser.setRowHeight (45);
    presetBrowser.setOutlineThickness (0);
    presetBrowser.setMultipleSelectionEnabled (false);
    canvas.addAndMakeVisible (presetBrowser);

    patchTitle.setComponentID ("patchTitle");
    patchTitle.setFont (ui::font (22.0f, juce::Font::bold));
    patchTitle.setColour (juce::Label::textColourId, palette.text);
    patchCategoryLabel.setComponentID ("patchCategoryLabel");
    patchCategoryLabel.setFont (ui::font (10.0f, juce::Font::bold));
    patchCategoryLabel.setColour (juce::Label::textColourId, palette.dimText);
    // A name or category too long is cut with an ellipsis, never narrowed; its tooltip then carries it whole.
    patchTitle.setMinimumHorizontalScale (1.0f);
    patchCategoryLabel.setMinimumHorizontalScale (1.0f);
    emptyBrowserLabel.setText ("No matching presets", juce::dontSendNotification);
    emptyBrowserLabel.setFont (ui::font (12.0f));
    emptyBrowserLabel.setColour (juce::Label::textColourId, palette.dimText);
    emptyBrowserLabel.setJustificationType (juce::Justification::centred);
    for (auto* label : { &patchTitle, &patchCategoryLabel, &emptyBrowserLabel })
        canvas.addAndMakeVisible (*label);

    previousPreset.setTooltip ("Previous preset in the filtered library");
    previousPreset.onClick = [this] { stepPreset (-1); };
    nextPreset.setTooltip ("Next preset in the filtered library");
    nextPreset.onClick = [this] { stepPreset (1); };
    canvas.addAndMakeVisible (previousPreset);
    canvas.addAndMakeVisible (nextPreset);
    buildPatchButtons();

    presetTag.setComponentID ("presetTag");
    // Tag ids run from 1 to numPresetTags, and id k shows presetTags[k - 1]. Id 1 is chosen at
    // start.
    for (int id = 1; id <= tesk::numPresetTags; ++id)
        presetTag.addItem (tesk::presetTags[(size_t) id - 1], id);
    presetTag.setSelectedId (1, juce::dontSendNotification);
    presetTag.setTooltip ("Filter by sound type, combined with category, search and Favorites.");
    presetTag.onChange = [this] { refreshBrowser(); };
    canvas.addAndMakeVisible (presetTag);

    favoritesOnly.setComponentID ("favoritesOnly");
    favoritesOnly.setClickingTogglesState (true);
    favoritesOnly.setTooltip ("Show starred presets within the current filters.");
    favoritesOnly.onClick = [this] { refreshBrowser(); };
    randomPreset.setComponentID ("randomPreset");
    randomPreset.setTooltip ("Load a random matching preset; avoids repeating the current sound when possible.");
    randomPreset.onClick = [this] { loadRandomPreset(); };
    canvas.addAndMakeVisible (favoritesOnly);
    canvas.addAndMakeVisible (randomPreset);
    buildComparison();
}

// Built-in sounds come first, at indexes 0 to n-1. Library patches follow, each taking the next
// index, so a row's position equals its factoryIndex. The fifth field holds a factory row's tags,
// which is where a user row keeps its notes. Search and matchesPresetTag therefore read factory
// tags through p.notes. factoryCount marks where the factory rows end, and refreshUserLibrary
// appends user rows after it.
void TeskEditor::buildFactoryRows()
{
    presets.clear();
    for (int i = 0; i < (int) tesk::builtInSoundNames.size(); ++i)
        presets.push_back ({ i, tesk::builtInSoundNames[(size_t) i], tesk::factoryClassifications[(size_t) i].category,
                             {}, tesk::factoryClassifications[(size_t) i].tags });
    for (const auto& patch : tesk::factoryLibrary())
    {
        const auto i = presets.size();
        // A library patch past the end of factoryClassifications gets no tags.
        const auto* tags = i < tesk::factoryClassifications.size() ? tesk::factoryClassifications[i].tags : "";
        presets.push_back ({ (int) i, patch.name, patch.category, {}, tags });
    }
    factoryCount = (int) presets.size();
}

// The fixed items, then each factory category that some factory row carries, in the library's order.
void TeskEditor::fillCategoryBox()
{
    presetCategory.clear (juce::dontSendNotification);
    presetCategory.addItem ("Favorites", favouritesCategoryId);
    presetCategory.addItem ("User presets", userPresetsCategoryId);
    presetCategory.addSeparator();
    presetCategory.addItem ("All categories", allCategoriesId);
    // Ids are handed out in order only to categories actually in use. If the second category in
    // factoryCategoryOrder has no rows, the third one takes allCategoriesId + 2. The mapping
    // depends only on the factory rows, so it is the same on every rebuild.
    int id = allCategoriesId + 1;
    // Only the factory rows are searched, so user categories never add entries here.
    for (const char* category : tesk::factoryCategoryOrder)
        if (std::any_of (presets.begin(), presets.begin() + factoryCount,
                         [category] (const Preset& p) { return p.category == category; }))
            presetCategory.addItem (category, id++);
}

void TeskEditor::refreshUserLibrary()
{
    // The current row's key and the box's choice are captured first, because the resize and the
    // box rebuild below discard both.
    const auto currentKey = currentRow >= 0 && currentRow < (int) presets.size() ? presets[(size_t) currentRow].key()
                                                                                 : juce::String();
    const auto chosenText = presetCategory.getText();
    const int chosenId = presetCategory.getSelectedId();

    fillCategoryBox();
    // Old user rows are dropped and rebuilt from the store, so row indexes past factoryCount can
    // shift.
    presets.resize ((size_t) factoryCount);
    juce::StringArray userCategories;
    for (const auto& entry : userPresets.getEntries())
    {
        presets.push_back ({ -1, entry.name, userCategoryPrefix + entry.category, entry.id, entry.notes });
        userCategories.addIfNotAlreadyThere (userCategoryPrefix + entry.category);
    }
    // User categories are sorted ignoring case, and each gets firstUserCategoryId plus its sorted
    // position.
    userCategories.sort (true);
    for (int i = 0; i < userCategories.size(); ++i)
        presetCategory.addItem (userCategories[i], firstUserCategoryId + i);

    // Fixed and factory ids keep their meaning and are reselected as they were. A user category is
    // found again by its text, since its position may have moved. If it no longer exists, the box
    // falls back to User presets. An id of 0 leaves the box unselected.
    if (chosenId > 0 && chosenId < firstUserCategoryId)
        presetCategory.setSelectedId (chosenId, juce::dontSendNotification);
    else if (const int at = userCategories.indexOf (chosenText); chosenId >= firstUserCategoryId && at >= 0)
        presetCategory.setSelectedId (firstUserCategoryId + at, juce::dontSendNotification);
    else if (chosenId >= firstUserCategoryId)
        presetCategory.setSelectedId (userPresetsCategoryId, juce::dontSendNotification);

    // The current row is found again by key in the rebuilt list, or becomes -1 if its preset is
    // gone. With no current key, currentRow is left as it was.
    if (currentKey.isNotEmpty())
    {
        const auto found = std::find_if (presets.begin(), presets.end(),
                                         [&] (const Preset& p) { return p.key() == currentKey; });
        currentRow = found != presets.end() ? (int) (found - presets.begin()) : -1;
    }
}

void TeskEditor::refreshBrowser()
{
    visibleRows.clear();
    const auto search = presetSearch.getText().trim();
    const int categoryId = presetCategory.getSelectedId();
    // The Favorites category and the Favorites toggle filter the same way.
    const bool onlyFavourites = favoritesOnly.getToggleState() || categoryId == favouritesCategoryId;
    const bool onlyUser = categoryId == userPresetsCategoryId;
    // Only a specific factory or user category filters by text. That text is compared exactly
    // against the row's category, which is why user rows carry the prefix.
    const auto categoryFilter = categoryId != allCategoriesId && categoryId != favouritesCategoryId && ! onlyUser
                                    ? presetCategory.getText()
                                    : juce::String();
    const int tagId = presetTag.getSelectedId();
    const auto& starred = favorites.getKeys();

    for (int i = 0; i < (int) presets.size(); ++i)
    {
        const auto& p = presets[(size_t) i];
        // The star, user-only, category and tag filters must all pass before the search is tried.
        if ((onlyFavourites && ! starred.contains (p.key())) || (onlyUser && p.userId.isEmpty())
            || (categoryFilter.isNotEmpty() && p.category != categoryFilter)
            || ! tesk::matchesPresetTag (p.category, p.name, p.notes, tagId))
            continue;
        // An empty search keeps every row. Otherwise the text must appear in the name, the
        // category or the notes/tags, ignoring case.
        if (search.isNotEmpty() && ! p.name.containsIgnoreCase (search) && ! p.category.containsIgnoreCase (search)
            && ! p.notes.containsIgnoreCase (search))
            continue;
        visibleRows.push_back (i);
    }

    // selectRow calls selectedRowsChanged. The flag stops that echo from loading the row again.
    updatingBrowser = true;
    presetBrowser.updateContent();
    presetBrowser.deselectAllRows();
    // The loaded sound stays highlighted only while it is among the filtered rows.
    const auto shown = std::find (visibleRows.begin(), visibleRows.end(), currentRow);
    if (shown != visibleRows.end())
        presetBrowser.selectRow ((int) (shown - visibleRows.begin()));
    updatingBrowser = false;

    juce::String empty ("No matching presets");
    // The hint messages appear only when no search text is active. They explain an empty favorites
    // list or an empty user library.
    if (onlyFavourites && search.isEmpty())
        empty = "Star presets to add favorites";
    else if (! onlyFavourites && onlyUser && search.isEmpty())
        empty = "Use Save patch to add your own sounds";
    emptyBrowserLabel.setText (empty, juce::dontSendNotification);
    emptyBrowserLabel.setVisible (visibleRows.empty());
    randomPreset.setEnabled (! visibleRows.empty());
    canvas.repaint();
}

// row indexes presets, not visibleRows. Callers translate list positions through visibleRows
// first.
void TeskEditor::loadFactory (int row)
{
    if (row < 0 || row >= (int) presets.size())
        return;
    // A copy, so the values below do not depend on presets staying unchanged through the calls
    // that follow.
    const auto p = presets[(size_t) row];
    const bool user = p.userId.isNotEmpty();
    if (user)
    {
        juce::MemoryBlock data;
        if (! userPresets.read (p.userId, data))
        {
            report ("Could not read user preset. Current sound retained.");
            // The click has already moved the list's selection. The refresh puts the highlight
            // back on the row that is still loaded.
            refreshBrowser();
            return;
        }
        // The user data counts as accepted only if presetGeneration moved during
        // setPresetInformation. If it did not, the sound and currentRow are left untouched.
        const auto before = teskProcessor.presetGeneration.load();
        teskProcessor.setPresetInformation (data.getData(), (int) data.getSize());
        if (teskProcessor.presetGeneration.load() == before)
        {
            report ("Invalid user preset. Current sound retained.");
            refreshBrowser();
            return;
        }
    }
    else
    {
        teskProcessor.factory (p.factoryIndex);
    }

    // Display and comparison state are updated only after the load succeeded. refreshBrowser comes
    // last so the newly current row is selected.
    currentRow = row;
    displayName = p.name;
    displayCategory = p.category;
    edited = false;
    if (user)
        restoreDisplayIdentity();
    rememberState();
    resetComparison();
    updateTitle();
    reportLoaded (p);
    refreshBrowser();
}

void TeskEditor::reportLoaded (const Preset& p)
{
    // User rows show their notes. Factory rows show the library description, which is empty for
    // indexes before firstLibraryFactoryIndex.
    const juce::String description = p.userId.isNotEmpty() ? p.notes : juce::String (libraryDescription (p.factoryIndex));
    // The status line gets a single-line version, with each carriage return and newline turned
    // into a space. With no description it reads "Loaded <name>".
    report (description.isNotEmpty() ? description.replaceCharacters ("\r\n", "  ") : "Loaded " + displayName);
    if (description.isNotEmpty())
        statusMessage.setTooltip (description); // the whole description, with its own line breaks
}

// Steps through the filtered list with wraparound. With 5 rows and the current one at position 2,
// +1 gives ((1+5+2)%5+5)%5 = 3. If the current row is hidden, p is -1 for forward steps, so +1
// lands on position 0. For backward steps p is 0, so -1 lands on position 4, the last row.
void TeskEditor::stepPreset (int delta)
{
    if (visibleRows.empty())
        return;
    const int n = (int) visibleRows.size();
    const auto at = std::find (visibleRows.begin(), visibleRows.end(), currentRow);
    const int p = at != visibleRows.end() ? (int) (at - visibleRows.begin()) : (delta < 1 ? 0 : -1);
    loadFactory (visibleRows[(size_t) (((delta + n + p) % n + n) % n)]);
}

// The current row is excluded when possible. A list holding only the current row reloads it.
void TeskEditor::loadRandomPreset()
{
    if (visibleRows.empty())
        return;
    std::vector<int> candidates;
    std::copy_if (visibleRows.begin(), visibleRows.end(), std::back_inserter (candidates),
                  [this] (int row) { return row != currentRow; });
    if (! candidates.empty())
        loadFactory (candidates[(size_t) juce::Random::getSystemRandom().nextInt ((int) candidates.size())]);
    else if (visibleRows.size() == 1)
        loadFactory (visibleRows.front());
}

int TeskEditor::getNumRows()
{
    return (int) visibleRows.size();
}

void TeskEditor::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The row index is a list position, translated through visibleRows into presets.
    if (row < 0 || row >= (int) visibleRows.size())
        return;
    const auto& p = presets[(size_t) visibleRows[(size_t) row]];
    const auto& palette = ui::activePalette;
    if (selected)
    {
        // When selected, the row gets a faint accent fill and a narrow accent bar at its left
        // edge.
        g.setColour (palette.accent1.withAlpha (0.1f));
        g.fillRoundedRectangle (3.0f, 1.0f, (float) width - 6.0f, (float) height - 2.0f, 5.0f);
        g.setColour (palette.accent1);
        g.fillRoundedRectangle (3.0f, 9.0f, 3.0f, (float) height - 18.0f, 1.0f);
    }
    g.setColour (selected ? palette.accent1 : palette.text);
    g.setFont (ui::font (12.0f, selected ? juce::Font::bold : juce::Font::plain));
    // The name and the uppercased category both stop 34 px short of the right edge.
    g.drawText (p.name, 13, 5, width - 47, 20, juce::Justification::centredLeft, true);
    g.setColour (palette.dimText);
    g.setFont (ui::font (8.0f));
    g.drawText (p.category.toUpperCase(), 13, 26, width - 47, 12, juce::Justification::centredLeft, true);
}

// Components are owned by the list. An out-of-range row deletes the one offered, and a component
// of another type is replaced by a new FavoriteRow.
juce::Component* TeskEditor::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= (int) visibleRows.size())
    {
        delete existing;
        return nullptr;
    }
    auto* component = dynamic_cast<FavoriteRow*> (existing);
    if (component == nullptr)
    {
        delete existing;
        component = new FavoriteRow();
    }
    const auto& p = presets[(size_t) visibleRows[(size_t) row]];
    const auto key = p.key();
    const bool starred = favorites.getKeys().contains (key);
    auto& star = component->star;
    star.setComponentID ("favorite-" + key);
    star.setToggleState (starred, juce::dontSendNotification);
    const auto tip = (starred ? "Remove from Favorites: " : "Add to Favorites: ") + p.name;
    star.setTooltip (tip);
    star.setTitle (tip);
    // The lambda captures the star state as it was at this refresh, and toggleFavourite writes its
    // opposite.
    star.onClick = [this, key, starred] { toggleFavourite (key, starred); };
    return component;
}

void TeskEditor::selectedRowsChanged (int lastRowSelected)
{
    // Ignores deselection (-1) and the selection that refreshBrowser sets itself.
    if (lastRowSelected < 0 || updatingBrowser || lastRowSelected >= (int) visibleRows.size())
        return;
    loadFactory (visibleRows[(size_t) lastRowSelected]);
}

void TeskEditor::toggleFavourite (const juce::String& key, bool starred)
{
    // If the store write fails, the list is left as it was.
    if (! favorites.set (key, ! starred))
    {
        report ("Could not save favorites. Check folder access.");
        return;
    }
    // Later: the refresh rebuilds the row components, the clicked star among them.
    juce::MessageManager::callAsync ([editor = juce::WeakReference<TeskEditor> (this)]
    {
        if (auto* owner = editor.get())
            owner->refreshBrowser();
    });
}

void TeskEditor::placeBrowser()
{
    // Fixed pixel positions. The empty-list label sits over the top of the list.
    previousPreset.setBounds (248, 20, 32, 30);
    patchTitle.setBounds (299, 13, 240, 32);
    // As wide as the title: the wire source box and "Show wiring" stand right of both.
    patchCategoryLabel.setBounds (300, 43, 240, 15);
    compareA.setBounds (826, 20, 32, 30);
    compareB.setBounds (862, 20, 32, 30);
    copyAtoB.setBounds (900, 20, 42, 30);
    nextPreset.setBounds (950, 20, 32, 30);
    savePatch.setBounds (1119, 20, 107, 30);
    openPatch.setBounds (1237, 20, 107, 30);
    presetCategory.setBounds (18, 100, 180, 30);
    presetSearch.setBounds (18, 140, 180, 31);
    presetTag.setBounds (18, 181, 180, 26);
    favoritesOnly.setBounds (18, 215, 88, 26);
    randomPreset.setBounds (112, 215, 86, 26);
    presetBrowser.setBounds (9, 270, 198, 575);
    emptyBrowserLabel.setBounds (15, 302, 188, 50);
}

// The rows, the category box and the list start on the sound the state carries; a user preset's state
// opens the user presets.
void TeskEditor::openOnTheLoadedSound()
{
    // Rows and the current row are rebuilt before the display identity is restored. The refresh
    // comes last, after the category choice.
    refreshUserLibrary();
    restoreDisplayIdentity();
    if (state()["userPresetName"].toString().isNotEmpty())
        presetCategory.setSelectedId (userPresetsCategoryId, juce::dontSendNotification);
    refreshBrowser();
}

// Other instances share both stores: a user preset saved or a star set there shows here within a second.
void TeskEditor::reloadStores()
{
    // A changed user library rebuilds the rows and reloads favorites before a single refresh.
    // Otherwise the list refreshes only if the favorites reload reports a change.
    if (userPresets.reload())
    {
        refreshUserLibrary();
        favorites.reload();
        refreshBrowser();
    }
    else if (favorites.reload())
    {
        refreshBrowser();
    }
}
