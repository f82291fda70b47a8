#pragma once

// An editor on a folder and a favourites file of the test's own, with helpers to make user presets the way
// another instance would, to read what the list shows, and to rewrite the state a host hands back.

#include <gtest/gtest.h>

#include <memory>

#include "StoreFixture.h"
#include "editor/Editor.h"
#include "processor/BinaryXml.h"
#include "processor/Processor.h"
#include "support/MessageLoop.h"

namespace browsertest
{
struct BrowserFixture : testing::Test
{
    storetest::Workspace space;
    juce::File presetFolder = space.folder.getChildFile ("User Presets");
    juce::File favouritesFile = space.folder.getChildFile ("favorites.txt");
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor;

    BrowserFixture() { open(); }
    ~BrowserFixture() override { editor.reset(); }

    void open() { editor = std::make_unique<TeskEditor> (*processor, favouritesFile, presetFolder); }
    void reopen()
    {
        editor.reset();
        open();
    }

    /** Saves the current sound as a user preset through a store of its own, as another instance would. */
    UserPresetStore::Entry savePreset (const juce::String& name, const juce::String& category = "Keys",
                                       const juce::String& notes = "Warm.")
    {
        UserPresetStore store (presetFolder);
        juce::MemoryBlock info;
        processor->getPresetInformation (info);
        UserPresetStore::Entry saved;
        EXPECT_EQ (store.saveVariation (info, name, category, notes, saved), "");
        return saved;
    }

    juce::String status() const { return editor->statusMessage.getText(); }
    juce::String title() const { return editor->patchTitle.getText(); }
    juce::String categoryLine() const { return editor->patchCategoryLabel.getText(); }
    juce::var identity (const char* property) const { return processor->parameters.state[property]; }

    juce::StringArray visibleNames() const
    {
        juce::StringArray names;
        for (const int row : editor->visibleRows)
            names.add (editor->presets[(size_t) row].name);
        return names;
    }

    /** The row of a name among all rows, -1 when there is none. */
    int rowNamed (const juce::String& name) const
    {
        for (size_t i = 0; i < editor->presets.size(); ++i)
            if (editor->presets[i].name == name)
                return (int) i;
        return -1;
    }

    int selectedRow() const
    {
        const int listRow = editor->presetBrowser.getSelectedRow();
        return listRow >= 0 && listRow < (int) editor->visibleRows.size() ? editor->visibleRows[(size_t) listRow] : -1;
    }

    void chooseCategory (int id) { editor->presetCategory.setSelectedId (id, juce::sendNotificationSync); }
    void chooseTag (int id) { editor->presetTag.setSelectedId (id, juce::sendNotificationSync); }
    /** Types into the search field; its change message is posted, so the loop runs until a marker posted
        after it has come through. */
    void search (const juce::String& text)
    {
        editor->presetSearch.setText (text, true);
        settle();
    }

    /** Delivers every message posted so far. */
    static void settle()
    {
        auto done = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([done] { *done = true; });
        ASSERT_TRUE (tesk::test::runLoopUntil ([done] { return *done; }));
    }

    juce::MemoryBlock presetInformation()
    {
        juce::MemoryBlock info;
        processor->getPresetInformation (info);
        return info;
    }

    /** The whole plug-in state with its root rewritten, handed back as a host restoring a project would. */
    template <typename Change>
    void restoreStateWith (Change change)
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        auto xml = tesk::readBinaryXml (block.getData(), (int) block.getSize());
        ASSERT_NE (xml, nullptr);
        change (*xml);
        tesk::writeBinaryXml (*xml, block);
        const auto before = processor->presetGeneration.load();
        processor->setStateInformation (block.getData(), (int) block.getSize());
        ASSERT_NE (processor->presetGeneration.load(), before) << "the state was refused";
    }
};
} // namespace browsertest
