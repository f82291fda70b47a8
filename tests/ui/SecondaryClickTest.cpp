#include <gtest/gtest.h>

#include "support/MouseEvents.h"
#include "ui/SecondaryClick.h"

// One rule for every control of the program: the right button, or the left button with ctrl.
TEST (SecondaryClick, IsTheRightButtonOrCtrlWithTheLeft)
{
    using M = juce::ModifierKeys;
    struct Case
    {
        int flags;
        bool secondary;
    };
    const Case cases[] {
        { M::rightButtonModifier, true },
        { M::leftButtonModifier | M::ctrlModifier, true },
        { M::rightButtonModifier | M::ctrlModifier, true },
        { M::leftButtonModifier, false },
        { M::middleButtonModifier | M::ctrlModifier, false },
        { M::leftButtonModifier | M::altModifier, false },
        { M::ctrlModifier, false },
    };
    juce::Component c;
    for (const auto& x : cases)
        EXPECT_EQ (ui::isSecondaryClick (tesk::test::mouseEvent (c, {}, M (x.flags))), x.secondary) << x.flags;
}
