// The update panel's status line starts flush with the button above it (and with the settings card's texts,
// which share the panel's left edge), not a label's default 5 pixels in.

#include <gtest/gtest.h>

#include "support/Pixels.h"
#include "ui/Appearance.h"
#include "ui/Look.h"
#include "updates/Manager.h"
#include "updates/UpdatePanel.h"

TEST (UpdatePanelAlignment, TheStatusStartsWhereTheButtonDoes)
{
    ui::Look look;
    tesk::updates::Manager manager; // this build: checks are not configured, a dim one-line status
    UpdatePanel panel (manager);
    panel.setLookAndFeel (&look);
    panel.setBounds (326, 756, 730, 84);
    tesk::test::PixelReader pixels (tesk::test::paintComponent (panel));

    const int text = pixels.leftmostNear ({ 0, 31, 730, 49 }, ui::activePalette.dimText, 40);
    ASSERT_GE (text, 0) << "the status is drawn";
    // The first letter's own side bearing is all that lies between the edge and its stroke.
    EXPECT_LE (text, 2);
    panel.setLookAndFeel (nullptr);
}
