#include <gtest/gtest.h>

#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/Card.h"

// The overlays, the workshop and the morph panel all read their history keys through this one rule.
TEST (HistoryKeys, ControlZUndoesControlYOrShiftZRedoesOthersPass)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    const struct
    {
        int modifiers;
        int keyCode;
        ui::HistoryKey expected;
    } cases[] {
        { ctrl, 'Z', ui::HistoryKey::undo },         { ctrl, 'z', ui::HistoryKey::undo },
        { ctrl | shift, 'Z', ui::HistoryKey::redo }, { ctrl, 'Y', ui::HistoryKey::redo },
        { ctrl | shift, 'Y', ui::HistoryKey::redo }, { 0, 'Z', ui::HistoryKey::none },
        { shift, 'Y', ui::HistoryKey::none },        { ctrl, 'X', ui::HistoryKey::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ui::historyKey (juce::KeyPress (c.keyCode, juce::ModifierKeys (c.modifiers), 0)), c.expected)
            << c.modifiers << " " << (char) c.keyCode;
}

// The veil darkens everything but the area kept clear; the card is the surface colour.
TEST (Card, VeilsAllButTheClearAreaAndPaintsTheCard)
{
    juce::Image image (juce::Image::ARGB, 100, 80, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        ui::paintVeilAndCard (g, 0.7f, { 40.0f, 20.0f, 50.0f, 50.0f }, { 0, 0, 20, 20 });
    }
    const tesk::test::PixelReader pixels (image);
    EXPECT_EQ (pixels.at (10, 10), juce::Colours::white) << "kept clear";
    EXPECT_LT (pixels.at (10, 50).getBrightness(), 0.4f) << "veiled";
    EXPECT_TRUE (tesk::test::closeTo (pixels.at (65, 45), ui::activePalette.surface));
}
