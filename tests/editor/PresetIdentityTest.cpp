#include "BrowserFixture.h"

#include "library/FactoryLibrary.h"

namespace
{
using PresetIdentity = browsertest::BrowserFixture;

constexpr int positionParameter = 0; // oscillator A's scan position: any continuous parameter will do

// Normalised, so the test needs no parameter's range.
float valueOf (TeskProcessor& p, int parameter)
{
    return p.parameterObjects[(size_t) parameter]->getValue();
}

void setValue (TeskProcessor& p, int parameter, float normalised)
{
    p.parameterObjects[(size_t) parameter]->setValueNotifyingHost (normalised);
}
} // namespace

// Load, edit B, listen to A, come back to B: each slot keeps its own version and its own edit mark; the
// lit button does nothing.
TEST_F (PresetIdentity, ComparesAAndBKeepingTheEdits)
{
    editor->loadFactory (10);
    const float loaded = valueOf (*processor, positionParameter);
    EXPECT_TRUE (editor->compareB.getToggleState());
    EXPECT_FALSE (editor->compareA.getToggleState());
    EXPECT_EQ (processor->comparisonSlots[0], processor->comparisonSlots[1]);
    EXPECT_FALSE (processor->comparisonEdited[0] || processor->comparisonEdited[1]);

    const float edited = loaded > 0.5f ? 0.1f : 0.9f;
    setValue (*processor, positionParameter, edited);
    editor->poll();
    EXPECT_EQ (title(), editor->presets[10].name + "  *");
    EXPECT_TRUE (categoryLine().endsWith ("  /  EDITED"));

    editor->compareA.triggerClick();
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return processor->activeComparison == 0; }));
    EXPECT_NEAR (valueOf (*processor, positionParameter), loaded, 1.0e-4f);
    EXPECT_EQ (status(), "Comparing A. Your B edits are retained.");
    EXPECT_EQ (title(), editor->presets[10].name);
    EXPECT_TRUE (editor->compareA.getToggleState());
    EXPECT_FALSE (editor->compareB.getToggleState());
    editor->poll(); // the switch itself is no new sound and no edit
    EXPECT_EQ (processor->activeComparison, 0);
    EXPECT_EQ (title(), editor->presets[10].name);

    editor->report ("quiet");
    const auto generation = processor->presetGeneration.load();
    editor->switchComparison (0);
    EXPECT_EQ (status(), "quiet");
    EXPECT_EQ (processor->presetGeneration.load(), generation);

    editor->switchComparison (1);
    EXPECT_NEAR (valueOf (*processor, positionParameter), edited, 1.0e-4f);
    EXPECT_EQ (status(), "Comparing B. Your A edits are retained.");
    EXPECT_EQ (title(), editor->presets[10].name + "  *");
    EXPECT_EQ (selectedRow(), 10);
}

// "A>B" from B: B's edits are captured, then B becomes A and plays; from A the same ends on B too.
TEST_F (PresetIdentity, CopyingAToBEndsOnAnUneditedB)
{
    editor->loadFactory (12);
    const float loaded = valueOf (*processor, positionParameter);
    setValue (*processor, positionParameter, loaded > 0.5f ? 0.1f : 0.9f);
    editor->poll();
    for (const int startSlot : { 1, 0 })
    {
        SCOPED_TRACE (startSlot);
        editor->switchComparison (startSlot);
        editor->copyComparisonAtoB();
        EXPECT_EQ (processor->activeComparison, 1);
        EXPECT_NEAR (valueOf (*processor, positionParameter), loaded, 1.0e-4f);
        EXPECT_EQ (processor->comparisonSlots[0], processor->comparisonSlots[1]);
        EXPECT_FALSE (processor->comparisonEdited[1]);
        EXPECT_EQ (status(), "Comparing B. Your A edits are retained.");
        EXPECT_EQ (title(), editor->presets[12].name);
    }
}

