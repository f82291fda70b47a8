// The status line: one sentence in its 155 x 25 design rectangle, on one line when it fits, else wrapped on
// the two lines its height holds, then narrowed by the framework's fitting, and only then cut; its tooltip
// always holds the whole sentence. The test prints how many of the factory sounds' descriptions it then
// shows whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "editor/Editor.h"
#include "library/FactoryLibrary.h"
#include "processor/Processor.h"
#include "support/TemporaryFolder.h"
#include "ui/TextFit.h"

namespace
{
struct StatusLine : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());
    juce::Label& line = editor->statusMessage;

    bool showsWhole() { return ui::showsWhole (ui::layOutLabel (line), line.getText()); }
    bool showsWholeUnnarrowed() { return ui::labelShowsWholeText (line); }

    /** How many lines the text takes as drawn. */
    int linesUsed()
    {
        const auto layout = ui::layOutLabel (line);
        std::vector<float> baselines;
        for (const auto& g : layout)
            if (std::find (baselines.begin(), baselines.end(), g.getBaselineY()) == baselines.end())
                baselines.push_back (g.getBaselineY());
        return (int) baselines.size();
    }
};

// The sentences the window reports with fixed words (numbers filled in at their widest). The first five
// were narrowed onto one line before, though two lines of the line's height hold them at their own width.
struct Sentence
{
    const char* text;
    bool narrowed; // longer than two lines at the font's own width: the framework's fitting narrows it
};
const Sentence sentences[] {
    { "Draw a waveform. Shape it. Make it move.", false },
    { "Invalid user preset. Current sound retained.", false },
    { "All 12 routes used. Set a source to Off first.", false },
    { "Comparing B. Your A edits are retained.", false },
    { "Comparing A. Your B edits are retained.", false },
    { "Could not read user preset. Current sound retained.", false },
    { "Could not save favorites. Check folder access.", false },
    { "Choose a source in this row first.", false },
    { "Cable cancelled: drop on a highlighted target.", false },
    { "Route 12: adjust Amount; choose Off to remove.", false },
    { "This target is unavailable.", false },
    { "Route 12: drag wire up/down for amount.", false },
    { "Route 12 disconnected.", false },
    { "MIDI Learn: move a controller knob or fader.", false },
    { "MIDI Learn cancelled.", false },
    { "MIDI assignment removed.", false },
    { "All MIDI assignments removed.", false },
    { "Could not restore comparison.", false },
    { "Oscillator F added. Choose Shape, tune or draw its wave.", false },
    { "Oscillator removed. + restores the first available slot with its settings.", true },
    { "Could not save patch.", false },
    { "Patch saved with wavetables, LFOs and sequence.", false },
    { "Could not read patch file (missing, unreadable, or over 2 MiB).", true },
    { "Invalid or incompatible patch.", false },
    { "Patch loaded.", false },
    { "MIDI CC 119 / ch 16 learned.", false },
    { "Wavetable imported. Frames are embedded when you save.", false },
    { "Use 1-16 complete frames of the selected size (no partial frames).", true },
    { "Cannot read audio file.", false },
    { "Wave edit undone.", false },
    { "Use Expand and convert to drawing before loading a drawing shape.", true },
    { "Motion shape loaded. Draw to customise; Undo to restore.", false },
    { "Shape loaded into selected frame. Other frames preserved.", false },
    { "Morph frames inserted before the next frame.", false },
    { "Use Expand to edit breakpoints or explicitly convert to drawing.", false },
    { "Drawing cancelled because the source changed.", false },
    { "Drawing updated. Undo / redo available in Expand.", false },
};
} // namespace

TEST_F (StatusLine, FixedSentencesShowWholeAndWrapBeforeTheyAreNarrowed)
{
    EXPECT_EQ (line.getBounds(), juce::Rectangle<int> (1198, 842, 155, 25));
    EXPECT_EQ (ui::labelLines (line), 2);
    for (const auto& s : sentences)
    {
        SCOPED_TRACE (s.text);
        editor->report (s.text);
        EXPECT_TRUE (showsWhole());
        EXPECT_EQ (showsWholeUnnarrowed(), ! s.narrowed);
        EXPECT_EQ (line.getTooltip(), s.text);
        const bool oneLine = line.getFont().getStringWidthFloat (s.text) <= (float) line.getWidth();
        if (! s.narrowed)
        {
            EXPECT_EQ (linesUsed(), oneLine ? 1 : 2);
        }
    }
}

