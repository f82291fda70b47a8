#include <gtest/gtest.h>

#include <memory>

#include "editor/Editor.h"
#include "editor/FilterFxPanel.h"
#include "processor/Processor.h"
#include "support/Pixels.h"

namespace
{
struct EditorPanels : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    void set (int p, float v)
    {
        auto* parameter = processor->parameterObjects[(size_t) p];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    }

    float value (int p) const { return processor->parameterValues[(size_t) p]->load(); }

    juce::Component& control (int p)
    {
        if (auto* box = editor->parameterBoxes[(size_t) p].get())
            return *box;
        return *editor->parameterControls[(size_t) p];
    }

    juce::String connect (int source, int targetId)
    {
        auto& panel = *editor->filterFxPanel;
        panel.fxModSource.setSelectedId (source, juce::dontSendNotification);
        panel.fxModTarget.setSelectedId (targetId, juce::dontSendNotification);
        panel.fxModConnect.onClick();
        return panel.fxModStatus.getText();
    }
};
} // namespace

// The panel's placement rule: filters in their rows, and in each effect card the boxes and dials stacked
// apart, so the modulation effect's clock box lands in the third box row and the dials close up around it.
TEST (FilterFxPanelLayout, PlacesBoxesAndDialsApartInEachCard)
{
    struct Case
    {
        int parameter;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] {
        { 288, { 271, 55, 120, 27 } },  { 289, { 401, 55, 155, 27 } },  { 290, { 24, 92, 100, 115 } },
        { 294, { 444, 92, 100, 115 } }, { 295, { 831, 55, 120, 27 } },  { 296, { 961, 55, 155, 27 } },
        { 301, { 1004, 92, 100, 115 } }, { 302, { 448, 224, 250, 28 } }, { 303, { 28, 310, 240, 27 } },
        { 304, { 28, 341, 240, 27 } },  { 305, { 26, 410, 120, 80 } },   { 307, { 26, 493, 120, 80 } },
        { 308, { 308, 310, 240, 27 } }, { 309, { 308, 341, 240, 27 } },  { 311, { 308, 372, 240, 27 } },
        { 310, { 306, 410, 120, 80 } }, { 312, { 432, 410, 120, 80 } },  { 313, { 306, 493, 120, 80 } },
        { 315, { 306, 576, 120, 80 } }, { 317, { 588, 341, 240, 27 } },  { 320, { 588, 372, 240, 27 } },
        { 318, { 586, 410, 120, 80 } }, { 321, { 586, 493, 120, 80 } },  { 324, { 868, 310, 240, 27 } },
        { 325, { 866, 410, 120, 80 } }, { 330, { 992, 576, 120, 80 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FilterFxPanel::controlBounds (c.parameter), c.bounds) << c.parameter;
}

// The moved controls live in their panels, in their places, still bound both ways; the routes' filter-FX
// destination boxes stay hidden on the canvas.
TEST_F (EditorPanels, MovedControlsKeepTheirBindings)
{
    for (int p = 288; p <= 330; ++p)
    {
        EXPECT_EQ (control (p).getParentComponent(), editor->filterFxPanel.get()) << p;
        EXPECT_EQ (control (p).getBounds(), FilterFxPanel::controlBounds (p)) << p;
    }
    for (int p = 331; p <= 342; ++p)
        EXPECT_FALSE (control (p).isVisible()) << p;
    for (const int p : { 94, 95, 96 })
        EXPECT_EQ (control (p).getParentComponent(), editor->reesePanel.get()) << p;
    EXPECT_EQ (control (94).getBounds(), juce::Rectangle<int> (445, 370, 240, 34));
    EXPECT_EQ (control (96).getBounds(), juce::Rectangle<int> (715, 430, 200, 140));

    set (290, 5000.0f);
    EXPECT_NEAR (editor->parameterControls[290]->dial.getValue(), 5000.0, 1.0);
    editor->parameterBoxes[309]->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (value (309), 2.0f);
    editor->parameterBoxes[94]->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (value (94), 2.0f);
    set (95, 0.4f);
    EXPECT_NEAR (editor->parameterControls[95]->dial.getValue(), 0.4, 1e-4);

    editor->resized(); // the layout leaves the moved controls where the panels put them
    EXPECT_EQ (control (311).getBounds(), FilterFxPanel::controlBounds (311));
    EXPECT_EQ (control (95).getBounds(), juce::Rectangle<int> (455, 430, 200, 140));
}

// "Connect" makes a route at the default depth in the first free slot, reuses a route of the same pair, and
// reports a full matrix without changing it.
TEST_F (EditorPanels, ConnectMakesARouteOrReportsAFullMatrix)
{
    for (const int source : tesk::slotParams)
        set (source, 0.0f);
    EXPECT_EQ (connect (1, 61), "Connected to route 1. Edit amount in the modulation matrix.");
    EXPECT_EQ (value (31), 1.0f);
    EXPECT_NEAR (value (33), 0.15f, 1e-6);
    EXPECT_EQ (value (331), 1.0f);
    EXPECT_EQ (connect (5, 80), "Connected to route 2. Edit amount in the modulation matrix.");
    EXPECT_EQ (value (332), 20.0f);
    EXPECT_EQ (connect (1, 61), "Connected to route 1. Edit amount in the modulation matrix.");

    for (int slot = 2; slot < 12; ++slot)
        EXPECT_EQ (connect (1 + slot, 61 + slot), "Connected to route " + juce::String (slot + 1)
                                                      + ". Edit amount in the modulation matrix.");
    std::array<float, 12 * 3> before {};
    for (int r = 0; r < 12; ++r)
        for (int k = 0; k < 3; ++k)
            before[(size_t) (3 * r + k)] = value (tesk::slotParams[(size_t) r] + k);
    EXPECT_EQ (connect (14, 75), "All routes occupied.");
    for (int r = 0; r < 12; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (value (tesk::slotParams[(size_t) r] + k), before[(size_t) (3 * r + k)]);
}

// Opening and closing: the buttons show their panels (the filter page first closing an open workshop and the
// unison panel); "Done", "Oscillators" and Escape hide them; other keys are not theirs.
TEST_F (EditorPanels, PanelsOpenAndClose)
{
    auto& reese = *editor->reesePanel;
    auto& fx = *editor->filterFxPanel;
    EXPECT_FALSE (reese.isVisible());
    EXPECT_FALSE (fx.isVisible());
    EXPECT_EQ (reese.getBounds(), juce::Rectangle<int> (0, 0, 1380, 940));
    EXPECT_EQ (fx.getBounds(), juce::Rectangle<int> (230, 65, 1134, 770));
    EXPECT_EQ (editor->reeseButton.getButtonText(), "Reese...");
    EXPECT_EQ (editor->filterFxButton.getButtonText(), "FILTER + FX");
    EXPECT_EQ (fx.getComponentID(), "filterFxPanel");
    EXPECT_EQ (reese.getComponentID(), "reesePanel");

    struct Case
    {
        const char* what;
        juce::Button* opener;
        juce::Component* panel;
        std::function<void()> close;
    };
    const Case cases[] {
        { "Done", &editor->reeseButton, &reese, [&] { reese.closeReese.onClick(); } },
        { "Escape on the unison panel", &editor->reeseButton, &reese,
          [&] { EXPECT_TRUE (reese.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); } },
        { "Oscillators", &editor->filterFxButton, &fx, [&] { fx.oscillators.onClick(); } },
        { "Escape on the filter page", &editor->filterFxButton, &fx,
          [&] { EXPECT_TRUE (fx.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.opener->onClick();
        EXPECT_TRUE (c.panel->isVisible());
        EXPECT_FALSE (c.panel->keyPressed (juce::KeyPress ('a')));
        EXPECT_TRUE (c.panel->isVisible());
        c.close();
        EXPECT_FALSE (c.panel->isVisible());
    }

    editor->workshop = std::make_unique<ModulationWorkshop> (*processor, 0);
    editor->canvas.addAndMakeVisible (*editor->workshop);
    editor->reeseButton.onClick();
    EXPECT_EQ (editor->workshop, nullptr);
    editor->workshop = std::make_unique<ModulationWorkshop> (*processor, 1);
    editor->filterFxButton.onClick();
    EXPECT_EQ (editor->workshop, nullptr);
    EXPECT_FALSE (reese.isVisible());
    EXPECT_TRUE (fx.isVisible());
    // The unison panel covers the filter page without hiding it.
    editor->reeseButton.onClick();
    EXPECT_TRUE (fx.isVisible());
    EXPECT_TRUE (reese.isVisible());
}

// Each panel painted once: the unison panel veils the canvas around its card, the filter page is opaque.
TEST_F (EditorPanels, PanelsPaint)
{
    editor->showFilterFxPanel();
    tesk::test::PixelReader fx (tesk::test::paintComponent (*editor));
    EXPECT_TRUE (tesk::test::closeTo (fx.at (230 + 8, 65 + 250), ui::activePalette.background));
    EXPECT_TRUE (tesk::test::closeTo (fx.at (230 + 20, 65 + 300), ui::activePalette.surface));
    editor->showReesePanel();
    tesk::test::PixelReader both (tesk::test::paintComponent (*editor));
    EXPECT_TRUE (tesk::test::closeTo (both.at (410, 500), ui::activePalette.surface));
    EXPECT_TRUE (tesk::test::closeTo (both.at (100, 500), ui::activePalette.panel.interpolatedWith (juce::Colours::black, 0.7f)));
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    tesk::test::savePng (fx.picture(), folder.getChildFile ("vintrel-editor-filterfx.png"));
    tesk::test::savePng (both.picture(), folder.getChildFile ("vintrel-editor-reese.png"));
}