// The comparison lives in the processor: closing and reopening keeps both slots, the playing slot and the
// edit mark; a sound the host restores meanwhile starts it again with B playing and no mark.
TEST_F (PresetIdentity, TheComparisonOutlastsTheWindowButNotANewSound)
{
    editor->loadFactory (20);
    const float loaded = valueOf (*processor, positionParameter);
    editor->switchComparison (0);
    setValue (*processor, positionParameter, loaded > 0.5f ? 0.1f : 0.9f);
    editor->poll();
    ASSERT_TRUE (title().endsWith ("  *"));

    reopen();
    EXPECT_EQ (processor->activeComparison, 0);
    EXPECT_TRUE (editor->compareA.getToggleState());
    EXPECT_TRUE (title().endsWith ("  *"));
    EXPECT_TRUE (processor->comparisonEdited[0]);
    editor->switchComparison (1);
    EXPECT_NEAR (valueOf (*processor, positionParameter), loaded, 1.0e-4f);
    EXPECT_FALSE (title().endsWith ("  *"));
    editor->switchComparison (0);
    EXPECT_TRUE (title().endsWith ("  *"));

    restoreStateWith ([] (juce::XmlElement&) {});
    editor->poll();
    EXPECT_EQ (processor->activeComparison, 1);
    EXPECT_TRUE (editor->compareB.getToggleState());
    EXPECT_FALSE (editor->compareA.getToggleState());
    EXPECT_FALSE (title().endsWith ("  *"));
    EXPECT_EQ (processor->comparisonSlots[0], presetInformation());
    EXPECT_EQ (processor->comparisonSlots[1], presetInformation());
}

// What the title, the category line and the browser make of identities the state may carry.
TEST_F (PresetIdentity, ShowsWhatTheStateSays)
{
    const auto& library = tesk::factoryLibrary();
    const juce::String longName = juce::String::repeatedString ("n", 90);
    struct Case
    {
        const char* label;
        std::function<void (juce::XmlElement&)> change;
        juce::String title, categoryLine;
        int row;
    };
    const Case cases[] {
        { "old state of a replaced sound",
          [] (juce::XmlElement& x) { x.setAttribute ("factoryIndex", 70); x.removeAttribute ("factoryRevision"); },
          "Alien Conveyor", "LEGACY PATCH  /  FACTORY", -1 },
        { "that sound today",
          [] (juce::XmlElement& x) { x.setAttribute ("factoryIndex", 70); x.setAttribute ("factoryRevision", 1); },
          library[70 - 6].name, juce::String (library[70 - 6].category).toUpperCase() + "  /  FACTORY", 70 },
        { "a replaced index past the old ones",
          [] (juce::XmlElement& x) { x.setAttribute ("factoryIndex", 86); x.removeAttribute ("factoryRevision"); },
          library[86 - 6].name, juce::String (library[86 - 6].category).toUpperCase() + "  /  FACTORY", 86 },
        { "no identity at all",
          [] (juce::XmlElement& x) { x.removeAttribute ("factoryIndex"); x.removeAttribute ("factoryRevision"); },
          "Init sine", juce::String (editor->presets[0].category).toUpperCase() + "  /  FACTORY", 0 },
        { "an imported sound without a name",
          [] (juce::XmlElement& x) { x.setAttribute ("factoryIndex", -1); },
          "User patch", "USER PATCH  /  LOCAL", -1 },
        { "an index past the library",
          [] (juce::XmlElement& x) { x.setAttribute ("factoryIndex", 448); },
          "User patch", "USER PATCH  /  LOCAL", -1 },
        { "a user sound with a long name",
          [&] (juce::XmlElement& x)
          {
              x.setAttribute ("factoryIndex", -1);
              x.setAttribute ("userPresetName", longName);
              x.setAttribute ("userPresetCategory", "Keys");
          },
          longName.substring (0, 80), "USER / KEYS  /  LOCAL", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        editor->loadFactory (3);
        restoreStateWith (c.change);
        editor->poll();
        EXPECT_EQ (title(), c.title);
        EXPECT_EQ (categoryLine(), c.categoryLine);
        EXPECT_EQ (editor->currentRow, c.row);
        EXPECT_EQ (selectedRow(), c.row);
    }
}

// The identity text, and a change of it alone (details written by someone else) taken in by the poll
// without touching the comparison.
TEST_F (PresetIdentity, TakesInAChangedIdentity)
{
    editor->loadFactory (12);
    EXPECT_EQ (editor->presetIdentity(), "12||||");
    const auto slots = processor->comparisonSlots[0];
    UserPresetStore::Entry entry;
    entry.id = storetest::idFor (7);
    entry.name = "Renamed";
    entry.category = "Keys";
    entry.notes = "n";
    UserPresetStore::writeMetadata (processor->parameters.state, entry);
    EXPECT_EQ (editor->presetIdentity(), "-1|" + entry.id + "|Renamed|Keys|n");
    editor->poll();
    EXPECT_EQ (title(), "Renamed");
    EXPECT_EQ (categoryLine(), "USER / KEYS  /  LOCAL");
    EXPECT_EQ (processor->comparisonSlots[0], slots);
}