TEST_F (StatusLine, CountsTheFactoryDescriptionsItShowsWhole)
{
    // A loaded sound reports its description on one line of text (line breaks as spaces); the tooltip
    // keeps the description as written.
    const auto& library = tesk::factoryLibrary();
    const auto described = std::find_if (library.begin(), library.end(), [] (const auto& patch)
                                         { return juce::String (patch.description).isNotEmpty(); });
    ASSERT_NE (described, library.end());
    editor->loadFactory (tesk::firstLibraryFactoryIndex + (int) (described - library.begin()));
    const juce::String written (described->description);
    EXPECT_EQ (line.getText(), written.replaceCharacters ("\r\n", "  "));
    EXPECT_EQ (line.getTooltip(), written);
    EXPECT_FALSE (showsWhole()); // every description is longer than the line's two lines

    int whole = 0, unnarrowed = 0;
    for (int row = 0; row < editor->factoryCount; ++row)
    {
        const auto& preset = editor->presets[(size_t) row];
        const juce::String description (row >= tesk::firstLibraryFactoryIndex
                                            ? library[(size_t) (row - tesk::firstLibraryFactoryIndex)].description
                                            : "");
        editor->report (description.isNotEmpty() ? description.replaceCharacters ("\r\n", "  ") : "Loaded " + preset.name);
        whole += showsWhole() ? 1 : 0;
        unnarrowed += showsWholeUnnarrowed() ? 1 : 0;
    }
    std::printf ("status line: %d of %d factory sounds' descriptions show whole (%d at the font's own width); "
                 "the rest end in an ellipsis and are whole in the tooltip\n",
                 whole, editor->factoryCount, unnarrowed);
    EXPECT_EQ (editor->factoryCount, 448);
    EXPECT_GT (whole, 0);
}

// At 70 % the line's font grows to stay 8 pixels high on screen, and two lines of it still fit.
TEST_F (StatusLine, StaysReadableAtTheSmallestSize)
{
    struct Case
    {
        int scale;
        float height; // font height in design units
    };
    for (const auto c : { Case { 100, 11.0f }, Case { 125, 11.0f }, Case { 70, 8.0f / 0.7f } })
    {
        SCOPED_TRACE (c.scale);
        editor->setSize (1380 * c.scale / 100, 940 * c.scale / 100);
        EXPECT_NEAR (line.getFont().getHeight(), c.height, 0.01f);
        EXPECT_EQ (ui::labelLines (line), 2);
        editor->report ("Draw a waveform. Shape it. Make it move.");
        EXPECT_TRUE (showsWholeUnnarrowed());
    }
}

// A saved variation's notes take the tooltip, as a loaded sound's description does; a sentence the line
// cuts (a long name) comes first there, whole.
TEST_F (StatusLine, ASavedVariationKeepsItsSentenceInTheTooltipWhenTheLineCutsIt)
{
    const auto folder = tesk::test::uniqueTemporaryFolder ("vintrel-status");
    editor.reset(); // one window at a time on a processor
    editor = std::make_unique<TeskEditor> (*processor, folder.getChildFile ("favorites.txt"), folder.getChildFile ("User Presets"));
    struct Case
    {
        const char* name;
        bool cut;
    };
    for (const auto c : { Case { "Bass", false }, Case { "Warm evolving pad for the long winter evenings by the sea", true } })
    {
        SCOPED_TRACE (c.name);
        editor->showUserSave();
        ASSERT_NE (editor->savePanel, nullptr);
        editor->savePanel->userPresetName.setText (c.name, false);
        editor->savePanel->userPresetNotes.setText ("Round.", false);
        editor->saveUserVariation();
        auto& status = editor->statusMessage;
        ASSERT_EQ (status.getText(), "Saved " + juce::String (c.name) + " to User presets. Original retained.");
        EXPECT_EQ (ui::showsWhole (ui::layOutLabel (status), status.getText()), ! c.cut);
        EXPECT_EQ (status.getTooltip(), c.cut ? status.getText() + "\nRound." : juce::String ("Round."));
    }
    editor.reset();
    folder.deleteRecursively();
}
