// The name and category of the loaded sound in the top strip: a long user preset's name and category are cut
// with an ellipsis inside their own column, never running under the wiring controls beside them, and carry
// their whole text as tooltip; a name that fits keeps only its notes there.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/Pixels.h"
#include "ui/TextFit.h"

namespace
{
struct TopStripText : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    /** The identity a saved user preset writes into the state; the next poll takes it in. */
    void nameTheSound (const juce::String& name, const juce::String& category, const juce::String& notes)
    {
        auto state = processor->parameters.state;
        state.setProperty ("userPresetId", "0123456789abcdef0123456789abcdef", nullptr);
        state.setProperty ("userPresetName", name, nullptr);
        state.setProperty ("userPresetCategory", category, nullptr);
        state.setProperty ("userPresetNotes", notes, nullptr);
        editor->poll();
    }

    /** Where the label's glyphs fall on the canvas. */
    juce::Rectangle<float> ink (const juce::Label& label)
    {
        return ui::layOutLabel (label).getBoundingBox (0, -1, false) + label.getPosition().toFloat();
    }

    static bool endsInEllipsis (const juce::Label& label)
    {
        const auto layout = ui::layOutLabel (label);
        const int n = layout.getNumGlyphs();
        return n > 3 && std::all_of (layout.end() - 3, layout.end(), [] (const auto& g) { return g.getCharacter() == '.'; });
    }
};

const juce::String longName ("Warm evolving pad for the long winter evenings by the sea");
const juce::String longCategory ("Cinematic textures and atmospheres");
} // namespace

TEST_F (TopStripText, ALongNameAndCategoryAreCutInTheirColumnAndWholeInTheirTooltips)
{
    nameTheSound (longName, longCategory, "Slow filter.");
    auto& title = editor->patchTitle;
    auto& category = editor->patchCategoryLabel;
    ASSERT_EQ (title.getText(), longName);
    ASSERT_EQ (category.getText(), "USER / CINEMATIC TEXTURES AND ATMOSPHERES  /  LOCAL");

    for (auto* label : { &title, &category })
    {
        SCOPED_TRACE (label->getComponentID());
        EXPECT_FALSE (ui::labelShowsWholeText (*label));
        EXPECT_TRUE (endsInEllipsis (*label));
        // Cut, not narrowed: the glyphs keep the font's own width up to the ellipsis.
        EXPECT_LE (ink (*label).getRight(), (float) label->getRight());
        for (auto* beside : std::initializer_list<juce::Component*> { &editor->wireSourceFilter, &editor->showWiring })
        {
            EXPECT_FALSE (ink (*label).intersects (beside->getBounds().toFloat())) << beside->getComponentID();
            EXPECT_FALSE (label->getBounds().intersects (beside->getBounds())) << beside->getComponentID();
        }
    }
    EXPECT_EQ (title.getTooltip(), longName + "\nSlow filter.");
    EXPECT_EQ (category.getTooltip(), category.getText());

    // No pixel of the category line reaches the wire source box: its column ends before the box does begin.
    tesk::test::PixelReader pixels (tesk::test::paintComponent (editor->canvas));
    const auto dim = ui::activePalette.dimText;
    const auto gap = juce::Rectangle<int> (category.getRight(), category.getY(), editor->wireSourceFilter.getX() - category.getRight(),
                                           category.getHeight());
    EXPECT_EQ (pixels.countNear (gap, dim, 40), 0);
    EXPECT_GT (pixels.countNear (category.getBounds(), dim, 40), 20);
}

TEST_F (TopStripText, ANameThatFitsKeepsItsNotesAsTooltip)
{
    nameTheSound ("Glass bell", "Keys", "Soft attack.");
    EXPECT_TRUE (ui::labelShowsWholeText (editor->patchTitle));
    EXPECT_TRUE (ui::labelShowsWholeText (editor->patchCategoryLabel));
    EXPECT_EQ (editor->patchTitle.getTooltip(), "Soft attack.");
    EXPECT_EQ (editor->patchCategoryLabel.getTooltip(), "");

    // Edited, the name gains its mark; still whole, still no tooltip of its own.
    editor->edited = true;
    editor->updateTitle();
    EXPECT_EQ (editor->patchTitle.getText(), "Glass bell  *");
    EXPECT_EQ (editor->patchCategoryLabel.getText(), "USER / KEYS  /  EDITED");
    EXPECT_EQ (editor->patchTitle.getTooltip(), "Soft attack.");
}
