// The morph panel's message line starts flush with the panel's painted lines above and below it, not a
// label's default 5 pixels in.

#include <gtest/gtest.h>

#include <memory>

#include "processor/Processor.h"
#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/Look.h"
#include "ui/WaveView.h"
#include "workshop/MorphPanel.h"

TEST (MorphMessageAlignment, TheMessageStartsWithTheLinesAroundIt)
{
    ui::Look look;
    auto processor = std::make_unique<TeskProcessor>();
    WaveView view (*processor, 0);
    auto panel = std::make_unique<MorphPanel> (view);
    panel->setLookAndFeel (&look);
    panel->setBounds (0, 0, 1380, 940);
    tesk::test::PixelReader pixels (tesk::test::paintComponent (*panel));

    const auto text = ui::activePalette.text;
    const int message = pixels.leftmostNear (panel->messageLabel.getBounds(), text, 60);
    const int heading = pixels.leftmostNear ({ 240, 550, 300, 24 }, text, 60);  // "Morph Position - play a note, then sweep"
    const int note = pixels.leftmostNear ({ 240, 702, 300, 22 }, text, 60);     // "Build replaces only the selected ..."
    ASSERT_GE (message, 0);
    EXPECT_NEAR (message, heading, 1);
    EXPECT_NEAR (message, note, 1);
    panel->setLookAndFeel (nullptr);
    panel.reset();
}
